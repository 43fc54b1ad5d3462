/*
 * Passes the page editor's keys and focus changes to its bound control. Tab, Shift+Tab and Enter
 * ask the page to move to another field, the paging and up/down keys scroll the page, and any
 * other key goes to the field editor. Focus in and out reach the control only after the base
 * editor has handled them. Every method checks m_control first, because the control clears it
 * through detach when it is destroyed.
 */
#include "html/bound/taxedit.h"

#include "html/bound/taxeditformcontrol.h"
#include "html/window/htmlwindow.h"

#include <QFocusEvent>
#include <QKeyEvent>

CTaxEdit::CTaxEdit(CTaxEditFormControl* control, QWidget* parent)
    : CFieldEdit(parent), m_control(control) {}

void CTaxEdit::keyPressEvent(QKeyEvent* e) {
    HtmlWindow* page = m_control ? m_control->page() : nullptr;
    if (page) {
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // Backtab, or Tab with Shift held, moves backwards; the page reads wParam 1 as
            // backward and 0 as forward.
            const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
            pf::sendMessage(page, pf::UM_MOVE_FIELD, back ? 1 : 0,
                            reinterpret_cast<pf::LPARAM>(static_cast<QWidget*>(this)));
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves forward the same way as Tab.
            pf::sendMessage(page, pf::UM_MOVE_FIELD, 0,
                            reinterpret_cast<pf::LPARAM>(static_cast<QWidget*>(this)));
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            page->scrollKey(e->key());
            return;
        default:
            break;
        }
    }
    // When there is no page, even the Tab and paging keys reach the field editor.
    CFieldEdit::keyPressEvent(e);
}

void CTaxEdit::focusInEvent(QFocusEvent* e) {
    CFieldEdit::focusInEvent(e);
    if (m_control)
        m_control->gotFocus();
}

void CTaxEdit::focusOutEvent(QFocusEvent* e) {
    CFieldEdit::focusOutEvent(e);
    if (m_control)
        m_control->lostFocus();
}

void CTaxEdit::ReportText(const std::string& text) {
    if (!m_control)
        return;
    if (HtmlWindow* page = m_control->page())
        page->hideBalloon();
    // Only text the user changed is mirrored, so a value put in by SetFieldText is not echoed back
    // to the field.
    if (isModified())
        m_control->mirror(&text, -1);
}

void CTaxEdit::AfterClearOverride() {
    if (!m_control)
        return;
    // The field is re-read before mirroring, so the mirror gets the value as the field now holds
    // it after the clear.
    m_control->readValue();
    const std::string text = Text();
    m_control->mirror(&text, -1);
}
