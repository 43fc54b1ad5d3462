/*
 * Draws and runs the main toolbar's row of bitmap buttons. The static buttons() table fixes the
 * order, and m_buttons holds the widgets at the same positions, so every loop indexes both
 * together and the separator constants refer to that order. A click runs the button's command
 * through the command table, and each statesRefreshed signal resyncs the buttons' enabled states.
 */
#include "app/frame/maintoolbar.h"

#include "app/frame/stripbutton.h"
#include "core/commandids.h"
#include "core/commandtable.h"
#include "core/programbitmaps.h"

#include <QPainter>

namespace qv {
namespace {

constexpr int kMargin = 5;
constexpr int kGap = 5;
// Positions of Forward and Forms in buttons(); after these two the gap widens to make room for the
// separator lines.
constexpr int kForwardIndex = 1;
constexpr int kFormsIndex = 6;
const QColor kSeparatorDark(49, 80, 81);

// Example: 10 pixels after Forward (index 1), 20 after Forms (index 6) and 5 after every other
// button.
int gapAfter(std::size_t index) {
    if (index == kForwardIndex)
        return 10;
    if (index == kFormsIndex)
        return 20;
    return kGap;
}

} // namespace

// Reordering this table must keep kForwardIndex and kFormsIndex on Forward and Forms, or the gaps
// and separators land beside the wrong buttons.
const std::vector<CMainToolbar::Button>& CMainToolbar::buttons() {
    static const std::vector<Button> table = {
        {cmd::Back, "IDB_MTBACK", "Back"},
        {cmd::Forward, "IDB_MTFORWARD", "Forward"},
        {cmd::SaveReturn, "IDB_MTSAVE", "Save your return"},
        {cmd::HomePage, "IDB_MTHOME", "Go to the Home Page"},
        {cmd::FederalQnA, "IDB_MTQNA", "Federal interview"},
        {cmd::AlertsAccelerator, "IDB_MTALERT", "Review the alerts"},
        {cmd::FederalForms, "IDB_MTFORMS", "Forms explorer"},
        {cmd::Summary, "IDB_MTSUMMARY", "Tax summary"},
        {cmd::FilePaper, "IDB_MTPRINT", "File on paper"},
        {cmd::FileElectronicallyButton, "IDB_MTEF", "File electronically"},
        {cmd::History, "407", "History list"},
        {cmd::WebHome, "IDB_MTWWW", "Quorva on the web"},
        {cmd::HelpIndicator, "IDB_MTHELP", "Help"},
    };
    return table;
}

CMainToolbar::CMainToolbar(CommandTable& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands) {
    for (const Button& b : buttons()) {
        auto* button = new StripButton(this);
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setProperty("qvCommand", b.command);
        const int id = b.command;
        connect(button, &StripButton::clicked, this, [this, id] { m_commands.execute(id); });
        m_buttons.push_back(button);
    }
    loadStrips();
    connect(&commands, &CommandTable::statesRefreshed, this, &CMainToolbar::updateButtons);
    updateButtons();
}

// Strips are loaded for the device pixel ratio in effect at this moment, and the buttons are then
// laid out to their new size hints.
void CMainToolbar::loadStrips() {
    const qreal dpr = devicePixelRatioF();
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setStrip(programButtonStrip(buttons()[i].bitmap, dpr), kButtonStripImages);
    layoutButtons();
}

StripButton* CMainToolbar::button(int command) const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (buttons()[i].command == command)
            return m_buttons[i];
    }
    return nullptr;
}

void CMainToolbar::updateButtons() {
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const bool on = m_commands.isEnabled(buttons()[i].command);
        // Only buttons whose state changed are updated, and they repaint at once rather than
        // waiting for the next paint.
        if (m_buttons[i]->isEnabled() != on) {
            m_buttons[i]->setEnabled(on);
            m_buttons[i]->repaint();
        }
    }
}

// Example: thirteen 40×30 buttons give a width of 5 + 13×40 + 11×5 + 10 + 20 = 610 and a height of
// 30 + 2×5 = 40. The gap after the last button acts as the right margin.
QSize CMainToolbar::sizeHint() const {
    int width = kMargin, height = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const QSize s = m_buttons[i]->sizeHint();
        width += s.width() + gapAfter(i);
        height = std::max(height, s.height());
    }
    return {width, height + 2 * kMargin};
}

void CMainToolbar::layoutButtons() {
    int x = kMargin;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const QSize s = m_buttons[i]->sizeHint();
        m_buttons[i]->setGeometry(x, kMargin, s.width(), s.height());
        x += s.width() + gapAfter(i);
    }
}

void CMainToolbar::resizeEvent(QResizeEvent*) {
    layoutButtons();
}

// The tile is skipped if it fails to load. After Forward, the dark line is at right+4 and the
// white one at right+10, both inside the 10-pixel gap. After Forms, they sit at right+9 and
// right+10 inside its 20-pixel gap.
void CMainToolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap tile = programPixmap("IDB_GTILE3", devicePixelRatioF());
    if (!tile.isNull())
        p.drawTiledPixmap(rect(), tile);
    const auto separator = [&p](const QRect& r, int dark, int light) {
        p.setPen(kSeparatorDark);
        p.drawLine(dark, r.top(), dark, r.bottom());
        p.setPen(Qt::white);
        p.drawLine(light, r.top(), light, r.bottom());
    };
    const QRect forward = m_buttons[kForwardIndex]->geometry();
    separator(forward, forward.right() + 4, forward.right() + 10);
    const QRect forms = m_buttons[kFormsIndex]->geometry();
    separator(forms, forms.right() + 9, forms.right() + 10);
}

} // namespace qv
