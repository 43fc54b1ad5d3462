#include "formcast/symboltext.h"

#include "platform/dc.h"

#include <QImage>

#include <numeric>

namespace qv::formcast {
namespace {

constexpr int kMaxSide = 20000; // logical units: beyond any page
// A line of symbol text is one row of glyphs; a damaged metafile can ask for a
// huge font and a long run of advances whose product would be gigabytes of
// canvas. Anything past this area is not a line of text.
constexpr long long kMaxArea = 8'000'000;

} // namespace

bool DrawSymbolText(pf::Dc& dc, int x, int y, const std::string& text,
                    const std::vector<int>& advances) {
    if (text.empty())
        return true;
    const pf::Extent measured = dc.textExtent(text);
    const int width =
        advances.empty() ? measured.cx : std::accumulate(advances.begin(), advances.end(), 0);
    const int height = measured.cy;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxArea)
        return false;
    QImage canvas(width, height, QImage::Format_RGB32);
    if (canvas.isNull())
        return false;
    canvas.fill(Qt::white);
    {
        pf::Dc memory(&canvas);
        memory.selectFont(dc.font());
        memory.setTextColor(pf::RGB(0, 0, 0));
        memory.setBkMode(pf::TRANSPARENT);
        memory.setTextAlign(pf::TA_LEFT | pf::TA_TOP);
        if (advances.empty()) {
            memory.textOut(0, 0, text);
        } else {
            int at = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                memory.textOut(at, 0, std::string(1, text[i]));
                at += i < advances.size() ? advances[i] : 0;
            }
        }
    }
    const QImage bits = canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (bits.isNull())
        return false;
    dc.drawImage({x, y, x + width, y + height}, bits, pf::RGB(255, 255, 255));
    return true;
}

} // namespace qv::formcast
