#pragma once

#include "platform/pfexport.h"

#include <QRect>

class QBrush;
class QColor;
class QImage;
class QPainter;

namespace pf {

// Qt's raster engine splits a fill of 96 or more spans (a span is mostly a row) into pieces,
// hands them to the global thread pool and waits for them all. Waking the pool's threads on
// another processor costs more than the fill itself on a busy or virtual machine, and the
// interview's tall shapes (its background, frames and scroll bars) did it tens of times a
// page. These fills keep every piece short enough to stay on the painting thread.
constexpr int kFillBandRows = 32;

// Whether a fill of an opaque colour with this painter goes straight to the pixels (no
// antialiasing, no clip of more than one rectangle) rather than through spans.
PF_EXPORT bool fillsDirectly(QPainter& painter);
// Fills `rect` with `brush`, in bands of at most kFillBandRows rows unless the brush is an
// opaque colour the painter fills directly. A textured brush keeps its pattern aligned to
// the painter's origin, as one fill would.
PF_EXPORT void fillInBands(QPainter& painter, const QRect& rect, const QBrush& brush);
// The one-pixel outline just inside `rect` in `colour`, drawn with rectangle fills: the same
// pixels as a one-pixel pen's drawRect(rect.adjusted(0, 0, -1, -1)), each pixel once.
PF_EXPORT void outlineInBands(QPainter& painter, const QRect& rect, const QColor& colour);

} // namespace pf
