#include "output/printpages.h"

#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dc.h"
#include "platform/paths.h"
#include "views/layoutprinter.h"

#include <quorva/detailsstore.h>
#include <quorva/formcaster.h>
#include <quorva/formcopy.h>
#include <quorva/printitem.h>

#include <QPainter>
#include <QPrinter>

namespace qv {
namespace {

// "Tax Guide/prepsigconsent.htm" → archive and topic.
bool splitDocumentPath(CPrintItem& item, std::string& archive, std::string& topic) {
    char buffer[512] = {};
    item.GetDocumentPath(buffer, sizeof buffer);
    const std::string path = buffer;
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size())
        return false;
    archive = path.substr(0, slash);
    topic = path.substr(slash + 1);
    return true;
}

} // namespace

PrintPages::PrintPages(CModuleList& modules, CDetailsStore& store, CFormcaster& caster)
    : m_modules(modules), m_store(store), m_caster(caster) {}

PrintPages::~PrintPages() = default;

CLayoutPrinter* PrintPages::layoutOf(CPrintItem& item) {
    auto it = m_layouts.find(&item);
    if (it != m_layouts.end())
        return it->second.get();
    std::unique_ptr<CLayoutPrinter> printer;
    CFormCopy* copy = item.GetItemCopy();
    CTaxModule* module = copy ? m_modules.FindByFormManager(copy->GetFormManager()) : nullptr;
    if (module) {
        printer = std::make_unique<CLayoutPrinter>();
        if (!printer->load(*module, copy->GetFormIndex(), *copy))
            printer.reset();
    }
    return m_layouts.emplace(&item, std::move(printer)).first->second.get();
}

// A document that cannot be shown keeps the page count its item had.
void PrintPages::countDocument(CPrintItem& item, pf::Dc& dc) {
    std::string archive, topic;
    if (!splitDocumentPath(item, archive, topic))
        return;
    auto window = std::make_unique<HtmlWindow>();
    // Items name the help archive ("Tax Guide"); its file in the program folder carries the
    // .DAT suffix.
    if (!window->LoadTopic(pf::progDir() + archive + ".DAT", topic))
        return;
    dc.saveDC();
    const int pages = window->PrintPage(nullptr, 9999, 10000, false);
    dc.restoreDC(-1);
    item.SetWindow(window.get());
    item.SetPageCount(pages);
    m_windows.push_back(std::move(window));
}

int PrintPages::begin(pf::Dc& dc) {
    m_pages = 0;
    for (int i = 0; i < m_store.GetPrintItemCount(); ++i) {
        CPrintItem* item = m_store.GetPrintItem(i);
        if (!item)
            break;
        const int kind = item->GetKind() & 0xFFFF;
        if (kind == PIK_LAYOUT && item->GetItemCopy()) {
            CLayoutPrinter* layout = layoutOf(*item);
            item->SetPageCount(layout ? layout->pageCount() : 0);
        } else if (kind == PIK_DOCUMENT) {
            countDocument(*item, dc);
        }
        m_pages += std::max(0, item->GetPageCount());
    }
    return m_pages;
}

void PrintPages::prepare(pf::Dc& dc) {
    const pf::Dc::DeviceInfo& info = dc.deviceInfo();
    int orgX = 0, orgY = 0, extX = 0, extY = 0;
    m_caster.GetPageMapping(info.dpiX, info.dpiY, info.width, info.height, &orgX, &orgY, &extX,
                            &extY);
    dc.setMapMode(pf::MM_ANISOTROPIC);
    dc.setWindowOrg(orgX, orgY);
    dc.setWindowExt(extX, extY);
    dc.setViewportOrg(0, 0);
    dc.setViewportExt(info.width, info.height);
}

CPrintItem* PrintPages::itemOfPage(int page, int& itemPage) const {
    int first = 1;
    for (int i = 0; i < m_store.GetPrintItemCount(); ++i) {
        CPrintItem* item = m_store.GetPrintItem(i);
        if (!item)
            break;
        const int pages = std::max(0, item->GetPageCount());
        if (page < first + pages) {
            itemPage = page - first + 1;
            return item;
        }
        first += pages;
    }
    return nullptr;
}

bool PrintPages::printPage(pf::Dc& dc, int page, bool preview) {
    int k = 0;
    CPrintItem* item = page >= 1 ? itemOfPage(page, k) : nullptr;
    if (!item)
        return false;
    const int kind = item->GetKind() & 0xFFFF;
    if (kind == PIK_LAYOUT) {
        CLayoutPrinter* layout = layoutOf(*item);
        if (!layout)
            return false;
        layout->printPage(dc, k, CLayoutPrinter::dateTimeSetting());
        return true;
    }
    if (kind == PIK_DOCUMENT) {
        auto* window = static_cast<HtmlWindow*>(item->GetWindow());
        if (!window)
            return false;
        dc.saveDC();
        window->PrintPage(dc, k, k, {});
        dc.restoreDC(-1);
        return true;
    }
    return m_caster.PrintItemPage(&dc, item, k, preview ? 1 : 0) != 0;
}

int PrintPages::printAll(QPrinter& printer, bool preview) {
    pf::Dc dc(static_cast<QPaintDevice*>(&printer));
    if (!dc.painter() || !dc.painter()->isActive())
        return -1;
    if (begin(dc) == 0)
        return 0;
    for (int page = 1; page <= m_pages; ++page) {
        if (page > 1)
            printer.newPage();
        dc.saveDC();
        prepare(dc);
        printPage(dc, page, preview);
        dc.restoreDC(-1);
    }
    return m_pages;
}

} // namespace qv
