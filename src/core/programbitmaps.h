#pragma once

#include <QImage>
#include <QPixmap>

#include <string>

namespace qv {

// The program's bitmaps by resource name ("IDB_MTBACK", "IDB_GTILE3", "407", ...), drawn from
// the vector sources compiled into the program and rendered for a device pixel ratio, so that
// they are crisp on every screen. Names are compared without regard to letter case; an
// unknown name gives a null image.
QImage programImage(const std::string& name, qreal devicePixelRatio = 1.0);
QPixmap programPixmap(const std::string& name, qreal devicePixelRatio = 1.0);
bool hasProgramBitmap(const std::string& name);

// Draws every picture at `devicePixelRatio` into `folder`, named as the program looks for
// them in the "bitmaps" folder of its program directory; the number drawn, or -1 when the
// folder or a picture cannot be written.
int writeProgramBitmaps(const std::string& folder, qreal devicePixelRatio);

// The four-image strip of a toolbar button (normal, pressed, hover, disabled, top to bottom),
// made from the button's picture so that the four states always agree.
QImage programButtonStrip(const std::string& name, qreal devicePixelRatio = 1.0);
constexpr int kButtonStripImages = 4;

} // namespace qv
