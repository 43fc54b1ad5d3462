#pragma once

#include "fields/linetrace.h"

#include <QDialog>

#include <functional>
#include <set>
#include <vector>

class QTextBrowser;
class QPushButton;

namespace qv {

// "Why this amount?": the trace of one calculated line. The line and its value head it; below
// come the instruction sentence it follows and its formula with each input's value filled in,
// every input a link to its own line or entry. An input that is itself calculated can be
// expanded in place to its own rule and formula, down to what was typed.
class CExplainDlg final : public QDialog {
    Q_OBJECT
public:
    enum : int { IdText = 1001, IdExpandAll = 1002, IdClose = 1 };

    explicit CExplainDlg(TraceLine trace, QWidget* parent = nullptr);

    // Called with the place of a clicked input or line; the dialog stays open.
    std::function<void(const FieldRef&)> goTo;

    const TraceLine& trace() const { return m_trace; }
    QTextBrowser* text() const { return m_text; }
    // Follows a link as a click would: "go:N" goes to place N, "toggle:N" expands or collapses
    // line N (lines are numbered in the order they are listed, the top line 0).
    void activateLink(const QString& link);
    // The places the links of the shown text go to, in the order they appear.
    const std::vector<FieldRef>& places() const { return m_places; }
    void expandAll();
    // Shows the dialog where it leaves `line` (global pixels) in sight: below it, else above
    // it, centred on the parent's window and within the screen; where Qt puts a dialog (over
    // the parent) when there is no line or no room.
    void showBeside(const QRect& line);

private:
    void render();
    void renderLine(const TraceLine& line, int depth, int& number, QString& html);
    QString formulaHtml(const TraceLine& line);
    QString placeLink(const FieldRef& ref, const std::string& text);
    int countLines(const TraceLine& line) const;

    TraceLine m_trace;
    QTextBrowser* m_text;
    std::set<int> m_expanded{0};
    std::vector<FieldRef> m_places;
};

} // namespace qv
