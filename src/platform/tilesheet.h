#pragma once

#include "platform/pfexport.h"

#include <QImage>

class QBrush;
class QPainter;
class QRegion;
class QSize;

namespace pf {

// A widget's tiled background kept as a strip of the widget's width and a few tiles' height,
// tiled once (in bands, see platform/bandfill.h) and copied where the widget is exposed: a
// copy costs a fraction of tiling, and the interview repaints its background on every page.
class PF_EXPORT TileSheet {
public:
    // Paints `brush` over `region` of a widget of `size`; the pattern is aligned to the
    // widget's origin. A brush without a texture is filled as it is.
    void paint(QPainter& painter, const QRegion& region, const QSize& size, const QBrush& brush);

private:
    void makeStrip(int width, const QBrush& brush);

    QImage m_strip;
    int m_tileHeight = 0;
    qint64 m_textureKey = 0;
};

} // namespace pf
