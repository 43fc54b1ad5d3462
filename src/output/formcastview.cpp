#include "output/formcastview.h"

#include "core/appcontext.h"
#include "core/appseams.h"
#include "output/formcastlibrary.h"
#include "output/printpages.h"
#include "output/printpreviewdialog.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

#include <quorva/detailsstore.h>

#include <QPrinter>

namespace qv {
namespace {

constexpr const char* kNoDriver =
    "Unable to load the printer driver.\n\nDo you want to use Windows "
    "Help to troubleshoot the printer?";

// A PDF file that cannot be written says so; a system printer that refuses the job offers
// the troubleshooting help.
void askAboutDriver(const QPrinter& printer) {
    if (const std::string pdf = pf::pdfFailureText(printer); !pdf.empty()) {
        pf::messageBox(pdf, pf::MB_OK | pf::MB_ICONSTOP);
        return;
    }
    if (pf::messageBox(kNoDriver, pf::MB_YESNO | pf::MB_ICONSTOP) != pf::IDYES)
        return;
    AppContext* app = AppContext::instance();
    if (app && app->seams().showHelp)
        app->seams().showHelp("printer problems");
}

} // namespace

CFormcastView::CFormcastView(CModuleList& modules, CDetailsStore& store,
                             std::unique_ptr<FormcastLibrary> library, QWidget* frame)
    : m_modules(modules), m_store(store), m_library(std::move(library)), m_frame(frame) {
    AppContext* app = AppContext::instance();
    m_autoSaveWasOn = app && app->autoSave();
    if (m_autoSaveWasOn)
        app->toggleAutoSave();
}

CFormcastView::~CFormcastView() {
    m_library.reset();
    m_store.ResetPrintItems();
    AppContext* app = AppContext::instance();
    if (m_autoSaveWasOn && app && !app->autoSave())
        app->toggleAutoSave();
}

int CFormcastView::run(bool preview) {
    if (!m_library || !m_library->caster())
        return -1;
    return preview ? previewThenPrint() : print();
}

int CFormcastView::print() {
    PrintPages pages(m_modules, m_store, *m_library->caster());
    const std::unique_ptr<QPrinter> printer = pf::jobPrinter();
    const int printed = pages.printAll(*printer, false);
    if (printed < 0)
        askAboutDriver(*printer);
    return printed;
}

int CFormcastView::previewThenPrint() {
    const std::unique_ptr<QPrinter> shown = pf::jobPrinter();
    PrintPreviewDialog preview(
        *shown,
        [this](QPrinter& printer) {
            PrintPages pages(m_modules, m_store, *m_library->caster());
            pages.printAll(printer, true);
        },
        m_frame);
    if (pf::execDialog(preview) != PrintPreviewDialog::kPrint)
        return 0;
    return print();
}

} // namespace qv
