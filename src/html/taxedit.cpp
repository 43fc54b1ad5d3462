#include "html/taxedit.h"

#include "html/htmlwindow.h"
#include "html/taxeditformcontrol.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The classic sunken edit frame, drawn with plain lines. A page holds many of these boxes and
// is drawn again on every Continue: the application style's antialiased frames cost a third
// of showing a page. One style object serves every page edit; it goes with the application.
QStyle* classicFrameStyle() {
    static QPointer<QStyle> style;
    if (!style && qApp) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style)
            style->setParent(qApp);
    }
    return style;
}

} // namespace

CTaxEdit::CTaxEdit(CTaxEditFormControl* control, QWidget* parent)
    : CFieldEdit(parent), m_control(control) {
    if (QStyle* style = classicFrameStyle())
        setStyle(style);
}

void CTaxEdit::paintEvent(QPaintEvent* e) {
    CFieldEdit::paintEvent(e);
    // The classic frame does not change with the focus; a line inside it shows where typing
    // goes.
    if (hasFocus()) {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Highlight));
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void CTaxEdit::keyPressEvent(QKeyEvent* e) {
    HtmlWindow* page = m_control ? m_control->page() : nullptr;
    if (page) {
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
            pf::sendMessage(page, pf::UM_MOVE_FIELD, back ? 1 : 0,
                            reinterpret_cast<pf::LPARAM>(static_cast<QWidget*>(this)));
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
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
    if (isModified())
        m_control->mirror(&text, -1);
}

void CTaxEdit::AfterClearOverride() {
    if (!m_control)
        return;
    m_control->readValue();
    const std::string text = Text();
    m_control->mirror(&text, -1);
}
