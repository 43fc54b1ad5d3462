/*
 * Paints fills and one-pixel outlines as short horizontal bands, so that no single fill call
 * covers many rows. fillsDirectly decides when a plain fillRect can skip banding. Otherwise
 * fillInBands slices the rectangle. outlineInBands draws two one-row edges and passes the
 * one-column sides to fillInBands.
 */
#include "platform/bandfill.h"

#include <QBrush>
#include <QColor>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace pf {

bool fillsDirectly(QPainter& painter) {
    if (painter.testRenderHint(QPainter::Antialiasing))
        return false;
    if (painter.hasClipping() && painter.clipRegion().rectCount() > 1)
        return false;
    const QPaintEngine* engine = painter.paintEngine();
    // A painter without a paint engine counts as filling directly.
    return !engine || engine->systemClip().rectCount() <= 1;
}

void fillInBands(QPainter& painter, const QRect& rect, const QBrush& brush) {
    if (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 &&
        fillsDirectly(painter)) {
        painter.fillRect(rect, brush);
        return;
    }
    const bool tiled = brush.style() == Qt::TexturePattern;
    // The last band is cut to the rectangle: 70 rows starting at the top give bands of 32, 32 and
    // 6 rows.
    for (int top = rect.top(); top <= rect.bottom(); top += kFillBandRows) {
        const QRect band(rect.left(), top, rect.width(),
                         std::min(kFillBandRows, rect.bottom() + 1 - top));
        // The tiling path is far cheaper than a fill with a textured brush.
        if (tiled)
            painter.drawTiledPixmap(band, brush.texture(), band.topLeft() - painter.brushOrigin());
        else
            painter.fillRect(band, brush);
    }
}

void outlineInBands(QPainter& painter, const QRect& rect, const QColor& colour) {
    if (rect.isEmpty())
        return;
    const QBrush brush(colour);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), brush);
    // A one-row rectangle has its top and bottom on the same row, so stopping here paints that row
    // only once.
    if (rect.height() == 1)
        return;
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), brush);
    // The sides leave out the top and bottom rows; a rectangle two rows high has empty sides and
    // ends after its two edges.
    const QRect sides(rect.left(), rect.top() + 1, 1, rect.height() - 2);
    if (sides.isEmpty())
        return;
    fillInBands(painter, sides, brush);
    if (rect.width() > 1)
        fillInBands(painter, sides.translated(rect.width() - 1, 0), brush);
}

} // namespace pf
