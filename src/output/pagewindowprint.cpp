#include "output/pagewindowprint.h"

#include "html/window/htmlwindow.h"
#include "output/formcastdialog.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

#include <QPrinter>

namespace qv {

bool PrintPageWindow(HtmlWindow& window, QWidget* parent, int headerKind) {
    CFormcastDialog dialog(CFormcastDialog::kPrint, false, parent);
    if (pf::execDialog(dialog) != QDialog::Accepted)
        return false;
    const std::unique_ptr<QPrinter> printer = pf::jobPrinter();
    printer->setPrintRange(QPrinter::AllPages);
    const int kept = window.headerKind();
    if (headerKind >= 0)
        window.setHeaderKind(headerKind);
    const int pages = window.PrintPage(printer.get(), 1, 10000, true);
    window.setHeaderKind(kept);
    if (pages > 0)
        return true;
    const std::string pdf = pf::pdfFailureText(*printer);
    pf::messageBox(pdf.empty() ? "Unable to print to the printer \"" +
                                     printer->printerName().toLocal8Bit().toStdString() +
                                     "\". Check that it is ready, or print to a PDF file."
                               : pdf,
                   pf::MB_OK | pf::MB_ICONSTOP);
    return false;
}

} // namespace qv
