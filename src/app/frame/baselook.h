#pragma once

#include <QColor>

class QPalette;

namespace qv {

// The base style's outline colour, for the shapes the program's style draws in its place:
// the window colour darkened, or translucent black over a textured window, whose colour it
// cannot know.
QColor baseOutline(const QPalette& palette);

} // namespace qv
