/*
 * Outline colour: translucent black over a textured window brush, otherwise the window colour
 * passed through darker(140).
 */
#include "app/frame/baselook.h"

#include <QPalette>

namespace qv {

QColor baseOutline(const QPalette& palette) {
    return palette.window().style() == Qt::TexturePattern ? QColor(0, 0, 0, 160)
                                                          : palette.window().color().darker(140);
}

} // namespace qv
