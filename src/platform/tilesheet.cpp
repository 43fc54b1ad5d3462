#include "platform/tilesheet.h"

#include "platform/bandfill.h"

#include <QBrush>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <algorithm>

namespace pf {

// At least 64 rows of whole tiles, so that a copy seldom needs more than a few pieces.
void TileSheet::makeStrip(int width, const QBrush& brush) {
    const QPixmap texture = brush.texture();
    m_tileHeight = std::max(1, texture.height());
    const int rows = m_tileHeight * std::max(2, (64 + m_tileHeight - 1) / m_tileHeight + 1);
    m_strip = QImage(width, rows, QImage::Format_RGB32);
    m_textureKey = texture.cacheKey();
    QPainter stripPainter(&m_strip);
    fillInBands(stripPainter, m_strip.rect(), brush);
}

void TileSheet::paint(QPainter& painter, const QRegion& region, const QSize& size,
                      const QBrush& brush) {
    if (brush.style() != Qt::TexturePattern) {
        for (const QRect& rect : region)
            fillInBands(painter, rect, brush);
        return;
    }
    if (m_strip.width() < size.width() || m_textureKey != brush.texture().cacheKey())
        makeStrip(size.width(), brush);
    // One rectangle of the region at a time: with a clip of one rectangle each copy is a
    // straight blit. Every row of the strip's first tile starts a piece aligned to the pattern.
    const int reach = m_strip.height() - m_tileHeight;
    painter.save();
    for (const QRect& rect : region) {
        painter.setClipRect(rect);
        for (int y = rect.top(); y <= rect.bottom();) {
            const int from = y % m_tileHeight;
            const int rows = std::min(rect.bottom() + 1 - y, reach);
            painter.drawImage(QPoint(rect.left(), y), m_strip,
                              QRect(rect.left(), from, rect.width(), rows));
            y += rows;
        }
    }
    painter.restore();
}

} // namespace pf
