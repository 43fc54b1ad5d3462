#pragma once

#include <string>
#include <vector>

namespace pf {
class Dc;
}

namespace qv::formcast {

// Text in the OCR and symbol faces, drawn the same on every printer: rendered in the
// context's current font as a one-bit bitmap at one pixel per logical unit and laid onto the
// page so that only its black pixels mark it (the page shows through the white). The text's
// top-left is (x, y); `advances` (logical units) place the characters, else the font's own
// widths do. False when the bitmap cannot be made.
bool DrawSymbolText(pf::Dc& dc, int x, int y, const std::string& text,
                    const std::vector<int>& advances);

} // namespace qv::formcast
