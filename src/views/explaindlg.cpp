/*
 * Builds the "Why this amount?" text as HTML in a QTextBrowser and rebuilds all of it after every
 * expand or collapse. render walks the trace depth-first through renderLine. That walk numbers
 * every line in listing order and collects each link's target into m_places. As a result, "go:N"
 * links index m_places and "toggle:N" links name line numbers kept in m_expanded. Clicks come back
 * through activateLink, which either hands a place to goTo or flips one line's expanded state and
 * renders again. Because m_places is rebuilt on each render, a "go:" number only holds for the
 * text currently shown.
 */
#include "views/explaindlg.h"

#include "core/dialoglook.h"
#include "platform/dialogs.h"
#include "platform/text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {
namespace {

// Trace names, values and rules go through this so that characters such as < and & show as text
// instead of being read as markup.
QString escaped(const std::string& text) {
    return pf::toQt(text).toHtmlEscaped();
}

} // namespace

CExplainDlg::CExplainDlg(TraceLine trace, QWidget* parent)
    : QDialog(parent), m_trace(std::move(trace)), m_text(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Why this amount?"));
    pf::setCtrlId(m_text, IdText);
    // With both off, a click on a "go:" or "toggle:" link never makes the browser navigate; it
    // only emits anchorClicked, which the lambda below routes to activateLink.
    m_text->setOpenLinks(false);
    m_text->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* expand = new QPushButton(QStringLiteral("&Expand All"), this);
    pf::setCtrlId(expand, IdExpandAll);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    pf::setCtrlId(close, IdClose);
    close->setDefault(true);
    buttons->addWidget(expand);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(expand, &QPushButton::clicked, this, [this] { expandAll(); });
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_text, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { activateLink(url.toString()); });
    qv::applyDialogLook(*this);
    resize(680, 440);
    render();
    close->setFocus();
}

void CExplainDlg::activateLink(const QString& link) {
    bool ok = false;
    if (link.startsWith(QLatin1String("go:"))) {
        // mid(3) drops "go:". A number that does not parse, is negative or is past m_places, or a
        // missing goTo callback, leaves the click without effect.
        const int n = link.mid(3).toInt(&ok);
        if (ok && n >= 0 && std::size_t(n) < m_places.size() && goTo)
            goTo(m_places[std::size_t(n)]);
    } else if (link.startsWith(QLatin1String("toggle:"))) {
        // mid(7) drops "toggle:". The number is not checked against the trace, so a number naming
        // no line only adds a set entry that renderLine never looks up.
        const int n = link.mid(7).toInt(&ok);
        if (!ok)
            return;
        // erase returns how many entries it removed; 0 means the line was collapsed, so the line
        // is inserted and opens.
        if (!m_expanded.erase(n))
            m_expanded.insert(n);
        render();
    }
}

void CExplainDlg::expandAll() {
    // countLines counts collapsed lines too, so 0..count-1 covers every line. For example, a top
    // line with two inputs, one of which has three lines below it, gives 1 + 1 + (1 + 3) = 6.
    const int count = countLines(m_trace);
    for (int n = 0; n < count; ++n)
        m_expanded.insert(n);
    render();
}

void CExplainDlg::showBeside(const QRect& line) {
    // An empty rect, or a centre on no screen, skips the placement and leaves Qt's own position.
    const QScreen* screen = line.isEmpty() ? nullptr : QGuiApplication::screenAt(line.center());
    if (screen) {
        const QRect room = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        const int middle = parentWidget() ? parentWidget()->window()->frameGeometry().center().x()
                                          : line.center().x();
        // Centres on the parent window, then clamps into the screen. For example, with room
        // 0..1919, width 680 and middle 1800, 1800 - 340 = 1460 is clamped to 1919 - 680 + 1 =
        // 1240.
        const int x =
            std::clamp(middle - size.width() / 2, room.left(), room.right() - size.width() + 1);
        const int gap = 8;
        // Tries 8 pixels below the line first, then 8 above. When neither fits, move is skipped
        // and Qt's placement stands.
        if (line.bottom() + gap + size.height() <= room.bottom())
            move(x, line.bottom() + gap);
        else if (line.top() - gap - size.height() >= room.top())
            move(x, line.top() - gap - size.height());
    }
    show();
}

int CExplainDlg::countLines(const TraceLine& line) const {
    // One for this line plus every line under it, whether expanded or not, matching the numbering
    // in renderLine.
    int count = 1;
    for (const TraceLine& below : line.lines)
        count += countLines(below);
    return count;
}

void CExplainDlg::render() {
    // Emptied first so that link numbers restart at 0 and match the indices placeLink hands out
    // during this pass.
    m_places.clear();
    QString html = QStringLiteral("<html><body style=\"font-family: Arial; font-size: 9pt\">");
    int number = 0;
    renderLine(m_trace, 0, number, html);
    html += QStringLiteral("</body></html>");
    // setHtml puts the browser back at the top. Reading and restoring the value keeps the view in
    // place when a line is toggled.
    const int scroll = m_text->verticalScrollBar() ? m_text->verticalScrollBar()->value() : 0;
    m_text->setHtml(html);
    m_text->verticalScrollBar()->setValue(scroll);
}

// A link's words stay on one line: an input broken after "Form" reads as two things.
QString CExplainDlg::placeLink(const FieldRef& ref, const std::string& text) {
    // The link's number is the index of the ref just pushed, so clicking it hands goTo exactly
    // this ref.
    m_places.push_back(ref);
    return QStringLiteral("<a href=\"go:%1\">%2</a>")
        .arg(m_places.size() - 1)
        .arg(escaped(text).replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
}

QString CExplainDlg::formulaHtml(const TraceLine& line) {
    // The formula is escaped before expansion, so the link markup the callback inserts stays live
    // HTML. An index outside the inputs becomes "?", an input not found becomes "[?]", and any
    // other becomes a bracketed "name: value" link.
    return pf::toQt(
        CLineTrace::ExpandFormula(pf::fromQt(escaped(line.formula)), [&](int n) -> std::string {
            if (n < 0 || n >= int(line.inputs.size()))
                return "?";
            const TraceInput& in = line.inputs[std::size_t(n)];
            if (!in.found)
                return "[?]";
            return "[" + pf::fromQt(placeLink(in.ref, in.name + ": " + in.value)) + "]";
        }));
}

// One line and, while it is expanded, its rule, its formula and the lines below it. Every
// line gets its number whether it is shown or not, so a number names the same line however
// much of the trace is open.
void CExplainDlg::renderLine(const TraceLine& line, int depth, int& number, QString& html) {
    // The number is taken before the children are rendered, so a line is always numbered before
    // the lines below it.
    const int self = number++;
    const bool open = m_expanded.count(self) != 0;
    html += QStringLiteral("<p style=\"margin: 2px 0 0 %1px\">").arg(depth * 18);
    if (line.kind == TraceLine::Kind::Explained)
        html += QStringLiteral("<a href=\"toggle:%1\" style=\"text-decoration: none\">%2</a> ")
                    .arg(self)
                    .arg(open ? QStringLiteral("[-]") : QStringLiteral("[+]"));
    html += QStringLiteral("<b>") + placeLink(line.ref, line.name) + QStringLiteral("</b> = ") +
            escaped(line.value);
    if (line.kind == TraceLine::Kind::Typed)
        html += QStringLiteral(" (typed)");
    else if (line.kind == TraceLine::Kind::ExplainedAbove)
        html += QStringLiteral(" (explained above)");
    else if (line.overridden)
        html += QStringLiteral(" (overridden: the amount typed over the calculation stands)");
    html += QStringLiteral("</p>");
    const auto skip = [&](const TraceLine& below) { number += countLines(below); };
    if (line.kind != TraceLine::Kind::Explained || !open) {
        for (const TraceLine& below : line.lines)
            skip(below);
        return;
    }
    // Rule and formula sit one 18-pixel step deeper than their line, level with its children.
    const QString inner = QStringLiteral("<p style=\"margin: 0 0 0 %1px\">").arg(depth * 18 + 18);
    html += inner + QStringLiteral("rule: <i>") + escaped(line.rule) + QStringLiteral("</i></p>");
    html += inner + QStringLiteral("formula: ") + formulaHtml(line) + QStringLiteral("</p>");
    for (const TraceLine& below : line.lines)
        renderLine(below, depth + 1, number, html);
}

} // namespace qv
