#include "formcast/elementpainter.h"

#include "formcast/barcodelibrary.h"
#include "formcast/formfont.h"
#include "formcast/pageimageplayer.h"
#include "formcast/symboltext.h"
#include "platform/dc.h"

#include <quorva/formmanager.h>
#include <quorva/printitem.h>
#include <quorva/printmanager.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace qv::formcast {
namespace {

constexpr int kMaxImageBytes = 64 * 1024 * 1024;
constexpr double kDefaultModuleInches = 0.0085; // the barcode library's own default

struct GridFont {
    const char* face;
    int points;
    bool bold;
};

// The font of a grid-text type; null for any other type.
const GridFont* gridFontOf(int type) {
    static const GridFont kBold12{"Courier New", 12, true};
    static const GridFont kOcr{"OCR-A BT", 12, false};
    static const GridFont kNormal12{"Courier New", 12, false};
    static const GridFont kBold8{"Courier New", 8, true};
    static const GridFont kBold10{"Courier New", 10, true};
    switch (type) {
    case PET_GRID_BOLD12:
    case PET_GRID_BOLD12_SHIFT:
        return &kBold12;
    case PET_GRID_OCR:
        return &kOcr;
    case PET_GRID12:
        return &kNormal12;
    case PET_GRID_BOLD8:
        return &kBold8;
    case PET_GRID_BOLD10:
        return &kBold10;
    default:
        return nullptr;
    }
}

// Face and size of a measured-text type (10-13, 20-24).
bool measuredFontOf(int type, const char*& face, int& points) {
    static constexpr int kCourier[] = {10, 12, 14, 16};
    static constexpr int kArial[] = {10, 12, 14, 16, 48};
    if (type >= PET_COURIER10 && type < PET_COURIER10 + 4) {
        face = "Courier New";
        points = kCourier[type - PET_COURIER10];
        return true;
    }
    if (type >= PET_ARIAL10 && type < PET_ARIAL10 + 5) {
        face = "Arial";
        points = kArial[type - PET_ARIAL10];
        return true;
    }
    return false;
}

// Where character i of grid text starts, relative to the first: one column per character
// at 12 points, proportionally narrower below.
int gridOffset(int i, int points) {
    return int(std::lround(30.0 * i * points / 12.0));
}

int columnShift(CPrintElement& e, int length) {
    const int spare = e.GetWidth() - length;
    if (e.TestFlag(PEF_RIGHT))
        return spare;
    if (e.TestFlag(PEF_CENTRE))
        return spare / 2;
    return 0;
}

// The printer for the barcode library's direct drawing: device pixels from the paper's
// corner, moved onto the printable area the context draws in.
class DeviceCanvas final : public CBarcodeDevice {
public:
    explicit DeviceCanvas(pf::Dc& dc) : m_dc(dc) {}
    int GetPixelsPerInchX() override { return m_dc.deviceInfo().dpiX; }
    int GetPixelsPerInchY() override { return m_dc.deviceInfo().dpiY; }
    void FillRect(int left, int top, int right, int bottom) override {
        const int dx = m_dc.deviceInfo().offsetX;
        const int dy = m_dc.deviceInfo().offsetY;
        m_dc.fillDeviceRect({left - dx, top - dy, right - dx, bottom - dy}, pf::RGB(0, 0, 0));
    }

private:
    pf::Dc& m_dc;
};

std::uint32_t read32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// The barcode bitmap as an image; null when its header does not fit its bytes.
QImage barcodeImage(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < std::size_t(TAXPDF_HEADER_SIZE))
        return {};
    const std::uint32_t width = read32(bytes.data() + 4);
    const std::uint32_t height = read32(bytes.data() + 8);
    const std::uint32_t stride = read32(bytes.data() + 40);
    if (width == 0 || height == 0 || width > 20000 || height > 20000 || stride < width ||
        std::uint64_t(stride) * height > bytes.size() - TAXPDF_HEADER_SIZE)
        return {};
    QImage image(int(width), int(height), QImage::Format_Grayscale8);
    if (image.isNull())
        return {};
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(image.scanLine(int(y)), bytes.data() + TAXPDF_HEADER_SIZE + y * stride, width);
    return image;
}

} // namespace

void ElementPainter::doNotFile() {
    pf::LogFont lf;
    lf.height = -300;
    lf.weight = pf::FW_BOLD;
    lf.faceName = "Arial";
    const pf::LogFont old = m_dc.selectFont(lf);
    m_dc.setTextColor(pf::RGB(192, 192, 192));
    m_dc.setBkMode(pf::TRANSPARENT);
    m_dc.setTextAlign(pf::TA_LEFT | pf::TA_TOP);
    m_dc.textOut(300, 1200, "DO NOT FILE");
    m_dc.selectFont(old);
    m_dc.setTextColor(pf::RGB(0, 0, 0));
}

bool ElementPainter::draw(CPrintElement& e) {
    const int type = e.GetType() & 0xFFFF;
    if (gridFontOf(type))
        return gridText(e, type);
    switch (type) {
    case PET_IMAGE:
        return pageImage(e);
    case PET_TIMESTAMP:
        timeStamp();
        return true;
    case PET_BARCODE_START:
        barcodeStart();
        return true;
    case PET_BARCODE_LINE:
        m_barcode.addLine(e.GetRow() - 1, e.GetText());
        return true;
    case PET_BARCODE_DRAW:
        barcodeDraw(e);
        return true;
    default:
        if (type >= PET_FIT12 && type <= PET_FIT6) {
            fittedText(e, type);
            return true;
        }
        measuredText(e, type);
        return true;
    }
}

bool ElementPainter::gridText(CPrintElement& e, int type) {
    const GridFont& gf = *gridFontOf(type);
    const bool bold = type == PET_GRID_OCR ? e.TestFlag(PEF_BOLD) != 0 : gf.bold;
    m_font.select(m_dc, FormFont::Request(gf.face, gf.points, bold, false));
    const std::string text = e.GetText();
    const int column = e.GetColumn() + columnShift(e, int(text.size()));
    if (type == PET_GRID_OCR) {
        std::vector<int> advances;
        advances.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            advances.push_back(gridOffset(int(i) + 1, gf.points) - gridOffset(int(i), gf.points));
        return DrawSymbolText(m_dc, 30 * column - 13, 50 * e.GetRow() - 60, text, advances);
    }
    const int x = 30 * column - 13 + (type == PET_GRID_BOLD12_SHIFT ? 15 : 0);
    const int y = 50 * e.GetRow() - 10;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ')
            m_dc.textOut(x + gridOffset(int(i), gf.points), y, std::string(1, text[i]));
    }
    return true;
}

void ElementPainter::measuredText(CPrintElement& e, int type) {
    const char* face = nullptr;
    int points = 0;
    if (!measuredFontOf(type, face, points))
        return; // any other type draws nothing
    m_font.select(m_dc, FormFont::Request(face, points, e.TestFlag(PEF_BOLD) != 0,
                                          e.TestFlag(PEF_ITALIC) != 0));
    const std::string text = e.GetText();
    int x = 30 * e.GetColumn() - 13;
    const int spare = 30 * e.GetWidth() - m_dc.textExtent(text).cx;
    if (e.TestFlag(PEF_RIGHT))
        x += spare;
    else if (e.TestFlag(PEF_CENTRE))
        x += spare / 2;
    m_dc.textOut(x, 50 * e.GetRow() - 10, text);
}

// Text that must stay whole in its room: the largest size from the type's start down to
// 5 points that fits, then the characters closer together.
void ElementPainter::fittedText(CPrintElement& e, int type) {
    constexpr int kMinPoints = 5;
    static constexpr int kStart[] = {12, 10, 8, 6};
    const std::string text = e.GetText();
    const int room = e.GetWidth();
    if (text.empty() || room <= 0)
        return;
    int points = kStart[type - PET_FIT12];
    m_font.select(m_dc, FormFont::Request("Courier New", points, true, false));
    int width = m_dc.textExtent(text).cx;
    if (width > room) {
        // Courier's width grows with its size: one step finds the size that fits.
        points = std::max(kMinPoints, points * room / std::max(1, width));
        m_font.select(m_dc, FormFont::Request("Courier New", points, true, false));
        width = m_dc.textExtent(text).cx;
    }
    int x = e.GetColumn();
    const int y = e.GetRow();
    if (width <= room) {
        if (e.TestFlag(PEF_RIGHT))
            x += room - width;
        else if (e.TestFlag(PEF_CENTRE))
            x += (room - width) / 2;
        m_dc.textOut(x, y, text);
        return;
    }
    const int glyph = m_dc.textExtent("M").cx;
    const double advance = double(room - glyph) / double(std::max<std::size_t>(1, text.size() - 1));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ')
            m_dc.textOut(x + int(std::lround(advance * double(i))), y, std::string(1, text[i]));
    }
}

void ElementPainter::timeStamp() {
    m_font.select(m_dc, FormFont::Request("Courier New", 8, false, false));
    m_dc.textOut((2550 - m_dc.textExtent(m_stamp).cx) / 2, 3200, m_stamp);
}

bool ElementPainter::pageImage(CPrintElement& e) {
    CPrintManager* pm = m_item.GetPrintManager();
    const char* name = e.GetText();
    const int size = pm ? pm->GetImageSize(name) : 0;
    if (size <= 0 || size > kMaxImageBytes)
        return true;
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return true;
    }
    if (!pm->ReadImage(name, bytes.data(), size))
        return true;
    return PageImagePlayer::Play(m_dc, bytes.data(), bytes.size());
}

void ElementPainter::barcodeStart() {
    m_barcode.clear();
    char module[64] = {};
    CPrintManager* pm = m_item.GetPrintManager();
    if (CFormManager* fm = pm ? pm->GetFormManager() : nullptr)
        fm->GetModuleName(module, sizeof module);
    m_fixedColumns = std::strcmp(module, "MD") == 0;
    m_moduleInches = m_fixedColumns ? 0.015 : kDefaultModuleInches;
    if (m_fixedColumns) {
        m_barcode.setLevel(0);
        m_barcode.setModuleInches(0.015);
        m_barcode.setColumns(10);
    } else {
        m_barcode.setLevel(2);
    }
}

// Frame units per inch of paper across and down, from the device's own mapping.
static bool unitsPerInch(pf::Dc& dc, double& x, double& y) {
    const pf::Dc::DeviceInfo& info = dc.deviceInfo();
    const pf::Point a = dc.lpToDp(pf::Point{0, 0});
    const pf::Point b = dc.lpToDp(pf::Point{10000, 10000});
    if (info.dpiX <= 0 || info.dpiY <= 0 || a.x == b.x || a.y == b.y)
        return false;
    x = 10000.0 * info.dpiX / std::abs(b.x - a.x);
    y = 10000.0 * info.dpiY / std::abs(b.y - a.y);
    return true;
}

// Chooses the most columns whose symbol fits the band's width (so the fewest rows): a row
// is a start pattern, two row indicators, 17 modules a column and a stop pattern, with a
// quiet zone of two modules each side. False when that symbol is taller than the band. The
// size found is kept for drawing.
bool ElementPainter::fitBarcode(int width, int height) {
    double ux = 0, uy = 0;
    if (!unitsPerInch(m_dc, ux, uy))
        return false;
    if (!m_fixedColumns) {
        const double across = width / ux / m_moduleInches;
        m_barcode.setColumns(std::clamp(int((across - 4 - 69) / 17), 1, 30));
    }
    double w = 0, h = 0;
    if (!m_barcode.size(w, h) || w * ux > width || h * uy > height)
        return false;
    m_symbolWidth = w * ux;
    m_symbolHeight = h * uy;
    return true;
}

// A band of known rows holds the symbol at its real size or nothing: a symbol never runs over
// the page's lines or off the paper. Without a band height the symbol goes where it is told.
void ElementPainter::barcodeDraw(CPrintElement& e) {
    const int x = 30 * e.GetColumn();
    const int y = 50 * e.GetRow() - 50;
    const int rows = std::atoi(e.GetText());
    m_symbolWidth = m_symbolHeight = 0;
    double w = 0, h = 0, ux = 0, uy = 0;
    if (rows > 0 && m_barcode.canTellSize()) {
        if (!fitBarcode(30 * e.GetWidth(), 50 * rows)) {
            m_barcode.clear();
            return;
        }
    } else if (m_barcode.size(w, h) && unitsPerInch(m_dc, ux, uy)) {
        m_symbolWidth = w * ux;
        m_symbolHeight = h * uy;
    }
    if (m_preview)
        previewBarcode(x, y);
    else
        printBarcode(x, y);
    m_barcode.clear();
}

void ElementPainter::previewBarcode(int x, int y) {
    m_barcode.setResolution(300);
    int size = 0;
    if (!m_barcode.bitmap(nullptr, &size) || size <= TAXPDF_HEADER_SIZE)
        return;
    std::vector<unsigned char> bytes(std::size_t(size), 0);
    if (m_barcode.bitmap(bytes.data(), &size) != 1)
        return;
    const QImage image = barcodeImage(bytes);
    if (image.isNull())
        return;
    // Drawn at the size the printer draws it; a library that cannot tell its size gets one
    // frame unit per bitmap pixel.
    const int w = m_symbolWidth > 0 ? int(std::lround(m_symbolWidth)) : image.width();
    const int h = m_symbolHeight > 0 ? int(std::lround(m_symbolHeight)) : image.height();
    m_dc.drawImage({x, y, x + w, y + h}, image);
}

void ElementPainter::printBarcode(int x, int y) {
    const pf::Dc::DeviceInfo& info = m_dc.deviceInfo();
    if (info.dpiX <= 0 || info.dpiY <= 0)
        return;
    const pf::Point d = m_dc.lpToDp(pf::Point{x, y});
    DeviceCanvas canvas(m_dc);
    m_barcode.draw(&canvas, double(d.x + info.offsetX) / info.dpiX,
                   double(d.y + info.offsetY) / info.dpiY);
}

} // namespace qv::formcast
