// Plain page controls: real child windows at their markers, forms, reset, radio groups, Tab
// order, page keys and printing.
#include "htmltestutil.h"
#include "testenv.h"

#include "html/controls/buttonformcontrol.h"
#include "html/controls/checkboxformcontrol.h"
#include "html/controls/comboformcontrol.h"
#include "html/controls/editformcontrol.h"
#include "html/controls/hiddenformcontrol.h"
#include "html/controls/listboxformcontrol.h"
#include "html/controls/radiobuttonformcontrol.h"
#include "html/controls/textareaformcontrol.h"
#include "html/layout/section.h"
#include "html/window/htmlurlwnd.h"
#include "html/window/htmlwindow.h"
#include "platform/recordingdc.h"
#include "platform/screenfont.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Test window that holds one HtmlWindow filling its 500x400 area. As a pf::MsgTarget it also
// records each message it receives.
class Host final : public QWidget, public pf::MsgTarget {
public:
    Host() {
        resize(500, 400);
        page = new HtmlWindow(this);
        page->setGeometry(0, 0, 500, 400);
    }
    // Keeps each (message, wparam) pair in arrival order and answers 1. The lparam is dropped.
    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM) override {
        messages.emplace_back(msg, wparam);
        return 1;
    }
    // Tests that type, tab or rely on SETFOCUS need this window active before loading the page. A
    // failed ASSERT inside this void helper ends only the helper, not the calling test.
    void showActive() {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }
    // Returns the n-th control of the document in document order, cast to T. The cast gives null
    // when the factory built another kind, so ASSERT_TRUE on the result checks the kind.
    template <class T>
    T* control(int n) const {
        return dynamic_cast<T*>(page->document().controls().at(std::size_t(n)));
    }
    HtmlWindow* page;
    std::vector<std::pair<unsigned, pf::WPARAM>> messages;
};

// Twelve controls in document order: 0 text "n", 1 password, 2 combo with Two selected, 3 multiple
// list of size 3 with A and C selected, 4 hidden, 5 textarea whose lines are split at \r, 6
// checkbox, 7 and 8 radios "r", 9 reset, 10 submit "Go", 11 plain text.
const char* kForm = "<p>Name <input name=n value=\"Ann\" size=10> pass <input type=PASSWORD>"
                    "<p>Pick <select name=s><option>One<option selected>Two<option>Three</select>"
                    " many <select multiple size=3><option selected>A<option>B<option selected>C"
                    "</select><input type=hidden name=h value=1>"
                    "<p><textarea rows=2 cols=12>first\rsecond</textarea>"
                    "<p><input type=checkbox name=c checked> <input type=radio name=r checked>"
                    "<input type=radio name=r> <input type=reset> <input type=submit value=Go>"
                    "<input name=plain>";

} // namespace

// Every control window draws in the control font its size was measured in, so a list of
// SIZE rows shows them all without a scroll bar.
TEST(PageControls, WindowsUseTheControlFontTheirSizeWasMeasuredIn) {
    Host host;
    host.showActive();
    ASSERT_TRUE(host.page->LoadText(kForm));
    // The expected font is the control font turned into a screen font. Each window must match its
    // family and pixel size.
    const QFont font = pf::screenFont(CFormControl::controlFont());
    int windows = 0;
    for (CFormControl* c : host.page->document().controls()) {
        if (!c->window())
            continue;
        ++windows;
        EXPECT_EQ(c->window()->font().family(), font.family()) << c->type();
        EXPECT_EQ(c->window()->font().pixelSize(), font.pixelSize()) << c->type();
    }
    // Twelve controls less the hidden one, which has no window.
    EXPECT_EQ(windows, 11);
    auto* list = static_cast<QListWidget*>(host.control<CListBoxFormControl>(3)->window());
    ASSERT_EQ(list->count(), 3);
    QApplication::processEvents();
    // A scroll maximum of 0 means the three rows of SIZE=3 fit the height measured for them.
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(list->visualItemRect(list->item(2)).bottom(), list->viewport()->height());
}

TEST(PageControls, FactoryMakesTheKindOfEachTagAndPlacesItsWindowAtItsMarker) {
    Host host;
    host.showActive();
    ASSERT_TRUE(host.page->LoadText(kForm));
    const auto& all = host.page->document().controls();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_TRUE(host.control<CEditFormControl>(0));
    ASSERT_TRUE(host.control<CEditFormControl>(1));
    EXPECT_TRUE(host.control<CEditFormControl>(1)->password());
    EXPECT_EQ(static_cast<QLineEdit*>(all[1]->window())->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(host.control<CComboFormControl>(2));
    // current() is a zero-based index, so "selected" on the second option gives 1.
    EXPECT_EQ(host.control<CComboFormControl>(2)->current(), 1);
    ASSERT_TRUE(host.control<CListBoxFormControl>(3));
    EXPECT_EQ(host.control<CListBoxFormControl>(3)->selection(), (std::vector<int>{0, 2}));
    ASSERT_TRUE(host.control<CHiddenFormControl>(4));
    // Hidden inputs are the only kind here without a child window.
    EXPECT_EQ(all[4]->window(), nullptr);
    ASSERT_TRUE(host.control<CTextAreaFormControl>(5));
    EXPECT_EQ(host.control<CTextAreaFormControl>(5)->currentLines(),
              (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(host.control<CCheckBoxFormControl>(6));
    // A checkbox without a VALUE attribute reports "On".
    EXPECT_EQ(all[6]->value(), "On");
    EXPECT_TRUE(host.control<CRadioButtonFormControl>(7));
    EXPECT_TRUE(host.control<CButtonFormControl>(9));
    // A reset button without VALUE is labelled "Reset", while the submit button shows its VALUE.
    EXPECT_EQ(static_cast<QPushButton*>(all[9]->window())->text(), "Reset");
    EXPECT_EQ(static_cast<QPushButton*>(all[10]->window())->text(), "Go");
    EXPECT_TRUE(host.control<CEditFormControl>(11));

    // Each window stands where the layout put the control's marker, also after scrolling.
    int placed = 0;
    for (const CSection* s : qvtest::sections(host.page->document().body())) {
        for (const CSection::Object& o : s->objects()) {
            if (!o.control)
                continue;
            ASSERT_NE(o.control->window(), nullptr);
            // The window sits at the layout marker's box, shifted 8 pixels right and 4 down.
            EXPECT_EQ(o.control->window()->geometry(), QRect(o.x + 8, o.y + 4, o.w, o.h));
            EXPECT_TRUE(o.control->window()->isVisible());
            ++placed;
        }
    }
    // Eleven markers, one for every control that has a window.
    EXPECT_EQ(placed, 11);
    QWidget* text = all[5]->window();
    const QPoint before = text->pos();
    // Shrinking the page makes the filler-free form scroll. After a 30-pixel scroll the textarea's
    // window must sit 30 pixels above the control's own y, so windows follow the content.
    host.page->resize(200, 120);
    QApplication::processEvents();
    host.page->verticalScrollBar()->setValue(30);
    EXPECT_EQ(text->pos().y(), all[5]->y() - 30);
    EXPECT_NE(text->pos(), before);
}

// a and b share name "r" in the first form, other has another name, and second reuses "r" in the
// second form. Only a may lose its check when b is clicked, so exclusion needs both the same name
// and the same form.
TEST(PageControls, RadioButtonsOfOneNameExcludeEachOtherWithinTheirForm) {
    Host host;
    host.showActive();
    ASSERT_TRUE(host.page->LoadText("<form><input type=radio name=r checked>"
                                    "<input type=radio name=r><input type=radio name=other checked>"
                                    "</form><form><input type=radio name=r checked></form>"));
    auto* a = host.control<CRadioButtonFormControl>(0);
    auto* b = host.control<CRadioButtonFormControl>(1);
    auto* other = host.control<CRadioButtonFormControl>(2);
    auto* second = host.control<CRadioButtonFormControl>(3);
    ASSERT_TRUE(a && b && other && second);
    QTest::mouseClick(b->window(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(a->checked());
    EXPECT_TRUE(b->checked());
    EXPECT_TRUE(other->checked());
    EXPECT_TRUE(second->checked());
    QTest::mouseClick(a->window(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(a->checked());
    EXPECT_FALSE(b->checked());
}

// The first form wraps kForm (controls 0 to 11) and the second holds "keep" at index 12. Every
// control of the first form is changed, then reset must restore all of them and leave the second
// form's typed text alone.
TEST(PageControls, ResetRestoresTheInitialValuesOfItsFormOnly) {
    Host host;
    host.showActive();
    ASSERT_TRUE(host.page->LoadText(std::string("<form>") + kForm + "</form><form>" +
                                    "<input value=keep></form>"));
    auto* name = host.control<CEditFormControl>(0);
    auto* pick = host.control<CComboFormControl>(2);
    auto* many = host.control<CListBoxFormControl>(3);
    auto* area = host.control<CTextAreaFormControl>(5);
    auto* check = host.control<CCheckBoxFormControl>(6);
    auto* r1 = host.control<CRadioButtonFormControl>(7);
    auto* r2 = host.control<CRadioButtonFormControl>(8);
    auto* keep = host.control<CEditFormControl>(12);
    ASSERT_TRUE(name && pick && many && area && check && r1 && r2 && keep);

    name->window()->setFocus();
    // The typed text lands after the initial value: "Ann" plus "ette".
    QTest::keyClicks(name->window(), "ette");
    EXPECT_EQ(name->text(), "Annette");
    // keyClicks sends straight to the window, so "keep" changes without taking the focus.
    QTest::keyClicks(keep->window(), "!");
    QTest::mouseClick(check->window(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(r2->window(), Qt::LeftButton, {}, QPoint(5, 5));
    static_cast<QComboBox*>(pick->window())->setCurrentIndex(2);
    static_cast<QListWidget*>(many->window())->clearSelection();
    QTest::keyClicks(area->window(), "x");
    EXPECT_FALSE(check->checked());
    EXPECT_FALSE(r1->checked());

    // With no position given, the click lands on the reset button's centre.
    QTest::mouseClick(host.control<CButtonFormControl>(9)->window(), Qt::LeftButton);
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_TRUE(check->checked());
    EXPECT_TRUE(r1->checked());
    EXPECT_FALSE(r2->checked());
    EXPECT_EQ(pick->current(), 1);
    EXPECT_EQ(many->selection(), (std::vector<int>{0, 2}));
    EXPECT_EQ(area->currentLines(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(keep->text(), "keep!");
    // Submit changes nothing.
    QTest::mouseClick(host.control<CButtonFormControl>(10)->window(), Qt::LeftButton);
    EXPECT_EQ(keep->text(), "keep!");
}

// Six controls: a, checkbox, select, hidden, disabled, last. Tab must skip the hidden and the
// disabled ones and put the two links among the controls at their place in the page.
TEST(PageControls, TabMovesThroughControlsAndLinksInPageOrderAndPageKeysScroll) {
    Host host;
    host.showActive();
    std::string page = "<p><input name=a> <a href=x.htm>link</a> <input type=checkbox>"
                       "<select><option>1</select><input type=hidden><input disabled>"
                       "<input name=last setfocus><a href=y.htm>end</a>";
    // Forty filler paragraphs make the page taller than the 150-pixel height set below, so it can
    // scroll.
    for (int i = 0; i < 40; ++i)
        page += "<p>filler line " + std::to_string(i);
    ASSERT_TRUE(host.page->LoadText(page));
    const auto& all = host.page->document().controls();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_FALSE(all[4]->window()->isEnabled());
    // SETFOCUS gave the page its first focus.
    EXPECT_EQ(QApplication::focusWidget(), all[5]->window());
    const auto& links = host.page->linkWindows();
    ASSERT_EQ(links.size(), 2u);

    all[0]->window()->setFocus();
    std::vector<QWidget*> order{QApplication::focusWidget()};
    // Five Tabs from a give a, link x, checkbox, select, last, link y.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> pageOrder{all[0]->window(), links[0],         all[1]->window(),
                                          all[2]->window(), all[5]->window(), links[1]};
    EXPECT_EQ(order, pageOrder);
    // Four Backtabs from link y step through last, select and checkbox back to link x.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), links[0]);

    // Page Down in a text box scrolls the page rather than moving the caret.
    all[0]->window()->setFocus();
    host.page->resize(300, 150);
    QApplication::processEvents();
    ASSERT_GT(host.page->verticalScrollBar()->maximum(), 0);
    // The key goes to the line edit, yet the page's scroll bar must move. Home then brings it back
    // to 0.
    QTest::keyClick(all[0]->window(), Qt::Key_PageDown);
    EXPECT_GT(host.page->verticalScrollBar()->value(), 0);
    QTest::keyClick(all[0]->window(), Qt::Key_Home);
    EXPECT_EQ(host.page->verticalScrollBar()->value(), 0);
}

// The host is never shown here, and the page prints straight into a recording device.
TEST(PageControls, PrintDrawsEachControlWithItsState) {
    Host host;
    ASSERT_TRUE(host.page->LoadText("<p><input value=typed> <input type=password value=abc>"
                                    " <input type=checkbox checked> <input type=checkbox>"
                                    " <input type=radio checked> <input type=submit value=Send>"
                                    "<select size=2><option>Alpha<option>Beta<option>Gamma"
                                    "</select>"));
    pf::RecordingDc dc;
    pf::Dc::DeviceInfo letter;
    // 96 dots per inch times 8 gives 768 wide, and 96 times 10.5 gives 1008 high.
    letter.width = 96 * 8;
    letter.height = 96 * 105 / 10;
    dc.setDeviceInfo(letter);
    // Prints page 1 through 1 and expects 1 back.
    ASSERT_EQ(host.page->PrintPage(dc, 1, 1, nullptr), 1);
    std::vector<std::string> texts;
    for (const auto& t : dc.texts())
        texts.push_back(t.text);
    auto has = [&](const std::string& s) {
        return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    EXPECT_TRUE(has("typed"));
    // The password prints as one asterisk per character: "abc" becomes "***".
    EXPECT_TRUE(has("***"));
    EXPECT_FALSE(has("abc"));
    EXPECT_TRUE(has("Send"));
    EXPECT_TRUE(has("Alpha") && has("Beta"));
    EXPECT_FALSE(has("Gamma")); // only the visible rows
    // Every Line record counts as a tick stroke. A 14-wide rectangle counts as a checkbox frame, a
    // 14-wide ellipse as a radio circle, and any other ellipse as the radio's dot. Two checkboxes
    // give two frames, the one checked box gives two strokes, and the checked radio gives one
    // circle and one dot.
    int ticks = 0, boxes14 = 0, dots = 0, circles = 0;
    for (const auto& r : dc.records()) {
        if (r.kind == pf::RecordingDc::Line)
            ++ticks;
        if (r.kind == pf::RecordingDc::Rectangle && r.rect.right - r.rect.left == 14)
            ++boxes14;
        if (r.kind == pf::RecordingDc::Ellipse)
            ++(r.rect.right - r.rect.left == 14 ? circles : dots);
    }
    EXPECT_EQ(boxes14, 2);
    EXPECT_EQ(ticks, 2); // two strokes for the one checked box
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(dots, 1);
}
