/*
 * Shows a one-line entry error under an in-place editor on a page, painted in the tooltip colours.
 * ShowEntryError picks the text through EntryErrorMessage. ShowText then sizes the balloon to the
 * text, places it in page coordinates with Placement, shows it and hands the focus back to the
 * editor. The balloon ignores the mouse and takes no focus. Its filter on the page hides it on a
 * press, double click or key press there.
 */
#include "fields/messageballoon.h"

#include "fields/fieldformat.h"
#include "platform/dialogs.h"
#include "platform/text.h"

#include <quorva/field.h>

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kPadding = 2;

} // namespace

// Mouse transparency and no focus leave clicks and keys to the page and the editor. The balloon
// starts hidden and watches the page from the start.
CMessageBalloon::CMessageBalloon(QWidget* page, int id) : QWidget(page), m_page(page) {
    pf::setCtrlId(this, id);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    if (m_page)
        m_page->installEventFilter(this);
}

std::string CMessageBalloon::EntryErrorMessage(CField& field, int kind, bool interviewTexts) {
    // Only dates on the interview pages get their own wording; every other case uses the shared
    // EntryErrorText.
    if (interviewTexts && field.GetType() == FT_DATE) {
        switch (kind) {
        case qv::EE_BAD_MONTH:
            return "A month must be between 1 and 12.";
        case qv::EE_BAD_DAY:
            return "A day must be between 1 and 31.";
        case qv::EE_BAD_DATE:
            return "Enter a date as mm/dd/yy.";
        default:
            return "Enter a date as mm/dd/yyyy.";
        }
    }
    return qv::EntryErrorText(field, kind);
}

// Example: editor left 100, width 80, top 50, bottom 69, a 120x18 balloon, and client 0..199 by
// 0..99. This gives x = 100 + (80 - 120) / 2 = 80 and y = 70. With client bottom 80, 70 + 18 > 81,
// so y = 50 - 18 = 32. The +1 terms are there because QRect's right() and bottom() are the last
// pixel inside.
QRect CMessageBalloon::Placement(const QRect& editor, const QSize& balloon, const QRect& client) {
    int x = editor.left() + (editor.width() - balloon.width()) / 2;
    if (x + balloon.width() > client.right() + 1)
        x = client.right() + 1 - balloon.width();
    // The left clamp comes last, so a balloon wider than the client starts at the client's left
    // edge.
    if (x < client.left())
        x = client.left();
    int y = editor.bottom() + 1;
    if (y + balloon.height() > client.bottom() + 1)
        y = editor.top() - balloon.height();
    return QRect(QPoint(x, y), balloon);
}

void CMessageBalloon::ShowEntryError(QWidget* editor, CField* field, int kind,
                                     bool interviewTexts) {
    if (!field)
        return;
    ShowText(editor, EntryErrorMessage(*field, kind, interviewTexts));
}

void CMessageBalloon::ShowText(QWidget* editor, const std::string& text) {
    // The text is kept even when the balloon ends up hidden, so Text() reports the last request.
    m_text = text;
    if (text.empty() || !editor) {
        Hide();
        return;
    }
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, pf::toQt(text));
    const QSize size(textSize.width() + 2 * kPadding, textSize.height() + 2 * kPadding);
    QWidget* page = m_page ? m_page : parentWidget();
    const QRect editorRect(editor->mapTo(page, QPoint(0, 0)), editor->size());
    setGeometry(Placement(editorRect, size, page->rect()));
    // The geometry is set first, so even a balloon held back here is already in the right place.
    if (!m_showWithoutFocus && !editor->hasFocus()) {
        hide();
        return;
    }
    raise();
    show();
    update();
    // The focus goes back to the editor so the user keeps typing in the refused field.
    editor->setFocus();
}

void CMessageBalloon::Hide() {
    hide();
}

void CMessageBalloon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette tips = QToolTip::palette();
    painter.fillRect(rect(), tips.color(QPalette::ToolTipBase));
    painter.setPen(tips.color(QPalette::ToolTipText));
    // The -1 adjustment keeps the one-pixel outline inside the widget.
    if (m_bordered)
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    painter.drawText(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pf::toQt(m_text));
}

// This only hides the balloon. The base class result is returned, so the page still handles the
// click or key.
bool CMessageBalloon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            Hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
