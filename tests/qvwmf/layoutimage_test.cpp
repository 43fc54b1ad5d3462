// Page images and grid places made from a small layout: the page mapping, fonts named as the
// printing library expects them, boxes and marks, and values placed on the character grid.
#include "layoutimage.h"

#include "platform/recordingdc.h"
#include "platform/wmfplayer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qv::LayoutRecord;

LayoutRecord header(int pages) {
    LayoutRecord r;
    r.kind = qv::LK_HEADER;
    r.pageHeight = -qv::kLayoutPageHeight * pages;
    r.pageWidth = qv::kLayoutPageWidth;
    return r;
}

LayoutRecord text(int top, int left, const char* s, std::uint8_t points, std::uint8_t weight) {
    LayoutRecord r;
    r.kind = qv::LK_TEXT;
    r.box = {top, left, -240, 3000};
    r.font = {0, points, 0, weight};
    r.text = s;
    return r;
}

LayoutRecord entry(int top, int left, int height, int width, const char* field) {
    LayoutRecord r;
    r.kind = qv::LK_ENTRY;
    r.box = {top, left, -height, width};
    r.frame = true;
    r.fieldName = field;
    return r;
}

std::vector<LayoutRecord> smallLayout() {
    LayoutRecord line;
    line.kind = qv::LK_LINE;
    line.x1 = 0;
    line.y1 = -1000;
    line.x2 = 9300;
    line.y2 = -1000;
    LayoutRecord check;
    check.kind = qv::LK_CHECK;
    check.box = {-3000, 1000, -200, 2000};
    check.fieldName = "TP65";
    check.label = "65 or older";
    return {header(2),
            text(-200, 100, "Form 1040", 14, 7),
            text(-600, 100, "Wages, salaries, tips", 8, 4),
            text(-700, 100, "Odd size", 9, 4),
            line,
            entry(-2000, 7000, 180, 1800, "L7"),
            entry(-2290, 7000, 180, 1800, "L8a"), // a row off the 180-unit rhythm
            check,
            text(-11200 - 200, 100, "Page two", 10, 7),
            entry(-11200 - 2000, 7000, 180, 1800, "L41")};
}

std::vector<pf::RecordingDc::Record> play(const std::string& wmf, std::vector<std::string>* faces) {
    pf::WmfPlayer player;
    EXPECT_TRUE(player.load(wmf.data(), wmf.size()));
    pf::RecordingDc dc;
    player.play(dc, [&](pf::WmfRecord& r, pf::Dc&) {
        pf::WmfRecord::Font f;
        if (faces && r.font(f))
            faces->push_back(f.font.faceName);
        return true;
    });
    return dc.records();
}

TEST(LayoutImage, MapsLayoutPagesOntoTheFrame) {
    EXPECT_EQ(qv::ImageX(0), 75);
    EXPECT_EQ(qv::ImageX(9300), 2475); // the page width fills the 2400-unit frame
    EXPECT_EQ(qv::ImageY(0, 1, 65), 65);
    EXPECT_EQ(qv::ImageY(-180, 1, 65), 115); // a row pitch of the layouts is a grid row
    EXPECT_EQ(qv::ImageY(-11200, 1, 65), 3176);
    EXPECT_EQ(qv::ImageY(-11200, 2, 65), 65);
    EXPECT_EQ(qv::LayoutPageOf(0), 1);
    EXPECT_EQ(qv::LayoutPageOf(-11200), 1);
    EXPECT_EQ(qv::LayoutPageOf(-11201), 2);
}

TEST(LayoutImage, DrawsStaticContentPageByPage) {
    const qv::LayoutImages made = qv::RenderLayout(smallLayout());
    ASSERT_EQ(made.pages.size(), 2u);
    std::vector<std::string> faces;
    const auto one = play(made.pages[0], &faces);
    // Form faces where one of that size and weight exists, Arial otherwise.
    EXPECT_EQ(faces, (std::vector<std::string>{"TxFntB14", "TxFntN8", "Arial", "TxFntN8"}));
    std::vector<std::string> texts;
    int rectangles = 0, lines = 0;
    for (const auto& r : one) {
        if (r.kind == pf::RecordingDc::Text)
            texts.push_back(r.text);
        rectangles += r.kind == pf::RecordingDc::Rectangle;
        lines += r.kind == pf::RecordingDc::Line;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Form 1040", "Wages, salaries, tips", "Odd size",
                                               "65 or older"}));
    EXPECT_EQ(rectangles, 3); // two entry frames and the check square
    EXPECT_EQ(lines, 1);
    // Row tops at 20 and 130 (mod 180), one each: the smaller phase wins, 20 x 5/18 = 6 units
    // into the page, so the page starts at 95 and that row's top at 651 = 1 (mod 50).
    ASSERT_EQ(made.maps.size(), 2u);
    const qv::PageMap& map = made.maps[0];
    EXPECT_EQ(map.top(), 95);
    EXPECT_EQ(map.y(-2000), 651);
    EXPECT_EQ(map.y(-2180), 701);
    // The other row falls at 731 and moves down 20 onto the grid, keeping its height; the
    // gap above it takes the stretch.
    EXPECT_EQ(map.y(-2290), 751);
    EXPECT_EQ(map.y(-2470), 801);
    EXPECT_EQ(made.maps[1].top(), 95);
    // The rule at layout y -1000 spans the frame at y 95 + 1000 x 5/18.
    for (const auto& r : one) {
        if (r.kind == pf::RecordingDc::Line) {
            EXPECT_EQ(r.points, (std::vector<pf::Point>{{75, 373}, {2475, 373}}));
        }
        if (r.kind == pf::RecordingDc::Text && r.text == "Form 1040") {
            EXPECT_EQ(r.x, 75 + 26); // 100 x 8/31
            EXPECT_EQ(r.y, 95 + 56);
        }
    }
    const auto two = play(made.pages[1], nullptr);
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(two[0].text, "Page two");
    EXPECT_EQ(two[0].y, 95 + 56);
}

TEST(LayoutImage, PlacesValuesOnTheCharacterGrid) {
    const qv::LayoutImages made = qv::RenderLayout(smallLayout());
    ASSERT_EQ(made.placements.size(), 6u); // four fields and each page's barcode band
    // The L7 box spans x 1881..2346 and y 651..701 on the frame: whole cells from column 64
    // (x 1907) to 77 (ending at 2327), on row 14 (baseline 690), centred nearest to 676.
    qv::GridPlacement l7 = made.placements[0];
    EXPECT_EQ(l7.field, "L7");
    EXPECT_EQ(l7.kind, 'E');
    EXPECT_EQ(l7.page, 1);
    EXPECT_EQ(l7.row, 14);
    EXPECT_EQ(l7.column, 64);
    EXPECT_EQ(l7.width, 14);
    EXPECT_EQ(l7.elementType, 1);
    EXPECT_EQ(made.placements[1].field, "L8a");
    EXPECT_EQ(made.placements[1].row, 16); // baseline 790 in 751..801
    // The check mark sits in the square left of the box (x 281..333, y 948..1004).
    const qv::GridPlacement& mark = made.placements[2];
    EXPECT_EQ(mark.field, "TP65");
    EXPECT_EQ(mark.kind, 'C');
    EXPECT_EQ(mark.column, 10); // cell centre 302
    EXPECT_EQ(mark.row, 20);
    EXPECT_EQ(mark.box, (qv::PlacedBox{281, 948, 333, 1004}));
    // Page 1's band starts below its lowest drawing, the check square ending at 1004.
    const qv::GridPlacement& band = made.placements[3];
    EXPECT_EQ(band.kind, 'B');
    EXPECT_EQ(band.page, 1);
    EXPECT_EQ(band.box, (qv::PlacedBox{90, 1050, 2460, 3165}));
    EXPECT_EQ(50 * band.row - 50, band.box.top);
    const qv::GridPlacement& l41 = made.placements[4];
    EXPECT_EQ(l41.page, 2);
    EXPECT_EQ(l41.row, 14);
    EXPECT_EQ(made.placements[5].kind, 'B');
    EXPECT_EQ(qv::PlacementText({l7}),
              "E\t1\t14\t64\t14\t1\t0\t0\t0\t0\tL7\t1881\t651\t2346\t701\n");
}

// A page ruled at 220 units (the schedules) maps its own pitch onto the grid row, so that
// every amount row, however far down, holds one row of text inside its box; its fonts
// shrink by the same share.
TEST(LayoutImage, PagesRuledWiderThanTheGridKeepEveryRowOnIt) {
    std::vector<LayoutRecord> records = {header(1), text(-200, 100, "Schedule", 10, 4)};
    for (int i = 0; i < 40; ++i)
        records.push_back(entry(-1000 - 220 * i, 7000, 220, 1800, "L"));
    const qv::LayoutImages made = qv::RenderLayout(records);
    EXPECT_EQ(made.maps[0].pitch(), 220);
    int rows = 0;
    for (const qv::GridPlacement& p : made.placements) {
        if (p.kind != 'E')
            continue;
        // The text cell of row r spans 50r - 49 to 50r + 1.
        EXPECT_EQ(p.box.top, 50 * p.row - 49) << p.row;
        EXPECT_EQ(p.box.bottom, 50 * p.row + 1) << p.row;
        EXPECT_EQ(p.elementType, 1);
        ++rows;
    }
    EXPECT_EQ(rows, 40);
    std::vector<int> heights;
    pf::WmfPlayer player;
    ASSERT_TRUE(player.load(made.pages[0].data(), made.pages[0].size()));
    pf::RecordingDc dc;
    player.play(dc, [&](pf::WmfRecord& r, pf::Dc&) {
        pf::WmfRecord::Font f;
        if (r.font(f))
            heights.push_back(f.font.height);
        return true;
    });
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights[0], -42); // 10 points: -52 at the usual pitch, x 180/220
}

// The filer's name and SSN go right of the captions asking for them, on the band above the
// rule under them; a screen-only field prints neither its box nor its label.
TEST(LayoutImage, CaptionsGetTheFilerAndScreenOnlyFieldsAreLeftOff) {
    LayoutRecord rule;
    rule.kind = qv::LK_LINE;
    rule.x1 = 0;
    rule.y1 = rule.y2 = -850;
    rule.x2 = 9300;
    LayoutRecord needed;
    needed.kind = qv::LK_CHECK;
    needed.box = {-925, 450, -130, 130};
    needed.fieldName = "Needed";
    const std::vector<LayoutRecord> records = {
        header(1),
        text(-600, 0, "Name(s) shown on Form 1040", 6, 4),
        text(-600, 6500, "Your social security number", 6, 7),
        rule,
        needed,
        text(-915, 650, "Schedule B is required", 7, 4),
        entry(-2000, 7000, 180, 1800, "L2")};
    qv::RenderOptions options;
    options.screenOnly = {"NEEDED"};
    const qv::LayoutImages made = qv::RenderLayout(records, options);
    std::map<char, qv::GridPlacement> byKind;
    for (const qv::GridPlacement& p : made.placements)
        byKind[p.kind] = p;
    EXPECT_EQ(byKind.count('C'), 0u);
    ASSERT_EQ(byKind.count('N'), 1u);
    ASSERT_EQ(byKind.count('S'), 1u);
    const qv::GridPlacement& name = byKind['N'];
    const qv::GridPlacement& ssn = byKind['S'];
    const int ruleY = made.maps[0].y(-850);
    EXPECT_EQ(name.box.bottom, ruleY - 3);
    EXPECT_EQ(name.row, name.box.bottom - 4);         // the baseline
    EXPECT_GT(name.box.left, qv::ImageX(0) + 100);    // right of the caption's words
    EXPECT_EQ(name.box.right, qv::ImageX(6500) - 20); // up to the SSN caption
    EXPECT_GT(ssn.box.left, qv::ImageX(6500) + 100);
    EXPECT_EQ(ssn.box.right, qv::ImageX(9300) - 20);
    std::vector<std::string> texts;
    for (const auto& r : play(made.pages[0], nullptr)) {
        if (r.kind == pf::RecordingDc::Text)
            texts.push_back(r.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Name(s) shown on Form 1040",
                                               "Your social security number"}));
}

// Text records of a layout's one page, as played.
std::vector<pf::RecordingDc::Record> textsOf(const std::vector<LayoutRecord>& records) {
    const qv::LayoutImages made = qv::RenderLayout(records);
    std::vector<pf::RecordingDc::Record> out;
    for (const auto& r : play(made.pages[0], nullptr)) {
        if (r.kind == pf::RecordingDc::Text)
            out.push_back(r);
    }
    return out;
}

// A line a little wider than a one-line box runs on rather than wrap below the box; a box
// tall enough for two lines wraps inside its width; no line runs past the page's edge.
TEST(LayoutImage, TextWrapsInsideTallBoxesAndNeverPastThePageEdge) {
    const std::string words = "Dependent's social security number";
    // 9 points: no form face of that size, so playback measures the Arial qvwmf measured.
    LayoutRecord wide = text(-1000, 0, words.c_str(), 9, 4);
    wide.box = {-1000, 0, -180, 9300};
    const auto one = textsOf({header(1), wide});
    ASSERT_EQ(1u, one.size());
    // The box a twentieth narrower than the line, in layout units (31 for every 8 of frame).
    const int narrow = one[0].rect.width() * 31 / 8 * 95 / 100;
    const struct {
        int left, height;
        std::size_t lines;
    } cases[] = {
        {1000, 180, 1},                          // runs on by less than a tenth
        {1000, 400, 2},                          // two lines fit the box: wraps within it
        {qv::kLayoutPageWidth - narrow, 180, 2}, // would pass the page's right edge: wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.height));
        LayoutRecord t = wide;
        t.box = {-1000, c.left, -c.height, narrow};
        const auto lines = textsOf({header(1), t});
        EXPECT_EQ(c.lines, lines.size());
        for (const auto& r : lines) {
            EXPECT_LE(r.x + r.rect.width(), qv::ImageX(qv::kLayoutPageWidth)) << r.text;
            if (c.lines == 2)
                EXPECT_LE(r.x + r.rect.width(), qv::ImageX(c.left + narrow) + 1) << r.text;
        }
    }
}

} // namespace
