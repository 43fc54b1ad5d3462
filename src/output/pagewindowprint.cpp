#include "output/pagewindowprint.h"

#include "html/window/htmlwindow.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace qv {

bool PrintPageWindow(HtmlWindow& window, QWidget* parent, int headerKind) {
    QPrintDialog dialog(&pf::appPrinter(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (pf::execDialog(dialog) != QDialog::Accepted)
        return false;
    // Asked again: the program's printer keeps its own say over where the job goes.
    QPrinter& printer = pf::appPrinter();
    printer.setPrintRange(QPrinter::AllPages);
    const int kept = window.headerKind();
    if (headerKind >= 0)
        window.setHeaderKind(headerKind);
    const int pages = window.PrintPage(&printer, 1, 10000, true);
    window.setHeaderKind(kept);
    return pages > 0;
}

} // namespace qv
