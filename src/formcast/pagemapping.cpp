#include "formcast/pagemapping.h"

#include <cmath>
#include <cstdint>

namespace qv::formcast {
namespace {

// Multiply, then divide, rounded to the nearest.
std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    return c == 0 ? 0 : std::llround(double(a) * double(b) / double(c));
}

} // namespace

PageMapping ComputePageMapping(int dpiX, int dpiY, int printableWidth, int printableHeight) {
    PageMapping m;
    const std::int64_t w = mulDiv(printableWidth, 300, dpiX);
    const std::int64_t h = mulDiv(printableHeight, 300, dpiY);
    if (w <= 0 || h <= 0)
        return m; // no printable area: the plain frame
    if (750 < w * 1000 / h) {
        m.extX = int(w * 3200 / h);
        m.extY = 3200;
        m.orgX = 75 - (m.extX - 2400) / 2;
        m.orgY = 50;
    } else {
        m.extX = 2400;
        m.extY = int(h * 2400 / w);
        m.orgX = 75;
        m.orgY = 50 - (m.extY - 3200) / 2;
    }
    return m;
}

} // namespace qv::formcast
