#include "platform/tilesheet.h"

#include "platform/bandfill.h"

#include <QBrush>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

namespace pf {

void TileSheet::paint(QPainter& painter, const QRegion& region, const QSize& size,
                      const QBrush& brush) {
    if (brush.style() != Qt::TexturePattern) {
        for (const QRect& rect : region)
            fillInBands(painter, rect, brush);
        return;
    }
    const qint64 key = brush.texture().cacheKey();
    if (m_sheet.size() != size || m_textureKey != key) {
        m_sheet = QImage(size, QImage::Format_RGB32);
        m_textureKey = key;
        QPainter sheetPainter(&m_sheet);
        fillInBands(sheetPainter, m_sheet.rect(), brush);
    }
    // One rectangle of the region at a time: with a clip of one rectangle the copy is a
    // straight blit.
    painter.save();
    for (const QRect& rect : region) {
        painter.setClipRect(rect);
        painter.drawImage(rect.topLeft(), m_sheet, rect);
    }
    painter.restore();
}

} // namespace pf
