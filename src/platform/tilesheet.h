#pragma once

#include "platform/pfexport.h"

#include <QImage>

class QBrush;
class QPainter;
class QRegion;
class QSize;

namespace pf {

// A widget's tiled background kept as one picture of the widget's size, tiled once (in bands,
// see platform/bandfill.h) and copied where the widget is exposed: a copy costs a fraction
// of tiling, and the interview repaints its background on every page.
class PF_EXPORT TileSheet {
public:
    // Paints `brush` over `region` of a widget of `size`; the pattern is aligned to the
    // widget's origin. A brush without a texture is filled as it is.
    void paint(QPainter& painter, const QRegion& region, const QSize& size, const QBrush& brush);

private:
    QImage m_sheet;
    qint64 m_textureKey = 0;
};

} // namespace pf
