#include "online/pathstatusline.h"

#include <QPainter>

namespace qv {

CPathStatusLine::CPathStatusLine(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CPathStatusLine::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QSize CPathStatusLine::sizeHint() const {
    return {200, fontMetrics().height() + 2 * frameWidth() + 4};
}

void CPathStatusLine::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(3, 0, -3, 0);
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideMiddle, area.width());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace qv
