#pragma once

#include <QPixmap>

#include <string>

namespace qv {

// The interview view's bitmaps (step, continue and side buttons, alert and left-hand images,
// the background tile): the program's own bitmap of that name where it has one, so that the
// interview looks like the rest of the window, else one drawn in code.
// Names ending in "_M" are the smaller variants for small screens. Unknown names give a
// neutral labelled tile so that a page naming an image of its own still shows something.
QPixmap interviewBitmap(const std::string& name);
// A left-hand image of a page (48 by 48): alert marks, a step's numbered badge, the logo.
QPixmap interviewImage(const std::string& name);

// Draws the pictures above that are drawn in code into `folder` (the build's shipped
// pictures, see core/programbitmaps.h); the number written, or -1 when one cannot be.
int writeInterviewPictures(const std::string& folder);

} // namespace qv
