#pragma once

#include <map>
#include <memory>
#include <vector>

class CModuleList;
class HtmlWindow;
class QPrinter;
struct CDetailsStore;
struct CFormcaster;
struct CPrintItem;

namespace pf {
class Dc;
}

namespace qv {

class CLayoutPrinter;

// The pages of a print job: the items of the print list in order, their pages numbered on
// from 1, each drawn by its painter: the layout printer for copies without a print image,
// an HTML window for documents, the form printing library for official pages.
class PrintPages final {
public:
    PrintPages(CModuleList& modules, CDetailsStore& store, CFormcaster& caster);
    ~PrintPages();
    PrintPages(const PrintPages&) = delete;
    PrintPages& operator=(const PrintPages&) = delete;

    // Counts the pages of the items whose painters count them for this device; answers the
    // job's page count.
    int begin(pf::Dc& dc);
    int pageCount() const { return m_pages; }
    // The page mapping of the form printing library for the device.
    void prepare(pf::Dc& dc);
    // Draws job page `page` (from 1); false past the last page or when the page failed.
    bool printPage(pf::Dc& dc, int page, bool preview);
    // Every page onto the printer, each between a save and restore of the context. Answers
    // the pages printed; -1 when the printer cannot start.
    int printAll(QPrinter& printer, bool preview);

private:
    CPrintItem* itemOfPage(int page, int& itemPage) const;
    CLayoutPrinter* layoutOf(CPrintItem& item);
    void countDocument(CPrintItem& item, pf::Dc& dc);

    CModuleList& m_modules;
    CDetailsStore& m_store;
    CFormcaster& m_caster;
    std::map<CPrintItem*, std::unique_ptr<CLayoutPrinter>> m_layouts;
    std::vector<std::unique_ptr<HtmlWindow>> m_windows;
    int m_pages = 0;
};

} // namespace qv
