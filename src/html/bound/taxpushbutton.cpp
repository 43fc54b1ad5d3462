/*
 * Passes the bitmap push button's clicks and focus on to its control. Tab and Shift+Tab ask the
 * page to move to the next or previous field, and Enter clicks the button. m_control is checked
 * before each use, because the control clears it with detach.
 */
#include "html/bound/taxpushbutton.h"

#include "html/bound/taxbuttonformcontrol.h"
#include "html/window/htmlwindow.h"

#include <QKeyEvent>

CTaxPushButton::CTaxPushButton(CTaxButtonFormControl* control, HtmlWindow* page, QWidget* parent)
    : CDIBButton(PushKind, page, parent), m_control(control) {
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_control)
            m_control->click();
    });
}

void CTaxPushButton::focusInEvent(QFocusEvent* event) {
    CDIBButton::focusInEvent(event);
    if (m_control)
        m_control->focused();
}

void CTaxPushButton::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        pf::sendMessage(m_page, pf::UM_MOVE_FIELD, back ? 1 : 0,
                        reinterpret_cast<pf::LPARAM>(static_cast<QWidget*>(this)));
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // click() emits clicked, which runs the control through the connection made in the
        // constructor.
        click();
        return;
    default:
        CDIBButton::keyPressEvent(e);
    }
}
