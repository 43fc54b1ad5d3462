#pragma once

#include <memory>

class CModuleList;
class QWidget;
struct CDetailsStore;

namespace qv {

class FormcastLibrary;

// The hidden print view of one job: prints the print list on the application's printer, or
// previews it first. While it lives the autosave switch is off; when it ends the printing
// library is unloaded and the print list reset.
class CFormcastView final {
public:
    CFormcastView(CModuleList& modules, CDetailsStore& store,
                  std::unique_ptr<FormcastLibrary> library, QWidget* frame);
    ~CFormcastView();
    CFormcastView(const CFormcastView&) = delete;
    CFormcastView& operator=(const CFormcastView&) = delete;

    // Answers the pages printed (0 for a preview closed without printing, -1 when the
    // printer could not start).
    int run(bool preview);

private:
    int print();
    int previewThenPrint();

    CModuleList& m_modules;
    CDetailsStore& m_store;
    std::unique_ptr<FormcastLibrary> m_library;
    QWidget* m_frame;
    bool m_autoSaveWasOn = false;
};

} // namespace qv
