// The reference barcode library TAXPDF.so through its ordinals: the size-then-fill bitmap
// protocol, content an independent decoder reads back, a symbol about as wide as tall, and
// direct drawing that matches the bitmap pixel for pixel at the device's resolution.
#include "barcodeplan.h"
#include "pdf417decode.h"
#include "testenv.h"

#include "platform/library.h"

#include <quorva/taxpdf.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

namespace {

struct Taxpdf {
    pf::Library* lib = pf::Library::load(qvtest::buildProgDir() + "TAXPDF.so");
    template <typename T>
    T get(const char* name) {
        return reinterpret_cast<T>(lib ? lib->resolve(name) : nullptr);
    }
    TaxpdfClearProc clear = get<TaxpdfClearProc>("TAXPDF_2");
    TaxpdfIntProc level = get<TaxpdfIntProc>("TAXPDF_76");
    TaxpdfIntProc columns = get<TaxpdfIntProc>("TAXPDF_58");
    TaxpdfLineProc line = get<TaxpdfLineProc>("TAXPDF_60");
    TaxpdfIntProc resolution = get<TaxpdfIntProc>("TAXPDF_66");
    TaxpdfBitmapProc bitmap = get<TaxpdfBitmapProc>("TAXPDF_10");
    TaxpdfDrawProc draw = get<TaxpdfDrawProc>("TAXPDF_56");
    TaxpdfDoubleProc module = get<TaxpdfDoubleProc>("TAXPDF_74");
    TaxpdfSizeProc size = get<TaxpdfSizeProc>("TAXPDF_12");
    ~Taxpdf() {
        if (lib)
            lib->release();
    }
    void add(int n, const std::string& text) { line(n, text.c_str(), int(text.size())); }
    std::vector<unsigned char> bytes() {
        int size = 0;
        if (!bitmap(1, nullptr, &size))
            return {};
        std::vector<unsigned char> out(static_cast<std::size_t>(size));
        return bitmap(1, out.data(), &size) == 1 ? out : std::vector<unsigned char>{};
    }
};

std::uint32_t at32(const std::vector<unsigned char>& b, std::size_t i) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + i, 4);
    return v;
}

QImage imageOf(const std::vector<unsigned char>& b) {
    const int w = int(at32(b, 4)), h = int(at32(b, 8));
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), b.data() + 44 + std::size_t(y) * at32(b, 40),
                    std::size_t(w));
    return image;
}

void writePgm(const QImage& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << image.width() << " " << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width());
}

class Recorder final : public CBarcodeDevice {
public:
    explicit Recorder(int dpi) : m_dpi(dpi) {}
    int GetPixelsPerInchX() override { return m_dpi; }
    int GetPixelsPerInchY() override { return m_dpi; }
    void FillRect(int l, int t, int r, int b) override { rects.push_back({l, t, r, b}); }
    std::vector<std::array<int, 4>> rects;

private:
    int m_dpi;
};

TEST(Taxpdf, AsksForTheSizeThenFillsAGreyBitmapWithAQuietBorder) {
    Taxpdf t;
    ASSERT_TRUE(t.lib && t.clear && t.bitmap && t.draw);
    t.clear();
    int size = 123;
    EXPECT_EQ(0, t.bitmap(1, nullptr, &size)); // no data, no symbol
    EXPECT_EQ(0, size);
    t.add(0, "F1040\t2002");
    ASSERT_EQ(1, t.bitmap(1, nullptr, &size));
    ASSERT_GT(size, 44);
    std::vector<unsigned char> shortBuffer(std::size_t(size - 1));
    int shortSize = size - 1;
    EXPECT_EQ(0, t.bitmap(1, shortBuffer.data(), &shortSize));
    const std::vector<unsigned char> b = t.bytes();
    ASSERT_EQ(std::size_t(size), b.size());
    EXPECT_EQ(44u, at32(b, 0));
    EXPECT_EQ(at32(b, 4), at32(b, 40));
    EXPECT_EQ(std::size_t(size), 44 + std::size_t(at32(b, 4)) * at32(b, 8));
    const QImage image = imageOf(b);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int v = image.constScanLine(y)[x];
            ASSERT_TRUE(v == 0 || v == 255);
            const bool border = x < 6 || y < 6 || x >= image.width() - 6 || y >= image.height() - 6;
            if (border) { // two modules of 3 pixels at 300 dpi
                ASSERT_EQ(255, v) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(2, t.bitmap(2, nullptr, &size) + 2); // only kind 1 exists
    t.clear();
    EXPECT_EQ(0, t.bitmap(1, nullptr, &size));
}

TEST(Taxpdf, AnIndependentDecoderReadsTheLinesInTheirOrder) {
    if (!qvtest::pdf417DecoderInstalled())
        GTEST_SKIP() << "python3-zxing-cpp is not installed";
    Taxpdf t;
    ASSERT_TRUE(t.lib);
    t.clear();
    t.level(2);
    t.add(2, "L7\t52,000.00");
    t.add(0, "F1040\t2002");
    t.add(1, "FNAME\tJohn & Mary");
    t.add(3, "L72\t(1,234.56)");
    const std::string content = "F1040\t2002\nFNAME\tJohn & Mary\nL7\t52,000.00\nL72\t(1,234.56)";
    const QImage narrow = imageOf(t.bytes());
    t.columns(10);
    const QImage wide = imageOf(t.bytes());
    EXPECT_GT(wide.width(), narrow.width());
    EXPECT_GE(narrow.width(), narrow.height()); // left to choose, about as wide as tall
    EXPECT_LT(narrow.width(), 2 * narrow.height());
    const std::string a = qvtest::env().root + "narrow.pgm";
    const std::string b = qvtest::env().root + "wide.pgm";
    writePgm(narrow, a);
    writePgm(wide, b);
    EXPECT_EQ((std::vector<std::string>{content, content}), qvtest::decodePdf417({a, b}));
}

TEST(Taxpdf, DrawsOnTheDeviceModuleForModuleAtItsResolution) {
    Taxpdf t;
    ASSERT_TRUE(t.lib);
    t.clear();
    t.add(0, "F1040\t2002");
    t.add(1, "SSN\t123-45-6789");
    // A module of whole device pixels: 0.01 inch is 6 pixels at 600 dpi.
    t.module(0.01);
    t.resolution(600);
    const QImage bitmap = imageOf(t.bytes());
    Recorder device(600);
    EXPECT_EQ(0, t.draw(nullptr, 1, 1));
    ASSERT_EQ(1, t.draw(&device, 1.5, 2.0));
    // Paint the bars at 600 dpi and compare with the bitmap made at 600 dpi, pixel for pixel.
    QImage drawn(bitmap.width(), bitmap.height(), QImage::Format_Grayscale8);
    drawn.fill(255);
    for (const auto& r : device.rects) {
        for (int y = r[1] - 1200; y < r[3] - 1200; ++y)
            for (int x = r[0] - 900; x < r[2] - 900; ++x) {
                ASSERT_TRUE(x >= 0 && y >= 0 && x < drawn.width() && y < drawn.height());
                drawn.scanLine(y)[x] = 0;
            }
    }
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            ASSERT_EQ(bitmap.constScanLine(y)[x], drawn.constScanLine(y)[x]) << x << "," << y;
    }
}

// The size the library reports is the size it draws at any resolution, though the default
// module (0.0085 inch) is no whole number of pixels at 300, 600 or 1200 dpi.
TEST(Taxpdf, DrawsAtTheSizeItReportsAtEveryResolution) {
    Taxpdf t;
    ASSERT_TRUE(t.lib && t.size);
    t.clear();
    double w = 0, h = 0;
    EXPECT_EQ(0, t.size(&w, &h)); // no data, no symbol
    t.add(0, "USSCHA\t2002");
    t.add(1, "L1\t5,000.00");
    ASSERT_EQ(1, t.size(&w, &h));
    for (int dpi : {300, 600, 1200}) {
        Recorder device(dpi);
        ASSERT_EQ(1, t.draw(&device, 1.0, 1.0));
        int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;
        for (const auto& r : device.rects) {
            left = std::min(left, r[0]);
            top = std::min(top, r[1]);
            right = std::max(right, r[2]);
            bottom = std::max(bottom, r[3]);
        }
        // The bars span the size less the quiet zone of two modules on each side.
        const double quiet = 2 * 0.0085 * dpi;
        EXPECT_NEAR(w * dpi - 2 * quiet, right - left, 1.0) << dpi;
        EXPECT_NEAR(h * dpi - 2 * quiet, bottom - top, 1.0) << dpi;
        EXPECT_NEAR(dpi + quiet, left, 1.0) << dpi;
    }
}

// Whatever the values, the symbols a copy's values are split into fit their bands on the
// smallest frame a printer gives (1/320 inch a unit): lines that defeat text compaction,
// filled to each symbol's capacity, still fit once the symbol takes the band's width.
TEST(Taxpdf, PlannedSymbolsFitTheirBandsWithTheHardestContent) {
    Taxpdf t;
    ASSERT_TRUE(t.lib && t.size);
    std::mt19937 random(7);
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) {
        std::string line = "F" + std::to_string(i) + "\t";
        for (int k = 0; k < 20; ++k)
            line += char(33 + random() % 94);
        lines.push_back(line);
    }
    const std::vector<qv::FrameBox> bands = {
        {90, 3000, 2460, 3165}, // a low band at a page's foot
        {90, 2600, 2460, 3165},
        {90, 3140, 2460, 3165}, // too small for a symbol: skipped
        {90, 2000, 1200, 3165}, // narrow and tall
    };
    EXPECT_EQ(0, qv::BarcodeCapacity(bands[2]));
    const auto symbols = qv::PlanBarcode("USF1040", 2002, lines, bands);
    ASSERT_GT(symbols.size(), 4u);
    std::size_t next = 0;
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        const qv::BarcodeSymbol& s = symbols[k];
        SCOPED_TRACE(k);
        ASSERT_FALSE(s.lines.empty());
        EXPECT_EQ("USF1040\t2002\t" + std::to_string(k + 1) + "/" + std::to_string(symbols.size()),
                  s.lines[0]);
        EXPECT_NE(2, s.band);
        for (std::size_t i = 1; i < s.lines.size(); ++i)
            EXPECT_EQ(lines[next++], s.lines[i]);
        const qv::FrameBox box = s.band >= 0 ? bands[std::size_t(s.band)] : qv::ContinuationBand();
        t.clear();
        for (std::size_t i = 0; i < s.lines.size(); ++i)
            t.add(int(i), s.lines[i]);
        double w = 0, h = 0;
        for (int columns = 30; columns >= 1; --columns) {
            t.columns(columns);
            ASSERT_EQ(1, t.size(&w, &h));
            if (w * 320 <= box.right - box.left)
                break;
        }
        EXPECT_LE(w * 320, box.right - box.left);
        EXPECT_LE(h * 320, box.bottom - box.top);
    }
    EXPECT_EQ(lines.size(), next); // every line once, in order
    // Few lines make one symbol with the plain header; none still make the header alone.
    const auto one = qv::PlanBarcode("USSCHA", 2002, {"L1\t5,000.00"}, {bands[0]});
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ((std::vector<std::string>{"USSCHA\t2002", "L1\t5,000.00"}), one[0].lines);
    EXPECT_EQ(0, one[0].band);
    const auto none = qv::PlanBarcode("USSCHA", 2002, {}, {});
    ASSERT_EQ(1u, none.size());
    EXPECT_EQ(-1, none[0].band);
}

} // namespace
