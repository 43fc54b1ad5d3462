// The form printing library through a recording device: the page mapping, the stamp, the
// walk over an item's elements by page, grid text placement, the not-for-filing mark, the
// font reuse rule and the two ways a barcode reaches the page.
#include "formcasttest.h"

#include "formcast/pagemapping.h"
#include "formcast/timestamp.h"

#include <gtest/gtest.h>

namespace {

using fctest::ImageManager;
using pf::RecordingDc;

TEST(PageMapping, FitsTheFrameAtOneScaleAndCentresTheOtherWay) {
    const struct {
        int dpiX, dpiY, width, height;
        qv::formcast::PageMapping expected;
    } cases[] = {
        {300, 300, 2400, 3200, {75, 50, 2400, 3200}},  // exactly 3:4
        {600, 600, 4800, 6400, {75, 50, 2400, 3200}},  // same area, finer printer
        {300, 300, 2550, 3300, {39, 50, 2472, 3200}},  // wider: fills the height
        {300, 300, 2400, 3400, {75, -50, 2400, 3400}}, // taller: fills the width
        {600, 300, 4800, 3300, {75, 0, 2400, 3300}},   // unequal resolutions
    };
    for (const auto& c : cases) {
        const auto m = qv::formcast::ComputePageMapping(c.dpiX, c.dpiY, c.width, c.height);
        EXPECT_EQ(c.expected.orgX, m.orgX) << c.width << "x" << c.height;
        EXPECT_EQ(c.expected.orgY, m.orgY) << c.width << "x" << c.height;
        EXPECT_EQ(c.expected.extX, m.extX) << c.width << "x" << c.height;
        EXPECT_EQ(c.expected.extY, m.extY) << c.width << "x" << c.height;
    }
}

TEST(TimeStamp, TwelveHourClockWithoutLeadingZero) {
    const struct {
        int hour, minute;
        const char* expected;
    } cases[] = {
        {12, 5, "12/09/02  12:05PM"}, {0, 5, "12/09/02  12:05AM"},   {15, 7, "12/09/02  3:07PM"},
        {9, 30, "12/09/02  9:30AM"},  {23, 59, "12/09/02  11:59PM"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_year = 102;
        t.tm_mon = 11;
        t.tm_mday = 9;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        EXPECT_EQ(c.expected, qv::formcast::TimeStampText(t));
    }
}

class FormcasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        caster = fctest::makeCaster();
        fctest::setUpPrinter(dc);
    }
    std::vector<RecordingDc::Record> texts() const { return dc.texts(); }
    std::vector<RecordingDc::Record> recordsOf(RecordingDc::Kind kind) const {
        std::vector<RecordingDc::Record> out;
        for (const auto& r : dc.records())
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }

    ImageManager manager;
    qv::ModulePrintItem item{&manager, 1, nullptr};
    std::unique_ptr<qv::formcast::Formcaster> caster;
    RecordingDc dc;
};

TEST_F(FormcasterTest, DrawsOnlyThePageAskedForAndStopsAtTheNextPage) {
    item.addElement(PET_GRID12, 0, 1, 10, 5, 5, "A");
    item.addElement(PET_GRID12, 0, 1, 11, 5, 5, "B");
    item.addElement(PET_GRID12, 0, 2, 12, 5, 5, "C");
    item.addElement(PET_GRID12, 0, 3, 13, 5, 5, "D");
    // Out of order on purpose: the walk stops at the page-3 element before reaching it.
    item.addElement(PET_GRID12, 0, 2, 14, 5, 5, "E");
    ASSERT_EQ(1, caster->PrintItemPage(&dc, &item, 2, 0));
    ASSERT_EQ(1u, texts().size());
    EXPECT_EQ("C", texts()[0].text);
    EXPECT_EQ(30 * 5 - 13, texts()[0].x);
    EXPECT_EQ(50 * 12 - 10, texts()[0].y);
}

TEST_F(FormcasterTest, GridTextSitsOnTheColumnsOfItsAlignmentAndSize) {
    const struct {
        int type;
        unsigned flags;
        const char* text;
        int firstX, secondX;
        int weight, height;
    } cases[] = {
        {PET_GRID_BOLD12, PEF_RIGHT, "1234", 30 * 16 - 13, 30 * 17 - 13, 700, -50},
        {PET_GRID_BOLD12, PEF_CENTRE, "1234", 30 * 13 - 13, 30 * 14 - 13, 700, -50},
        {PET_GRID_BOLD12, PEF_CENTRE, "12345", 30 * 12 - 13, 30 * 13 - 13, 700, -50},
        {PET_GRID_BOLD12_SHIFT, 0, "12", 30 * 10 + 2, 30 * 11 + 2, 700, -50},
        {PET_GRID12, 0, "12", 30 * 10 - 13, 30 * 11 - 13, 400, -50},
        {PET_GRID_BOLD8, 0, "12", 30 * 10 - 13, 30 * 10 + 7, 700, -33},
        {PET_GRID_BOLD10, 0, "12", 30 * 10 - 13, 30 * 10 + 12, 700, -41},
    };
    for (const auto& c : cases) {
        dc.clear();
        qv::ModulePrintItem one(&manager, 1, nullptr);
        one.addElement(c.type, c.flags, 1, 20, 10, 10, c.text);
        ASSERT_EQ(1, caster->PrintItemPage(&dc, &one, 1, 0));
        const auto t = texts();
        ASSERT_EQ(std::string(c.text).size(), t.size()) << c.type;
        EXPECT_EQ(c.firstX, t[0].x) << c.type << " " << c.text;
        EXPECT_EQ(c.secondX, t[1].x) << c.type << " " << c.text;
        EXPECT_EQ(50 * 20 - 10, t[0].y);
        EXPECT_EQ("Courier New", t[0].font.faceName);
        EXPECT_EQ(c.weight, t[0].font.weight) << c.type;
        EXPECT_EQ(c.height, t[0].font.height) << c.type;
        EXPECT_EQ(unsigned(pf::TA_BASELINE), t[0].align);
    }
}

TEST_F(FormcasterTest, MeasuredTextAndTheStampUseTheFontsOwnWidths) {
    item.addElement(PET_ARIAL10 + 4, PEF_BOLD | PEF_ITALIC, 1, 10, 4, 60, "Title");
    item.addElement(PET_COURIER10, PEF_RIGHT, 1, 12, 4, 20, "Right");
    item.addElement(PET_TIMESTAMP, 0, 1, 0, 0, 0, "");
    item.addElement(99, 0, 1, 14, 4, 20, "unknown types draw nothing");
    ASSERT_EQ(1, caster->PrintItemPage(&dc, &item, 1, 0));
    const auto t = texts();
    ASSERT_EQ(3u, t.size());
    EXPECT_EQ("Title", t[0].text);
    EXPECT_EQ("Arial", t[0].font.faceName);
    EXPECT_EQ(-200, t[0].font.height);
    EXPECT_TRUE(t[0].font.italic);
    EXPECT_EQ(700, t[0].font.weight);
    EXPECT_EQ(30 * 4 - 13, t[0].x);
    // Right-aligned: ends at the right edge of its 20 columns.
    EXPECT_EQ(30 * 4 - 13 + 30 * 20, t[1].x + t[1].rect.width());
    EXPECT_EQ("12/09/02  3:07PM", t[2].text);
    EXPECT_EQ(3200, t[2].y);
    EXPECT_EQ((2550 - t[2].rect.width()) / 2, t[2].x);
    EXPECT_EQ(-33, t[2].font.height);
}

TEST_F(FormcasterTest, DoNotFileLiesUnderEverythingElse) {
    item.setFlags(PIF_NOTFORFILING);
    item.addElement(PET_GRID12, 0, 1, 10, 5, 5, "X");
    ASSERT_EQ(1, caster->PrintItemPage(&dc, &item, 1, 0));
    const auto t = texts();
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ("DO NOT FILE", t[0].text);
    EXPECT_EQ(300, t[0].x);
    EXPECT_EQ(1200, t[0].y);
    EXPECT_EQ("Arial", t[0].font.faceName);
    EXPECT_EQ(-300, t[0].font.height);
    EXPECT_EQ(700, t[0].font.weight);
    EXPECT_EQ(pf::RGB(192, 192, 192), t[0].colour);
    EXPECT_EQ(pf::RGB(0, 0, 0), t[1].colour);
}

TEST_F(FormcasterTest, KeepsTheFontWhileTheRequestIsTheSame) {
    item.addElement(PET_GRID12, 0, 1, 10, 5, 5, "A");
    item.addElement(PET_GRID12, PEF_RIGHT, 1, 11, 5, 5, "B");
    item.addElement(PET_GRID_BOLD12, 0, 1, 12, 5, 5, "C");
    item.addElement(PET_GRID_BOLD12_SHIFT, 0, 1, 13, 5, 5, "D");
    const pf::LogFont before = dc.font();
    ASSERT_EQ(1, caster->PrintItemPage(&dc, &item, 1, 0));
    EXPECT_EQ(2, caster->font().made());
    EXPECT_FALSE(caster->font().active());
    EXPECT_EQ(before, dc.font()); // the device gets its own font back
}

TEST_F(FormcasterTest, PreviewDrawsTheBarcodeBitmapWhilePrintingDrawsOnTheDevice) {
    item.addElement(PET_BARCODE_START, 0, 1, 0, 0, 0, "");
    item.addElement(PET_BARCODE_LINE, 0, 1, 1, 0, 0, "F1040\t2002");
    item.addElement(PET_BARCODE_LINE, 0, 1, 2, 0, 0, "L7\t52,000.00");
    item.addElement(PET_BARCODE_DRAW, 0, 1, 18, 68, 0, "");

    ASSERT_EQ(1, caster->PrintItemPage(&dc, &item, 1, 1));
    const auto images = recordsOf(RecordingDc::Image);
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ(30 * 68, images[0].rect.left);
    EXPECT_EQ(50 * 18 - 50, images[0].rect.top);
    EXPECT_GT(images[0].rect.width(), 100);
    EXPECT_GT(images[0].rect.height(), 30);
    EXPECT_TRUE(recordsOf(RecordingDc::DeviceFill).empty());

    dc.clear();
    ASSERT_EQ(1, caster->PrintItemPage(&dc, &item, 1, 0));
    EXPECT_TRUE(recordsOf(RecordingDc::Image).empty());
    const auto bars = recordsOf(RecordingDc::DeviceFill);
    ASSERT_GT(bars.size(), 20u);
    // At 300 dpi one device pixel is one frame unit: the bars start right of the position
    // (quiet zone) and stay inside the bitmap's box.
    const pf::Point at = dc.lpToDp(pf::Point{30 * 68, 50 * 18 - 50});
    for (const auto& bar : bars) {
        EXPECT_GE(bar.rect.left, at.x);
        EXPECT_GE(bar.rect.top, at.y);
        EXPECT_LE(bar.rect.right, at.x + images[0].rect.width() + 1);
        EXPECT_LE(bar.rect.bottom, at.y + images[0].rect.height() + 1);
        EXPECT_EQ(pf::RGB(0, 0, 0), bar.colour);
    }

    // The barcode is cleared after drawing: a second draw without lines draws nothing.
    qv::ModulePrintItem again(&manager, 1, nullptr);
    again.addElement(PET_BARCODE_DRAW, 0, 1, 18, 68, 0, "");
    dc.clear();
    ASSERT_EQ(1, caster->PrintItemPage(&dc, &again, 1, 1));
    EXPECT_TRUE(dc.records().empty());
}

// A value that must stay whole is drawn at the largest size that fits its room, and below
// 5 points with its characters drawn closer; it never reaches past the room's right edge.
TEST_F(FormcasterTest, FittedTextShrinksAndCondensesToStayInItsRoom) {
    const struct {
        int type;
        unsigned flags;
        std::string text;
        int room;
        int height;        // the font's, negative as requested
        std::size_t draws; // one text, or one per character when condensed
    } cases[] = {
        {PET_FIT12, 0, "321-54-9876", 400, -50, 1},                    // fits at 12 points
        {PET_FIT12, PEF_RIGHT, "1,284,567.89", 300, -41, 1},           // 10 points
        {PET_FIT8, PEF_CENTRE, "Married filing jointly", 300, -20, 1}, // 5 points
        {PET_FIT12, 0, std::string(60, 'W'), 300, -20, 60},            // 5 points, condensed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dc.clear();
        qv::ModulePrintItem one(&manager, 1, nullptr);
        one.addElement(c.type, c.flags, 1, 990, 100, c.room, c.text);
        ASSERT_EQ(1, caster->PrintItemPage(&dc, &one, 1, 0));
        const auto t = texts();
        ASSERT_EQ(c.draws, t.size());
        EXPECT_EQ(c.height, t[0].font.height);
        EXPECT_EQ(990, t[0].y);
        EXPECT_GE(t[0].x, 100);
        EXPECT_LE(t.back().x + t.back().rect.width(), 100 + c.room + 1);
        if (c.flags == PEF_RIGHT) {
            EXPECT_EQ(100 + c.room, t[0].x + t[0].rect.width());
        }
        std::string drawn;
        for (const auto& r : t)
            drawn += r.text;
        EXPECT_EQ(c.text, drawn);
    }
}

// In a band the symbol takes the columns that make it fit the band's width, and is drawn at
// its real size in preview and in print alike; a symbol taller than its band is left off
// rather than drawn over the form.
TEST_F(FormcasterTest, BarcodeFitsItsBandAtTheSameSizeInPreviewAndPrint) {
    const auto build = [&](qv::ModulePrintItem& it, int lines, int bandRows) {
        it.addElement(PET_BARCODE_START, 0, 1, 0, 0, 0, "");
        it.addElement(PET_BARCODE_LINE, 0, 1, 1, 0, 0, "USF1040\t2002");
        for (int i = 0; i < lines; ++i)
            it.addElement(PET_BARCODE_LINE, 0, 1, i + 2, 0, 0,
                          "L" + std::to_string(i) + "\t" + std::to_string(1000 + 7 * i) + ".00");
        it.addElement(PET_BARCODE_DRAW, 0, 1, 55, 3, 40, std::to_string(bandRows));
    };
    qv::ModulePrintItem item1(&manager, 1, nullptr);
    build(item1, 30, 8);
    ASSERT_EQ(1, caster->PrintItemPage(&dc, &item1, 1, 1));
    const auto images = recordsOf(RecordingDc::Image);
    ASSERT_EQ(1u, images.size());
    const pf::Rect preview = images[0].rect;
    EXPECT_EQ(90, preview.left);
    EXPECT_EQ(50 * 55 - 50, preview.top);
    EXPECT_LE(preview.width(), 30 * 40);
    EXPECT_LE(preview.height(), 50 * 8);
    dc.clear();
    ASSERT_EQ(1, caster->PrintItemPage(&dc, &item1, 1, 0));
    const auto bars = recordsOf(RecordingDc::DeviceFill);
    ASSERT_FALSE(bars.empty());
    int right = 0, bottom = 0;
    for (const auto& bar : bars) {
        right = std::max(right, bar.rect.right);
        bottom = std::max(bottom, bar.rect.bottom);
    }
    // At 300 dpi a device pixel is a frame unit: the bars end one quiet zone (2 modules of
    // 0.0085 inch, 5 units) inside the preview's box.
    const pf::Point at = dc.lpToDp(pf::Point{preview.left, preview.top});
    EXPECT_NEAR(at.x + preview.width() - 5, right, 2);
    EXPECT_NEAR(at.y + preview.height() - 5, bottom, 2);

    for (bool preview2 : {true, false}) {
        dc.clear();
        qv::ModulePrintItem tall(&manager, 1, nullptr);
        build(tall, 120, 1);
        ASSERT_EQ(1, caster->PrintItemPage(&dc, &tall, 1, preview2 ? 1 : 0));
        EXPECT_TRUE(recordsOf(RecordingDc::Image).empty());
        EXPECT_TRUE(recordsOf(RecordingDc::DeviceFill).empty());
    }
}

TEST_F(FormcasterTest, RefusesToDrawWithoutDeviceOrItem) {
    EXPECT_EQ(0, caster->PrintItemPage(nullptr, &item, 1, 0));
    EXPECT_EQ(0, caster->PrintItemPage(&dc, nullptr, 1, 0));
}

} // namespace
