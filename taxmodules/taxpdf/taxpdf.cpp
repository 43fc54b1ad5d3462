// TAXPDF.so: the reference barcode library. One PDF417 symbol per process, filled through the
// ordinal exports: preview asks for a bitmap at a resolution, printing draws bars straight
// onto the printer at its own resolution so that they stay sharp.
#include "pdf417symbol.h"

#include <quorva/taxpdf.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

taxpdf::Pdf417Symbol& symbol() {
    static taxpdf::Pdf417Symbol s;
    return s;
}

void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

struct Geometry {
    int module = 1; // pixels per module across
    int width = 0;  // pixels
    int height = 0;
};

Geometry geometryOf(const taxpdf::ModuleMatrix& m, int moduleX, int moduleY) {
    Geometry g;
    g.module = moduleX;
    g.width = (m.width + 2 * m.quiet) * moduleX;
    g.height = (int(m.rows.size()) * m.rowHeight + 2 * m.quiet) * moduleY;
    return g;
}

// Calls `bar` for every run of black modules: first module, one past the last, row.
template <typename Bar>
void forEachBar(const taxpdf::ModuleMatrix& m, Bar bar) {
    for (std::size_t r = 0; r < m.rows.size(); ++r) {
        const std::vector<bool>& row = m.rows[r];
        for (int c = 0; c < m.width;) {
            if (!row[std::size_t(c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < m.width && row[std::size_t(end)])
                ++end;
            bar(c, end, int(r));
            c = end;
        }
    }
}

} // namespace

QUORVA_EXPORT void TAXPDF_2() {
    symbol().clear();
}

QUORVA_EXPORT void TAXPDF_76(int level) {
    symbol().setLevel(level);
}

QUORVA_EXPORT void TAXPDF_74(double moduleInches) {
    symbol().setModuleInches(moduleInches);
}

QUORVA_EXPORT void TAXPDF_58(int columns) {
    symbol().setColumns(columns);
}

QUORVA_EXPORT int TAXPDF_60(int line, const char* text, int length) {
    if (!text || length < 0)
        return 0;
    return symbol().addLine(line, std::string(text, std::size_t(length))) ? 1 : 0;
}

QUORVA_EXPORT void TAXPDF_66(int dotsPerInch) {
    if (dotsPerInch > 0 && dotsPerInch <= 2400)
        symbol().setDotsPerInch(dotsPerInch);
}

QUORVA_EXPORT std::uint16_t TAXPDF_10(int kind, void* buffer, int* size) {
    if (kind != 1 || !size)
        return 0;
    taxpdf::ModuleMatrix m;
    if (!symbol().encode(m)) {
        if (!buffer)
            *size = 0;
        return 0;
    }
    const int px = symbol().modulePixels(symbol().dotsPerInch());
    const Geometry g = geometryOf(m, px, px);
    const long long bytes = TAXPDF_HEADER_SIZE + static_cast<long long>(g.width) * g.height;
    if (bytes > 64LL * 1024 * 1024)
        return 0;
    if (!buffer) {
        *size = int(bytes);
        return 1;
    }
    if (*size < bytes)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    std::memset(out, 0, TAXPDF_HEADER_SIZE);
    put32(out, TAXPDF_HEADER_SIZE);
    put32(out + 4, std::uint32_t(g.width));
    put32(out + 8, std::uint32_t(g.height));
    out[12] = 1;
    out[14] = 8;
    put32(out + 40, std::uint32_t(g.width));
    unsigned char* pixels = out + TAXPDF_HEADER_SIZE;
    std::memset(pixels, 255, std::size_t(g.width) * std::size_t(g.height));
    const int rowPx = m.rowHeight * px;
    forEachBar(m, [&](int first, int end, int row) {
        const int top = (m.quiet * px) + row * rowPx;
        for (int y = top; y < top + rowPx; ++y) {
            unsigned char* line = pixels + std::size_t(y) * std::size_t(g.width);
            std::memset(line + (first + m.quiet) * px, 0, std::size_t((end - first) * px));
        }
    });
    return 1;
}

QUORVA_EXPORT int TAXPDF_56(CBarcodeDevice* device, double x, double y) {
    if (!device)
        return 0;
    taxpdf::ModuleMatrix m;
    const int dpiX = device->GetPixelsPerInchX();
    const int dpiY = device->GetPixelsPerInchY();
    if (dpiX <= 0 || dpiY <= 0 || !symbol().encode(m))
        return 0;
    // Module edges fall on the nearest pixel of their exact place, so the symbol has the
    // size ordinal 12 reports at every resolution.
    const double mx = symbol().moduleInches() * dpiX;
    const double my = symbol().moduleInches() * dpiY;
    const double left = x * dpiX + m.quiet * mx;
    const double top = y * dpiY + m.quiet * my;
    const auto px = [](double v) { return int(std::lround(v)); };
    forEachBar(m, [&](int first, int end, int row) {
        device->FillRect(px(left + first * mx), px(top + row * m.rowHeight * my),
                         px(left + end * mx), px(top + (row + 1) * m.rowHeight * my));
    });
    return 1;
}

QUORVA_EXPORT int TAXPDF_12(double* width, double* height) {
    taxpdf::ModuleMatrix m;
    if (!width || !height || !symbol().encode(m))
        return 0;
    *width = (m.width + 2 * m.quiet) * symbol().moduleInches();
    *height = (int(m.rows.size()) * m.rowHeight + 2 * m.quiet) * symbol().moduleInches();
    return 1;
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(1, 0, 0, 1);
}
