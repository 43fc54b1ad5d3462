#pragma once

class HtmlWindow;
class QWidget;

namespace qv {

// Prints the whole page of a page window as one document after the program's print dialog
// (a system printer or a PDF file), on a printer object of the job's own. `headerKind` is
// the header printed on each page for this job, or -1 for the window's own. False when the
// dialog was cancelled or nothing could be printed, which is said in a message.
bool PrintPageWindow(HtmlWindow& window, QWidget* parent, int headerKind = -1);

} // namespace qv
