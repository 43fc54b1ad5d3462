#pragma once

class HtmlWindow;
class QWidget;

namespace qv {

// Prints the whole page of a page window as one document on the program's printer after the
// system print dialog (no page range, selection or print to file). `headerKind` is the
// header printed on each page for this job, or -1 for the window's own. False when the
// dialog was cancelled or nothing could be printed.
bool PrintPageWindow(HtmlWindow& window, QWidget* parent, int headerKind = -1);

} // namespace qv
