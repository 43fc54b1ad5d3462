#pragma once

#include "platform/pfexport.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace pf {

// The program's keyboard-focus frame: a solid two-pixel frame in its dark green where the
// background is light and in its amber where the background is dark or selected, so that the
// focus shows on cream pages, white lists, green bars and selected rows alike.

// Whichever of the two colours keeps the higher contrast with `background`.
PF_EXPORT QColor focusFrameColour(const QColor& background);
// Draws the frame just inside `rect`.
PF_EXPORT void drawFocusFrame(QPainter& painter, const QRect& rect, const QColor& background);

} // namespace pf
