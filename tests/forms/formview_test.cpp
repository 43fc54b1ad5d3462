/*
 * Drives a form page window and the forms view through layouts built for each test. It checks how
 * boxes bind to fields, how the focus moves by Tab, arrow and click, how edits are stored or
 * refused, how each layout record kind paints, and how the page scrolls. FormViewTest installs the
 * layouts and opens an 800 by 600 page, and its key, click and type helpers act on that page.
 * FormCopiesTest adds two W-2 copies and wraps a page in a CFormsView whose openForm hook records
 * each request instead of opening it. Positions are in twips, with tops more negative further down
 * the page, and the helpers map them to pixels at 15 twips a pixel.
 */
#include "formviewtestsupport.h"

#include "platform/misc.h"
#include "platform/recordingdc.h"
#include "platform/screenfont.h"
#include "views/formsview.h"
#include "views/layoutpainter.h"

#include "fields/fieldactions.h"
#include "fields/fieldcombo.h"
#include "fields/fieldedit.h"
#include "fields/fieldstore.h"
#include "fields/messageballoon.h"
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace fvtest;
using qv::CFormPageWnd;

// Form 1040 with a name box, a box whose field never takes the focus, a money box and the
// Exit box, in that tab order.
std::vector<LayoutRecord> navigationLayout() {
    // Each entry box sits 480 twips (32 pixels) below the one before, all at the same left edge,
    // and control numbers 1 to 4 give the tab order.
    return {header(), entry("FNAME", 1, -720, 720), entry("MNAME", 2, -1200, 720),
            entry("L21", 3, -1680, 720), entry("Exit", 4, -2160, 720)};
}

TEST_F(FormViewTest, UnknownFieldNamesBindFieldOneWithOneBeepPerLoad) {
    // NOSUCH and NOTHERE name no field in the form, so controls 2 and 3 are expected to bind to
    // the copy's field 1, and loading them beeps once rather than once per unknown name.
    start({{"USF1040",
            {header(), entry("FNAME", 1, -720, 720), entry("NOSUCH", 2, -1200, 720),
             entry("NOTHERE", 3, -1680, 720), check("TP65", 4, -2160, 2880)}}});
    pf::resetBeepCount();
    CFormPageWnd& p = open("USF1040");
    EXPECT_EQ(1, pf::beepCount());
    CFormCopy* copy = p.copy();
    ASSERT_NE(nullptr, copy);
    const std::vector<CField*>& bound = p.bindings();
    EXPECT_EQ(field(copy, "FNAME"), bound[1]);
    EXPECT_EQ(copy->GetField(1), bound[2]);
    EXPECT_EQ(copy->GetField(1), bound[3]);
    EXPECT_EQ(field(copy, "TP65"), bound[4]);
    EXPECT_NE(0, copy->TestFlag(CF_OPEN));
    // Opening the same reference again loads the layout a second time, and the count reaching 2
    // shows the beep comes once per load.
    p.OpenCopy(p.fieldRef());
    EXPECT_EQ(2, pf::beepCount());
}

TEST_F(FormViewTest, MissingLayoutLeavesThePageBlankWithoutAMessage) {
    // An empty record list removes the form's layout from the data file, so USF1040 has a copy but
    // nothing to draw.
    start({{"USF1040", {}}});
    pf::resetBeepCount();
    CFormPageWnd& p = open("USDW2"); // no copy of a W-2 yet
    EXPECT_FALSE(p.isLoaded());
    CFormPageWnd& q = open("USF1040"); // a copy, but no layout entry
    EXPECT_FALSE(q.isLoaded());
    // Neither the missing copy nor the missing layout beeps or shows a message box.
    EXPECT_EQ(0, pf::beepCount());
    EXPECT_TRUE(qvtest::shownBoxes().empty());
}

TEST_F(FormViewTest, TabOrderSkipsNoFocusBoxesStopsAtTheEndsAndReachesExit) {
    start({{"USF1040", navigationLayout()}});
    // Copy 1's MNAME field is marked FF_NOFOCUS before the page opens, so control 2 must be passed
    // over.
    field(fm->GetFormCopy(form("USF1040"), 1), "MNAME")->SetFlag(FF_NOFOCUS, 1);
    CFormPageWnd& p = open("USF1040");
    ASSERT_EQ(1, p.currentControl());
    EXPECT_TRUE(p.editor()->isVisible());

    // Shift+Tab on the first box leaves it there: the tab order stops at the ends instead of
    // wrapping.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(1, p.currentControl());
    key(Qt::Key_Tab);
    EXPECT_EQ(3, p.currentControl()); // 2 is FF_NOFOCUS
    key(Qt::Key_Tab);
    EXPECT_EQ(4, p.currentControl());
    // On the Exit box the editor is hidden and the Exit button shows and takes the keyboard focus.
    EXPECT_FALSE(p.editor()->isVisible());
    EXPECT_TRUE(p.exitButton()->isVisible());
    EXPECT_TRUE(p.exitButton()->hasFocus());
    // Tab on the last box leaves it there as well.
    key(Qt::Key_Tab);
    EXPECT_EQ(4, p.currentControl());
    // Up moves back one box and passes over control 2, as Tab does.
    key(Qt::Key_Up);
    EXPECT_EQ(3, p.currentControl());
    clickAt(2); // a click cannot reach the FF_NOFOCUS box either
    EXPECT_EQ(3, p.currentControl());
    clickAt(1);
    EXPECT_EQ(1, p.currentControl());
    // The editor is 120 by 20 pixels, centred on the box's centre.
    EXPECT_EQ(p.editor()->geometry(), QRect(centre(1) - QPoint(60, 10), QSize(120, 20)));
}

TEST_F(FormViewTest, LeavingABoxStoresItAndARefusedValueKeepsTheFocusWithTheBalloon) {
    start({{"USF1040", navigationLayout()}});
    CFormPageWnd& p = open("USF1040");
    CFormCopy* copy = p.copy();
    clickAt(3);
    ASSERT_EQ(3, p.currentControl());
    // Amounts are held in cents, so "1,234.5" is stored as 123450.
    type("1,234.5");
    clickAt(1);
    EXPECT_EQ(1, p.currentControl());
    EXPECT_EQ(123450, field(copy, "L21")->GetMoney());
    // Storing the edit fires onMarkModified once.
    EXPECT_EQ(1, modifiedMarks);

    clickAt(3);
    type("12345678901"); // $12,345,678,901.00 is past the field's maximum
    pf::resetBeepCount();
    // Leaving the box with a value over the maximum beeps once, keeps the focus on control 3 and
    // leaves the stored 123450 unchanged.
    clickAt(1);
    EXPECT_EQ(3, p.currentControl());
    EXPECT_EQ(1, pf::beepCount());
    EXPECT_EQ(123450, field(copy, "L21")->GetMoney());
    EXPECT_TRUE(p.balloon()->isVisible());
    EXPECT_EQ("Please enter a dollar amount between $-99,999,999.99 and $99,999,999.99",
              p.balloon()->Text());
    // The balloon opens below the editor's bottom edge.
    EXPECT_GT(p.balloon()->y(), p.editor()->geometry().bottom());
    // Moving by key is refused the same way; a key on the page hides the balloon.
    key(Qt::Key_Tab);
    EXPECT_EQ(3, p.currentControl());
    // UM_COMMIT_FIELD answers 0 while the text is still refused and 1 once it stores, and "7" then
    // becomes 700 cents.
    EXPECT_EQ(0, pf::sendMessage(&p, pf::UM_COMMIT_FIELD));
    type("7");
    EXPECT_EQ(1, pf::sendMessage(&p, pf::UM_COMMIT_FIELD));
    EXPECT_EQ(700, field(copy, "L21")->GetMoney());
}

// A typed text that names no filing status keeps the status: a beep, the reason under the
// box, and the box keeps the focus showing the old choice.
TEST_F(FormViewTest, ChoiceTextMatchingNoEntryKeepsTheChoice) {
    LayoutRecord status = entry("FS", 1, -720, 720, 2880);
    // Changing the entry record's kind to LK_CHOICE makes clicking the box show the choice list.
    status.kind = qv::LK_CHOICE;
    start({{"USF1040", {header(), status, entry("FNAME", 2, -1200, 720)}}});
    CFormPageWnd& p = open("USF1040");
    CField* fs = field(p.copy(), "FS");
    ASSERT_NE(nullptr, fs);
    // The status is set through text matching, so chosen holds a known choice to compare against
    // after the refused entry.
    ASSERT_TRUE(qv::StoreChoiceText(*fs, "Married filing separately", {}));
    const int chosen = fs->GetChoice();
    clickAt(1);
    ASSERT_TRUE(p.choiceList()->isVisibleTo(p.viewport()));
    p.choiceList()->lineEdit()->selectAll();
    QTest::keyClicks(p.choiceList()->lineEdit(), QStringLiteral("zzz"));
    pf::resetBeepCount();
    // Tab tries to store "zzz", which matches no entry.
    QTest::keyClick(p.choiceList(), Qt::Key_Tab);
    EXPECT_EQ(chosen, fs->GetChoice());
    EXPECT_EQ(1, pf::beepCount());
    EXPECT_EQ(1, p.currentControl());
    // The list's text goes back to the old choice.
    EXPECT_EQ(p.choiceList()->Text(), "Married filing separately");
    EXPECT_TRUE(p.balloon()->isVisible());
    EXPECT_EQ(qv::NoSuchChoiceText("zzz"), p.balloon()->Text());
    // The box now shows the old choice unchanged: Tab moves on.
    QTest::keyClick(p.choiceList(), Qt::Key_Tab);
    EXPECT_EQ(2, p.currentControl());
    EXPECT_EQ(chosen, fs->GetChoice());
}

TEST_F(FormViewTest, CheckBoxClicksToggleAndProtectedOnesRefuse) {
    std::vector<LayoutRecord> layout{header(), entry("FNAME", 1, -720, 720),
                                     check("TP65", 2, -1200, 1440)};
    LayoutRecord group = check("TPBLIND", 3, -1680, 1440);
    // TPBLIND is drawn without a box, and clicking it still goes through the protection check
    // below.
    group.boxed = false;
    layout.push_back(group);
    start({{"USF1040", layout}});
    CFormPageWnd& p = open("USF1040");
    CField* tp65 = field(p.copy(), "TP65");
    // One click both moves the focus to the check box and toggles it on, marking the field as
    // entered with a value and the copy as user-modified.
    clickAt(2);
    EXPECT_EQ(2, p.currentControl());
    EXPECT_NE(0, tp65->IsSet());
    EXPECT_NE(0, tp65->TestFlag(FF_ENTERED | FF_HASVALUE));
    EXPECT_NE(0, p.copy()->TestFlag(CF_USERMODIFIED));
    // Space on the focused check box toggles it off again.
    key(Qt::Key_Space);
    EXPECT_EQ(0, tp65->IsSet());

    CField* blind = field(p.copy(), "TPBLIND");
    blind->SetFlag(FF_PROTECTED, 1);
    // The expected box is queued before the click that raises it; clicking a protected field shows
    // this message and leaves the field unset.
    qvtest::expectBox("You may not modify a protected field.", pf::IDOK);
    clickAt(3);
    EXPECT_EQ(0, blind->IsSet());
}

TEST_F(FormViewTest, EmptyBoxesShowZeroAndStateColours) {
    std::vector<LayoutRecord> layout{
        header(),
        text("Wages", -700, 720, 1440, {0, 10, 0, 7}),
        entry("L21", 1, -720, 720, 2880),
        entry("L8b", 2, -1200, 720, 2880, qv::LF_WHOLE_DOLLARS),
        entry("L8b", 3, -1680, 720, 2880, qv::LF_WHOLE_DOLLARS | qv::LF_APPEND_ZERO_CENTS),
        entry("L6c", 4, -2160, 720, 2880)};
    start({{"USF1040", layout}});
    CFormPageWnd& p = open("USF1040");
    pf::RecordingDc dc;
    p.PaintPage(dc, QRect(0, 0, 800, 600));
    const std::vector<pf::RecordingDc::Record> texts = dc.texts();
    // There is one text record plus four entry boxes, and each empty box is still drawn, as zero.
    ASSERT_EQ(5u, texts.size());
    EXPECT_EQ("Wages", texts[0].text);
    EXPECT_EQ(720, texts[0].x);
    EXPECT_EQ(-700, texts[0].y);
    // Height -200 is 10 points at 20 twips a point, taken from the record's font {0, 10, 0, 7};
    // weight 700 is bold.
    EXPECT_EQ(-200, texts[0].font.height);
    EXPECT_EQ(700, texts[0].font.weight);
    EXPECT_EQ("Arial", texts[0].font.faceName);
    // Empty L21 shows 0.00, LF_WHOLE_DOLLARS gives 0, adding LF_APPEND_ZERO_CENTS gives 0.00
    // again, and the calculated L6c shows 0.
    EXPECT_EQ("0.00", texts[1].text);
    EXPECT_EQ("0", texts[2].text);
    EXPECT_EQ("0.00", texts[3].text);
    EXPECT_EQ("0", texts[4].text);
    // Boxes have no font of their own: they take the last text record's.
    EXPECT_EQ(texts[0].font, texts[1].font);
    // Right-aligned values end just inside the box's right edge, clear of a frame line;
    // colours follow the field's state.
    EXPECT_EQ(720 + 2880 - qv::LayoutPainter::kValueInset, texts[1].x + dc.textExtent("0.00").cx);
    EXPECT_EQ(FIELD_COLOR_INPUT, texts[1].colour);
    EXPECT_EQ(FIELD_COLOR_CALCULATED, texts[4].colour);
}

// The editor opened on an amount writes in the font the page draws the box's value in, so
// the value keeps its size and fits the box.
TEST_F(FormViewTest, TheEditorKeepsTheBoxFont) {
    start({{"USF1040",
            {header(), text("Other income", -720, 720, 2000, {0, 10, 0, 4}),
             entry("L21", 1, -720, 2880, 1800)}}});
    // 123456789 cents is $1,234,567.89, a wide value for the editor to hold.
    field(fm->GetFormCopy(form("USF1040"), 1), "L21")->SetMoney(123456789);
    CFormPageWnd& p = open("USF1040");
    ASSERT_EQ(1, p.currentControl());
    // logFont gives the font in twips, and only the height is set again for the screen.
    pf::LogFont tenPoints = qv::LayoutPainter::logFont({0, 10, 0, 4});
    tenPoints.height = -13; // 200 twips at 15 twips a pixel
    EXPECT_EQ(pf::screenFont(tenPoints), p.editor()->font());
    // The editor is at least one line of that font tall.
    EXPECT_LE(QFontMetrics(p.editor()->font()).height(), p.editor()->height());
}

TEST_F(FormViewTest, PaintingEveryRecordKindInTwips) {
    LayoutRecord leader = text("Total", -720, 720, 720);
    // leaderEnd turns the text into a dotted leader that ends at 4320 twips.
    leader.leaderEnd = 4320;
    // Face 2 in this font changes the drawn letter, as the checks below show.
    LayoutRecord symbol = text("t", -1200, 720, 240, {2, 10, 0, 7});
    LayoutRecord line;
    line.kind = qv::LK_LINE;
    line.x1 = 720;
    line.y1 = -1500;
    line.x2 = 8640;
    line.y2 = -1500;
    LayoutRecord shape;
    shape.kind = qv::LK_SHAPE;
    shape.shape = 2;
    shape.penWidth = 2;
    shape.penColor = pf::RGB(0, 0, 255);
    shape.fillColor = pf::RGB(255, 255, 0);
    // box holds top, left, height and width, as the helpers build it, so the shape fills 480 by
    // 960 twips.
    shape.box = {-1800, 720, -480, 960};
    LayoutRecord hidden = text("Hidden", -2400, 720);
    // A record whose visible flag is false is not painted.
    hidden.visible = false;
    LayoutRecord hot;
    hot.kind = qv::LK_HOTSPOT;
    hot.fieldName = "FNAME";
    // A hotspot carries a field and a control number but paints no text.
    hot.controlNumber = 9;
    hot.box = {-2400, 720, -240, 1440};
    // A top of -16000 lies below the header's page height of 15840 twips.
    LayoutRecord below = text("Past the page", -16000, 720);
    std::vector<LayoutRecord> layout{header(),
                                     leader,
                                     symbol,
                                     entry("FNAME", 1, -1200, 1440),
                                     line,
                                     shape,
                                     check("TP65", 2, -2880, 2880),
                                     hidden,
                                     hot,
                                     below};
    start({{"USF1040", layout}});
    CFormCopy* copy = fm->GetFormCopy(form("USF1040"), 1);
    field(copy, "FNAME")->SetText("ANN");
    field(copy, "TP65")->SetChecked(1);
    CFormPageWnd& p = open("USF1040");
    ASSERT_TRUE(p.isLoaded());
    ASSERT_EQ(1, p.currentControl());

    // Scrolled to the bottom, the paint rect reaches past the page's end, yet the record beyond it
    // is not drawn.
    p.verticalScrollBar()->setValue(p.verticalScrollBar()->maximum());
    pf::RecordingDc dc;
    p.PaintPage(dc, QRect(0, 0, 800, 1100)); // past the page's bottom, nothing shows
    for (const auto& t : dc.texts())
        EXPECT_NE("Past the page", t.text);
    p.verticalScrollBar()->setValue(0);
    dc.clear();
    p.PaintPage(dc, QRect(0, 0, 800, 600));

    std::vector<std::string> shown;
    for (const auto& t : dc.texts())
        shown.push_back(t.text);
    // The six texts are the leader's label and its dots, the symbol, ANN, the check mark and the
    // check label; the hidden record, the hotspot and the off-page text draw nothing.
    ASSERT_EQ(6u, shown.size());
    EXPECT_EQ("Total", shown[0]);
    EXPECT_EQ("i", shown[2]);
    EXPECT_EQ("ANN", shown[3]);
    EXPECT_EQ("X", shown[4]); // the mark, then the label beside it
    EXPECT_EQ("Check", shown[5]);

    const auto texts = dc.texts();
    // The leader: bold dots, right-aligned to 90 twips before its end.
    EXPECT_EQ(700, texts[1].font.weight);
    // The dots end at 4320 less 90, that is 4230 twips.
    EXPECT_EQ(4320 - 90, texts[1].x + dc.textExtent(texts[1].text).cx);
    EXPECT_EQ(0u, texts[1].text.find(" ."));
    // Face 2 swaps the letter and grows it by 2 points; the entry box takes that font.
    EXPECT_EQ("NelcoSymbols", texts[2].font.faceName);
    EXPECT_EQ(-240, texts[2].font.height);
    EXPECT_EQ(400, texts[2].font.weight);
    // The entry box after the symbol takes the symbol's font, because boxes keep the last text
    // record's font.
    EXPECT_EQ(texts[2].font, texts[3].font);
    EXPECT_EQ(1440, texts[3].x);
    EXPECT_EQ(-1200, texts[3].y);
    EXPECT_EQ(FIELD_COLOR_INPUT, texts[3].colour);
    EXPECT_EQ(FIELD_COLOR_INPUT, texts[4].colour);

    bool sawLine = false, sawEllipse = false, sawCheckSquare = false;
    for (const auto& r : dc.records()) {
        // A line may be recorded as a point list or as one segment from its start, so either form
        // counts.
        if (r.kind == pf::RecordingDc::Line && r.points.size() >= 1)
            sawLine = true;
        if (r.kind == pf::RecordingDc::Line && r.x == 720 && r.y == -1500)
            sawLine = true;
        if (r.kind == pf::RecordingDc::Ellipse && r.colour == pf::RGB(255, 255, 0))
            sawEllipse = true;
        if (r.kind == pf::RecordingDc::Rectangle)
            sawCheckSquare = true;
    }
    EXPECT_TRUE(sawLine);
    EXPECT_TRUE(sawEllipse);
    EXPECT_TRUE(sawCheckSquare);
}

TEST_F(FormViewTest, DetailsLayoutIsDrawnOnWhiteAndFormsOnCream) {
    start({{"USF1040", {header(), entry("FNAME", 1, -720, 720)}}});
    CFormPageWnd& p = open("USF1040");
    // The page's colour comes from the header record's bgColor.
    EXPECT_EQ(pf::RGB(239, 231, 214), p.backgroundColour());
    // backgroundFor gives white for the details layout name in either case.
    EXPECT_EQ(pf::RGB(255, 255, 255), CFormPageWnd::backgroundFor("FDETAILS"));
    EXPECT_EQ(pf::RGB(255, 255, 255), CFormPageWnd::backgroundFor("fdetails"));
    const QImage shot = p.viewport()->grab().toImage();
    // A pixel near the bottom-right corner, clear of every box, shows the cream background.
    EXPECT_EQ(QColor(239, 231, 214), shot.pixelColor(shot.width() - 2, shot.height() - 2));
}

TEST_F(FormViewTest, ScrollStepsWheelAndRange) {
    // The page is 28800 twips tall, and its second box at -27000 is far below the first screen.
    start({{"USF1040",
            {header(-28800, 12240), entry("FNAME", 1, -720, 720), entry("L21", 2, -27000, 720)}}});
    CFormPageWnd& p = open("USF1040");
    QScrollBar* bar = p.verticalScrollBar();
    // 28800 twips is 1920 pixels, so the range is that less the viewport height; 12240 twips is
    // 816 pixels across, clamped at 0 when the viewport is wider.
    EXPECT_EQ(28800 / 15 - p.viewport()->height(), bar->maximum());
    EXPECT_EQ(std::max(0, 12240 / 15 - p.viewport()->width()), p.horizontalScrollBar()->maximum());
    p.ScrollVertical(CFormPageWnd::Scroll::LineDown);
    // A line step is 50 pixels.
    EXPECT_EQ(50, bar->value());
    p.ScrollVertical(CFormPageWnd::Scroll::LineUp);
    EXPECT_EQ(0, bar->value());
    p.WheelStep(true); // at the top already
    EXPECT_EQ(0, bar->value());
    p.WheelStep(false);
    EXPECT_EQ(50, bar->value());
    bar->setValue(bar->maximum() - 20);
    // A wheel step that would pass the end is dropped, not clamped.
    p.WheelStep(false); // closer than a step to the end
    EXPECT_EQ(bar->maximum() - 20, bar->value());
    // A page step past the end clamps to the maximum.
    p.ScrollVertical(CFormPageWnd::Scroll::PageDown);
    EXPECT_EQ(bar->maximum(), bar->value());
    // Focusing a box below the client area brings it up to 5 pixels above the bottom.
    bar->setValue(0);
    key(Qt::Key_Tab);
    EXPECT_EQ(2, p.currentControl());
    EXPECT_EQ(p.viewport()->height() - 5, p.editor()->geometry().bottom() + 1);
    // Going back up, the box's top lands 15 pixels below the client top (it starts 81
    // pixels down the page, past the first 50).
    key(Qt::Key_Tab, Qt::ShiftModifier);
    // 81 less 15 gives a bar value of 66.
    EXPECT_EQ((500 + 720) / 15 - 15, bar->value());
}

// ---- copies and closing -------------------------------------------------------------------

class FormCopiesTest : public FormViewTest {
protected:
    // Three forms get layouts, then two W-2 copies are added as first and second, so copy
    // navigation has both ends to test.
    void SetUp() override {
        start({{"USF1040", {header(), entry("FNAME", 1, -720, 720), entry("L7", 2, -1200, 720)}},
               {"USDW2", {header(), entry("EIN", 1, -720, 720)}},
               {"USDW2C", {header(), entry("EIN", 1, -720, 720)}}});
        w2 = form("USDW2");
        first = fm->AddFormCopy(w2, 1, 0);
        second = fm->AddFormCopy(w2, 1, 0);
        ASSERT_NE(nullptr, second);
    }

    // Each call builds a new view, which destroys the previous one, and opens it at field 0 of the
    // copy's form and copy number; openForm records each request and reports success without
    // opening anything.
    qv::CFormsView& view(CFormCopy* copy) {
        m_view = std::make_unique<qv::CFormsView>(modules);
        m_view->resize(800, 600);
        m_view->show();
        m_view->openForm = [this](const qv::FieldRef& ref, int flags) {
            opened.push_back({ref, flags});
            return true;
        };
        qv::FieldRef ref{1, std::uint16_t(copy->GetFormIndex()),
                         std::uint16_t(copy->GetCopyNumber()), 0};
        m_view->setFieldRef(ref);
        m_view->InitialUpdate();
        QApplication::processEvents();
        return *m_view;
    }

    // The view is destroyed before the base teardown runs.
    void TearDown() override {
        m_view.reset();
        FormViewTest::TearDown();
    }

    int w2 = 0;
    CFormCopy* first = nullptr;
    CFormCopy* second = nullptr;
    // Each request passed to openForm, with its flags.
    std::vector<std::pair<qv::FieldRef, int>> opened;
    std::unique_ptr<qv::CFormsView> m_view;
};

TEST_F(FormCopiesTest, PreviousOnTheFirstAndNextOnTheLastDoNothing) {
    qv::CFormsView& v = view(first);
    // On the first copy, Previous is disabled and running it sends no request.
    EXPECT_FALSE(v.IsCommandEnabled(qv::formcmd::IdPreviousCopy));
    EXPECT_FALSE(v.RunCommand(qv::formcmd::IdPreviousCopy));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(v.RunCommand(qv::formcmd::IdNextCopy));
    ASSERT_EQ(1u, opened.size());
    // Next asks for the second copy, at field 0.
    EXPECT_EQ(second->GetCopyNumber(), opened[0].first.copy);
    EXPECT_EQ(0, opened[0].first.field);

    opened.clear();
    // This view replaces the one on first.
    qv::CFormsView& last = view(second);
    EXPECT_FALSE(last.HasNextCopy());
    EXPECT_FALSE(last.NextCopy());
    EXPECT_TRUE(last.PreviousCopy());
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(first->GetCopyNumber(), opened[0].first.copy);
}

TEST_F(FormCopiesTest, NewCopyAsksForARootOrASiblingCopy) {
    qv::CFormsView& v = view(first);
    EXPECT_TRUE(v.IsCommandEnabled(qv::formcmd::IdNewCopy));
    EXPECT_TRUE(v.RunCommand(qv::formcmd::IdNewCopy));
    ASSERT_EQ(1u, opened.size());
    // A new copy is asked for as copy number 0, with the OF_ROOT flag.
    EXPECT_EQ(0, opened[0].first.copy);
    EXPECT_EQ(qv::OF_ROOT, opened[0].second);

    // A continuation sheet is made from its W-2: its new copy is a sibling under that W-2.
    CFormCopy* sheet = fm->AddFormCopy(form("USDW2C"), 1, 0);
    ASSERT_NE(nullptr, sheet);
    // Once first is the sheet's parent, the sheet sits under that W-2, where it has no previous or
    // next copy.
    sheet->SetParentCopy(first, 1);
    opened.clear();
    qv::CFormsView& c = view(sheet);
    EXPECT_FALSE(c.HasPreviousCopy());
    EXPECT_FALSE(c.HasNextCopy());
    EXPECT_TRUE(c.NewCopy());
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(qv::OF_SIBLING, opened[0].second);
}

TEST_F(FormCopiesTest, ClosingAnEmptyCopyDeletesItWithItsDetails) {
    // The details key pads the copy number to three digits, so copy 2 gives
    // DL_FEDERAL_USDW2_002_WAGES_000.
    const std::string details =
        "DL_FEDERAL_USDW2_" + std::string(3 - std::to_string(second->GetCopyNumber()).size(), '0') +
        std::to_string(second->GetCopyNumber()) + "_WAGES_000";
    returnFile.Put(details, "x", 1);
    const int number = second->GetCopyNumber();
    CFormPageWnd& p = open("USDW2", number);
    ASSERT_TRUE(p.isLoaded());
    // UM_CLOSE_PAGE on an empty copy deletes both the copy and the details stored for it, which
    // leaves one W-2.
    pf::sendMessage(&p, pf::UM_CLOSE_PAGE);
    EXPECT_TRUE(p.isClosed());
    EXPECT_EQ(nullptr, fm->FindFormCopy(w2, number));
    EXPECT_EQ(0, returnFile.Exists(details));
    EXPECT_EQ(1, fm->GetCopyCount(w2));

    // A copy holding entries stays, without its open mark; so does the required Form 1040.
    first->SetCopyFlag(CF_HASENTRIES, 1);
    CFormPageWnd& q = open("USDW2", first->GetCopyNumber());
    pf::sendMessage(&q, pf::UM_CLOSE_PAGE);
    EXPECT_EQ(first, fm->FindFormCopy(w2, first->GetCopyNumber()));
    EXPECT_EQ(0, first->TestFlag(CF_OPEN));
    CFormPageWnd& f = open("USF1040");
    pf::sendMessage(&f, pf::UM_CLOSE_PAGE);
    EXPECT_NE(nullptr, fm->FindFormCopy(form("USF1040"), 1));
}

// Edit > Override field takes the editor's path: the e-file question first.
TEST_F(FormCopiesTest, OverrideFromTheMenuAsksTheEfileQuestion) {
    qv::CFormsView& v = view(fm->GetFormCopy(form("USF1040"), 1));
    // The fixture's helpers act on page, so it points at the view's page here and is cleared
    // before TearDown destroys the view.
    page = v.page();
    // Control 2 holds L7.
    clickAt(2);
    CField* total = field(page->copy(), "L7");
    ASSERT_EQ(total, page->currentField());
    using namespace qv::formcmd;
    ASSERT_TRUE(v.IsCommandEnabled(IdOverrideField));
    // Answering No leaves the field not overridden; answering Yes overrides it and keeps the focus
    // on control 2.
    qvtest::expectBox(CFieldActions::kEfileQuestion, pf::IDNO);
    EXPECT_TRUE(v.RunCommand(IdOverrideField));
    EXPECT_FALSE(total->TestFlag(FF_OVERRIDDEN));
    qvtest::expectBox(CFieldActions::kEfileQuestion, pf::IDYES);
    EXPECT_TRUE(v.RunCommand(IdOverrideField));
    EXPECT_TRUE(total->TestFlag(FF_OVERRIDDEN));
    EXPECT_EQ(2, page->currentControl());
    page = nullptr;
}

TEST_F(FormCopiesTest, CommandEnablingFollowsTheCurrentField) {
    // The view opens on first, with its EIN box current and the editor empty.
    qv::CFormsView& v = view(first);
    using namespace qv::formcmd;
    EXPECT_TRUE(v.IsCommandEnabled(IdAddDetails));
    EXPECT_TRUE(v.IsCommandEnabled(IdPaste));
    EXPECT_FALSE(v.IsCommandEnabled(IdCopy)); // the editor holds no text to select
    EXPECT_FALSE(v.IsCommandEnabled(IdOverrideField));
    EXPECT_FALSE(v.IsCommandEnabled(IdClearOverride));
    EXPECT_FALSE(v.IsCommandEnabled(IdSupportingForm));
    EXPECT_TRUE(v.IsCommandEnabled(IdMarkEstimate));
    // Mark estimate toggles a checked state on the current field.
    EXPECT_TRUE(v.RunCommand(IdMarkEstimate));
    EXPECT_TRUE(v.IsCommandChecked(IdMarkEstimate));
    // Once the editor holds selected text, Copy is enabled.
    v.page()->editor()->setText(QStringLiteral("12-3456789"));
    v.page()->editor()->selectAll();
    EXPECT_TRUE(v.IsCommandEnabled(IdCopy));
}

} // namespace
