#pragma once

#include <cstddef>

namespace pf {
class Dc;
struct WmfRecord;
} // namespace pf

namespace qv::formcast {

// Plays a page image (a placeable metafile) onto the page with the printing rewrites: the
// form faces become Arial in their weight, Arial text moves up by the font's internal
// leading, and text in the OCR and symbol faces goes through the bitmap path.
class PageImagePlayer final {
public:
    // False when the bytes hold no metafile; nothing is drawn then.
    static bool Play(pf::Dc& dc, const void* data, std::size_t size);
    // The rewrite of one record before it is played; false when it was drawn another way.
    static bool Rewrite(pf::WmfRecord& record, pf::Dc& dc);
};

} // namespace qv::formcast
