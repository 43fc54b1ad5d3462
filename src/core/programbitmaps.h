#pragma once

#include <QByteArray>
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

// Pictures a higher layer draws in code, shipped the same way: the build draws them into the
// program directory's "bitmaps" folder, and a start reads them there instead of drawing them.
// `drawing` names the version of the drawing, so that a program never takes a picture drawn
// differently. A null image when there is none.
QImage shippedPicture(const std::string& name, const QByteArray& drawing, qreal devicePixelRatio);
// Writes `image` into `folder` as the shipped picture `name` of `drawing`; false when it
// cannot be written.
bool shipPicture(const std::string& folder, const std::string& name, const QByteArray& drawing,
                 const QImage& image);

// The four-image strip of a toolbar button (normal, pressed, hover, disabled, top to bottom),
// made from the button's picture so that the four states always agree.
QImage programButtonStrip(const std::string& name, qreal devicePixelRatio = 1.0);
constexpr int kButtonStripImages = 4;

} // namespace qv
