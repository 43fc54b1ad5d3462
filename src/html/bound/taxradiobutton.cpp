/*
 * Gives the bitmap radio button its page behaviour: its control decides what a click does, arrow
 * keys cycle the focus through its group, and Tab leaves the group. reset returns a kept window to
 * its first state so a new control can take it over.
 */
#include "html/bound/taxradiobutton.h"

#include "html/bound/taxradiobuttonformcontrol.h"
#include "html/window/htmlwindow.h"

#include <QKeyEvent>

CTaxRadioButton::CTaxRadioButton(CTaxRadioButtonFormControl* control, HtmlWindow* page,
                                 QWidget* parent)
    : CDIBButton(RadioKind, page, parent), m_control(control) {
    setCheckable(true);
    // Qt's sibling grouping is turned off; which radios clear each other is decided by the control
    // and its page form.
    setAutoExclusive(false);
}

void CTaxRadioButton::reset() {
    setDown(false);
    setChecked(false);
    setEnabled(true);
    resetLook();
}

void CTaxRadioButton::nextCheckState() {
    // The control decides: a radio of a group only checks, a lone check field toggles.
    if (m_control)
        m_control->clicked();
}

void CTaxRadioButton::focusInEvent(QFocusEvent* event) {
    CDIBButton::focusInEvent(event);
    if (m_control)
        m_control->focused();
}

void CTaxRadioButton::keyPressEvent(QKeyEvent* e) {
    if (!m_control || !m_page)
        return CDIBButton::keyPressEvent(e);
    // The group is worked out anew on each key press, and at is this control's place in it.
    const std::vector<CTaxRadioButtonFormControl*> group = m_control->group();
    const auto it = std::find(group.begin(), group.end(), m_control);
    const std::size_t at = std::size_t(it - group.begin());
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        // Tab moves on from the group's last window, or back from its first, so the page skips the
        // rest of the group.
        QWidget* from = back ? group.front()->window() : group.back()->window();
        pf::sendMessage(m_page, pf::UM_MOVE_FIELD, back ? 1 : 0,
                        reinterpret_cast<pf::LPARAM>(from));
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pf::sendMessage(m_page, pf::UM_MOVE_FIELD, 0,
                        reinterpret_cast<pf::LPARAM>(static_cast<QWidget*>(this)));
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        const bool back = e->key() == Qt::Key_Left || e->key() == Qt::Key_Up;
        const std::size_t n = group.size();
        // The index wraps around: with 3 radios, Left at 0 gives (0+3-1)%3 = 2, and Right at 2
        // gives 0. Only the focus moves; no radio is checked.
        const std::size_t next = back ? (at + n - 1) % n : (at + 1) % n;
        group[next]->window()->setFocus(Qt::TabFocusReason);
        return;
    }
    default:
        CDIBButton::keyPressEvent(e);
    }
}
