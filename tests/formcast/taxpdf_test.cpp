// The reference barcode library TAXPDF.so through its ordinals: the size-then-fill bitmap
// protocol, content an independent decoder reads back, a symbol about as wide as tall, and
// direct drawing that matches the bitmap pixel for pixel at the device's resolution.
#include "pdf417decode.h"
#include "testenv.h"

#include "platform/library.h"

#include <quorva/taxpdf.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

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

} // namespace
