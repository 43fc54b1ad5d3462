// Page images through the form printing library: the three record rewrites, and metafiles
// that are missing, truncated or lie about their sizes.
#include "formcasttest.h"

#include "wmfwriter.h"

#include <gtest/gtest.h>

namespace {

using fctest::ImageManager;
using pf::RecordingDc;

// Builds a page image with one font and one text record: "Wages" at x,y, or "AB" with its own
// per-character advances when advances are given.
std::string imageWithText(const std::string& face, int weight, int x, int y,
                          const std::vector<std::int16_t>& advances = {}) {
    qv::WmfWriter w(0, 0, 2550, 3300, 300);
    qv::WmfFont font;
    // A negative height asks for a character height, not a cell height.
    font.height = -42;
    font.weight = std::int16_t(weight);
    font.face = face;
    w.selectObject(w.createFont(font));
    if (advances.empty())
        w.textOut(x, y, "Wages");
    else
        w.extTextOut(x, y, "AB", advances);
    return w.bytes();
}

class PageImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        caster = fctest::makeCaster();
        fctest::setUpPrinter(dc);
    }
    // Prints page 1 of an item holding the image "F.1" and a grid text after it.
    int printImage(const std::string& bytes) {
        // Stored under the same name the image element asks for, so the manager finds it.
        manager.images["F.1"] = bytes;
        qv::ModulePrintItem item(&manager, 1, nullptr);
        item.addElement(PET_IMAGE, 0, 1, 0, 0, 0, "F.1");
        // A grid text after the image shows whether the page went on past the image.
        item.addElement(PET_GRID12, 0, 1, 30, 5, 5, "after");
        return caster->PrintItemPage(&dc, &item, 1, 0);
    }
    // Grid text draws one record per character, so "after" is seen by its first letter "a".
    bool drewAfter() const {
        for (const auto& r : dc.texts())
            if (r.text == "a")
                return true;
        return false;
    }
    // Measures on a fresh probe set up like the printer, so the leading comes from the same
    // metrics and dc's records stay untouched.
    int internalLeading(const pf::LogFont& font) {
        RecordingDc probe;
        fctest::setUpPrinter(probe);
        probe.selectFont(font);
        return probe.textMetrics().internalLeading;
    }

    ImageManager manager;
    std::unique_ptr<qv::formcast::Formcaster> caster;
    RecordingDc dc;
};

TEST_F(PageImageTest, FormFacesPlayAsArialOfTheirWeightRaisedByTheLeading) {
    const struct {
        const char* face;
        int weight;
    } cases[] = {{"TxFntB10", 700}, {"txfntn8", 400}, {"TXFNTB14", 700}, {"TxFntN6", 400}};
    for (const auto& c : cases) {
        dc.clear();
        // Every face is written at weight 400; the expected weight comes from the face name's B or
        // N in any case, so TxFntB10 gives 700 and txfntn8 gives 400.
        ASSERT_EQ(1, printImage(imageWithText(c.face, 400, 300, 500))) << c.face;
        const auto t = dc.texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ("Wages", t[0].text);
        EXPECT_EQ("Arial", t[0].font.faceName) << c.face;
        EXPECT_EQ(c.weight, t[0].font.weight) << c.face;
        EXPECT_EQ(pf::ANSI_CHARSET, t[0].font.charSet);
        EXPECT_EQ(300, t[0].x);
        const int leading = internalLeading(t[0].font);
        EXPECT_GT(leading, 0);
        // The text is raised by the font's internal leading: with a leading of 8 it lands at 492
        // instead of 500.
        EXPECT_EQ(500 - leading, t[0].y) << c.face;
        EXPECT_TRUE(drewAfter());
    }
}

TEST_F(PageImageTest, OtherFacesPlayAsTheyAre) {
    ASSERT_EQ(1, printImage(imageWithText("Courier New", 400, 300, 500)));
    const auto t = dc.texts();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ("Courier New", t[0].font.faceName);
    // Any other face keeps its recorded position, with no leading subtracted.
    EXPECT_EQ(500, t[0].y);
}

TEST_F(PageImageTest, SymbolFacesAreLaidOnAsABitmapThatLetsThePageShowThrough) {
    for (const char* face : {"OCR-A BT", "NelcoSymbols"}) {
        dc.clear();
        // Two advances of 40 make the 80-unit bitmap width checked below.
        ASSERT_EQ(1, printImage(imageWithText(face, 400, 300, 500, {40, 40}))) << face;
        for (const auto& r : dc.texts())
            EXPECT_NE("AB", r.text) << face << ": drawn as text";
        std::vector<RecordingDc::Record> images;
        for (const auto& r : dc.records())
            if (r.kind == RecordingDc::Image)
                images.push_back(r);
        ASSERT_EQ(1u, images.size()) << face;
        EXPECT_EQ(300, images[0].rect.left);
        EXPECT_EQ(500, images[0].rect.top);
        EXPECT_EQ(80, images[0].rect.width()); // the record's advances
        EXPECT_GT(images[0].rect.height(), 0);
        EXPECT_EQ(pf::RGB(255, 255, 255), images[0].colour); // white leaves the page
        EXPECT_TRUE(drewAfter());
    }
}

TEST_F(PageImageTest, ABrokenMetafileEndsThePageAndAMissingOneIsSkipped) {
    const std::string good = imageWithText("Arial", 400, 300, 500);
    std::string lying = good;
    // Offset 22 steps over the placeable header into the standard header.
    lying[22 + 6] = char(0xFF); // the standard header's size in words, far past the bytes
    lying[22 + 7] = char(0x7F);
    std::string badKey = good;
    // Breaks the placeable key in the first byte, leaving the rest of the image intact.
    badKey[0] = 'X';
    const struct {
        const char* what;
        std::string bytes;
        int result;
        bool after;
    } cases[] = {
        {"truncated inside the header", good.substr(0, 30), 0, false},
        {"truncated inside a record", good.substr(0, good.size() - 9), 0, false},
        {"size past the bytes", lying, 0, false},
        {"no placeable key", badKey, 0, false},
        {"empty", "", 1, true}, // an empty image is no image: skipped
    };
    // Each broken image returns 0 and ends the page, so the later grid text is never drawn, while
    // an empty image returns 1 and lets it draw.
    for (const auto& c : cases) {
        dc.clear();
        EXPECT_EQ(c.result, printImage(c.bytes)) << c.what;
        EXPECT_EQ(c.after, drewAfter()) << c.what;
        // Even when playback stops part way, the caster has released its font.
        EXPECT_FALSE(caster->font().active()) << c.what;
    }
    // With no images, GetImageSize returns 0 for the name, which is handled like the empty image:
    // skipped, and the page goes on.
    manager.images.clear();
    qv::ModulePrintItem item(&manager, 1, nullptr);
    item.addElement(PET_IMAGE, 0, 1, 0, 0, 0, "NOSUCH.1");
    item.addElement(PET_GRID12, 0, 1, 30, 5, 5, "after");
    dc.clear();
    EXPECT_EQ(1, caster->PrintItemPage(&dc, &item, 1, 0));
    EXPECT_TRUE(drewAfter());
}

} // namespace
