/*
 * A bitmap check box that passes its clicks and focus to its form control, and turns Tab,
 * Shift+Tab, Return and Enter into a field move on the page.
 */
#include "html/bound/taxcheckbox.h"

#include "html/bound/taxcheckboxformcontrol.h"
#include "html/window/htmlwindow.h"

#include <QKeyEvent>

CTaxCheckBox::CTaxCheckBox(CTaxCheckBoxFormControl* control, HtmlWindow* page, QWidget* parent)
    : CDIBButton(CheckKind, page, parent), m_control(control) {
    setCheckable(true);
}

// The box does not toggle itself; the control flips the state and stores it, and a detached box
// ignores the click.
void CTaxCheckBox::nextCheckState() {
    if (m_control)
        m_control->clicked();
}

void CTaxCheckBox::focusInEvent(QFocusEvent* event) {
    CDIBButton::focusInEvent(event);
    if (m_control)
        m_control->focused();
}

void CTaxCheckBox::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const bool back = e->key() == Qt::Key_Backtab ||
                          (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier));
        pf::sendMessage(m_page, pf::UM_MOVE_FIELD, back ? 1 : 0,
                        reinterpret_cast<pf::LPARAM>(static_cast<QWidget*>(this)));
        return;
    }
    default:
        CDIBButton::keyPressEvent(e);
    }
}
