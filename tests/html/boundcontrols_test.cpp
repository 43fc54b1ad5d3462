// Controls bound to the fields of a return of the reference modules, on a page hosted by a
// small stand-in for the interview view.
#include "pagereturn.h"
#include "testenv.h"

#include "app/frame/taxapp.h"
#include "core/question.h"
#include "fields/fieldedit.h"
#include "fields/messageballoon.h"
#include "html/bound/boundformcontrol.h"
#include "html/bound/copylistbox.h"
#include "html/bound/radiobuttonshelf.h"
#include "html/bound/taxbuttonformcontrol.h"
#include "html/bound/taxcheckboxformcontrol.h"
#include "html/bound/taxcomboboxformcontrol.h"
#include "html/bound/taxcopylistformcontrol.h"
#include "html/bound/taxedit.h"
#include "html/bound/taxeditformcontrol.h"
#include "html/bound/taxradiobutton.h"
#include "html/bound/taxradiobuttonformcontrol.h"
#include "html/controls/dibbutton.h"
#include "html/window/htmlwindow.h"
#include "platform/messagebox.h"
#include "platform/recordingdc.h"
#include "platform/screenfont.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// Stands in for the interview view: notes what the page tells it.
class PageHost final : public QWidget, public pf::MsgTarget {
public:
    // The page fills the 600 by 500 host. Its modified marker bumps a counter, which tests compare
    // before and after an action.
    PageHost() {
        resize(600, 500);
        page = new HtmlWindow(this);
        page->setGeometry(0, 0, 600, 500);
        page->setInterviewHost(true);
        page->setModifiedMarker([this] { ++modified; });
    }
    // Records the messages the tests inspect and returns 1 for them. Any other message returns 0,
    // as unhandled. For a page command, wparam and lparam are C strings joined as "name|script",
    // e.g. "Continue|IV_USStep2_Start"; an empty script gives "DELETEFORM|".
    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override {
        switch (msg) {
        case pf::UM_PAGE_COMMAND:
            commands.push_back(std::string(reinterpret_cast<const char*>(wparam)) + "|" +
                               reinterpret_cast<const char*>(lparam));
            return 1;
        // Besides copying the question, adds "question" to the command list. This lets a test
        // check that the question arrives before the button's command.
        case qv::UM_SHOW_QUESTION:
            questions.push_back(*reinterpret_cast<const Question*>(lparam));
            commands.push_back("question");
            return 1;
        case pf::UM_VALUE_STORED:
            ++stored;
            return 1;
        case pf::UM_MIRROR_TEXT: {
            const auto* m = reinterpret_cast<const qv::PageMirrorText*>(lparam);
            // A text mirror is recorded as is; a choice mirror is recorded as "#" plus its number,
            // e.g. "#3" for the third filing status or "#-1" for a check click.
            mirrored.push_back(m->text ? *m->text : "#" + std::to_string(m->choice));
            return 1;
        }
        case pf::UM_GOTO_FIELD:
            gotoFields.push_back(int(wparam));
            return 1;
        default:
            return 0;
        }
    }
    // Key and focus events in the tests need an active window. The assertion stops the fixture if
    // the window is never activated.
    void showActive() {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }
    // Continue: the view asks the page to commit the field being typed.
    int commit() { return int(pf::sendMessage(page, pf::UM_COMMIT_FIELD, 0, 0)); }
    template <class T>
    T* control(int n) const {
        return dynamic_cast<T*>(page->document().controls().at(std::size_t(n)));
    }
    HtmlWindow* page;
    int modified = 0;
    int stored = 0;
    std::vector<std::string> commands;
    std::vector<Question> questions;
    std::vector<std::string> mirrored;
    std::vector<int> gotoFields;
};

class BoundControls : public PageReturnTest {
protected:
    // The base fixture builds the return first. The host is shown and active before any page
    // loads.
    void SetUp() override {
        PageReturnTest::SetUp();
        host = std::make_unique<PageHost>();
        host->showActive();
    }
    // Destroys the host, and with it the page and its controls, before the base fixture's teardown
    // runs.
    void TearDown() override {
        host.reset();
        PageReturnTest::TearDown();
    }
    // Binds the page to the return, with current as the page's own copy (null for a page without
    // one), and then loads the text. Each load replaces the page's controls.
    void load(const std::string& html, CFormCopy* current = nullptr) {
        host->page->setReturnContext(set.get(), 1, current);
        ASSERT_TRUE(host->page->LoadText(html));
    }
    std::unique_ptr<PageHost> host;
};

} // namespace

TEST_F(BoundControls, EditShowsTheFieldStoresWhatIsTypedAndRefreshesThePage) {
    // Money is kept in cents: 12345 shows as "123.45".
    enterMoney(field("USF1040", 1, "L21"), 12345);
    load("<p>Other income <input field=USF1040.L21> total <input field=USF1040.L22>"
         " name <input field=USF1040.FNAME size=12><input type=hidden field=USF1040.LNAME>");
    auto* other = host->control<CTaxEditFormControl>(0);
    auto* total = host->control<CTaxEditFormControl>(1);
    auto* name = host->control<CTaxEditFormControl>(2);
    ASSERT_TRUE(other && total && name);
    // A hidden input bound to a field is a visible edit of it.
    ASSERT_TRUE(host->control<CTaxEditFormControl>(3));
    EXPECT_TRUE(host->page->document().controls()[3]->window()->isVisible());
    EXPECT_EQ(other->text(), "123.45");
    // A money edit gets a mask of eleven '#' characters; the name field gets none.
    EXPECT_EQ(other->edit()->Mask(), "###########");
    EXPECT_EQ(name->edit()->Mask(), "");
    const std::string totalBefore = total->text();

    // Focus selects the whole value, so the typed "12" replaces "123.45" rather than appending to
    // it.
    other->window()->setFocus();
    EXPECT_EQ(other->edit()->selectedText(), QStringLiteral("123.45"));
    QTest::keyClicks(other->window(), "12");
    EXPECT_EQ(other->text(), "12");
    EXPECT_EQ(host->mirrored.back(), "12");
    EXPECT_EQ(field("USF1040", 1, "L21")->GetMoney(), 12345); // nothing stored while typing
    // Commit stores 12 dollars as 1200 cents, marks the field entered, sends one stored message
    // and reformats the edit to "12.00".
    EXPECT_EQ(host->commit(), 1);
    EXPECT_EQ(field("USF1040", 1, "L21")->GetMoney(), 1200);
    EXPECT_TRUE(field("USF1040", 1, "L21")->TestFlag(FF_ENTERED));
    EXPECT_GE(host->modified, 1);
    EXPECT_EQ(host->stored, 1);
    EXPECT_EQ(other->text(), "12.00");
    // The page re-read the recalculated total.
    EXPECT_NE(total->text(), totalBefore);
    EXPECT_EQ(total->text(), total->displayText());

    // Letters never reach a money field; Tab moves on through the page.
    QTest::keyClicks(other->window(), "ab");
    EXPECT_EQ(other->text(), "12.00");
    QTest::keyClick(other->window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), total->window());
    QTest::keyClick(total->window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), name->window());
    QTest::keyClicks(name->window(), "Zed");
    // Leaving the edit stores it.
    QTest::keyClick(name->window(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), total->window());
    char buf[64] = {};
    field("USF1040", 1, "FNAME")->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "Zed");
}

// A value longer than the edit's typing limit (a million dollars and more, a text past the
// 25 characters of a page edit) is shown whole, and storing it again keeps it whole.
TEST_F(BoundControls, LongValuesAreShownAndStoredWhole) {
    // 123456789 cents shows as "1,234,567.89", which is longer than the edit's typing limit.
    enterMoney(field("USF1040", 1, "L21"), 123456789);
    const std::string address = "1234 Long Meadow Lane, Apartment 56B";
    CField* street = field("USW1040SUPP", 1, "ADDRESS");
    ASSERT_NE(nullptr, street);
    street->SetText(address.c_str());
    street->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
    load("<p><input field=USF1040.L21> <input field=USW1040SUPP.ADDRESS>"
         " <input type=text maxlength=4 value=\"longer than four\">");
    auto* money = host->control<CTaxEditFormControl>(0);
    auto* text = host->control<CTaxEditFormControl>(1);
    ASSERT_TRUE(money && text);
    EXPECT_EQ(money->text(), "1,234,567.89");
    EXPECT_EQ(text->text(), address);
    // The third control is unbound and not a tax edit. Its maxlength of 4 still shows the whole
    // value.
    auto* plain = static_cast<QLineEdit*>(host->page->document().controls()[2]->window());
    EXPECT_EQ(plain->text().toStdString(), "longer than four");

    text->window()->setFocus();
    QTest::keyClick(text->window(), Qt::Key_End);
    QTest::keyClicks(text->window(), "X");
    EXPECT_EQ(text->text(), address); // past the limit nothing more is typed
    // Committing the untouched money edit stores the long value unchanged.
    money->window()->setFocus();
    EXPECT_EQ(host->commit(), 1);
    EXPECT_EQ(field("USF1040", 1, "L21")->GetMoney(), 123456789);
    char buf[256] = {};
    street->GetText(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), address);
}

TEST_F(BoundControls, RefusedValuesKeepThePageAndShowTheMessage) {
    CFormCopy* dep = addCopy("USDDEP");
    ASSERT_NE(nullptr, dep);
    load("<p>Months <input field=USDDEP.MONTHS> spouse <input field=USF1040.SPSSN>", dep);
    auto* months = host->control<CTaxEditFormControl>(0);
    auto* ssn = host->control<CTaxEditFormControl>(1);
    ASSERT_TRUE(months && ssn);
    months->window()->setFocus();
    // Thirteen months is refused. Commit returns 0 and the field stays 0. The edit stays pending
    // with a visible, non-empty balloon, and no stored message goes out.
    QTest::keyClicks(months->window(), "13");
    EXPECT_EQ(host->commit(), 0);
    EXPECT_EQ(field(dep, "MONTHS")->GetLong(), 0);
    EXPECT_EQ(host->page->pendingEdit(), months);
    EXPECT_TRUE(host->page->balloon()->isVisible());
    EXPECT_FALSE(host->page->balloon()->Text().empty());
    EXPECT_EQ(host->stored, 0);
    // selectAll makes the 9 replace the refused 13. The accepted value then clears the pending
    // edit and hides the balloon.
    months->edit()->selectAll();
    QTest::keyClicks(months->window(), "9");
    EXPECT_EQ(host->commit(), 1);
    EXPECT_EQ(field(dep, "MONTHS")->GetLong(), 9);
    EXPECT_EQ(host->page->pendingEdit(), nullptr);
    EXPECT_FALSE(host->page->balloon()->isVisible());

    // A short SSN is stored with a word on its form.
    ssn->window()->setFocus();
    QTest::keyClicks(ssn->window(), "123");
    EXPECT_EQ(host->commit(), 1);
    // The short SSN is still stored (commit returns 1 and the field is not empty), but the balloon
    // shows the expected format.
    EXPECT_EQ(host->page->balloon()->Text(), "Please enter a SSN as ###-##-####");
    char buf[64] = {};
    field("USF1040", 1, "SPSSN")->GetText(buf, sizeof buf);
    EXPECT_STRNE(buf, "");
}

TEST_F(BoundControls, ReferencesWithoutACopyBindToThePagesCopy) {
    // Three W-2 copies, with w2[2] as the page's copy. 300000 cents shows as "3,000.00" through
    // the copy-less reference. ",1" binds to w2[0], while ",9" names a copy that does not exist.
    CFormCopy* w2[3] = {addCopy("USDW2"), addCopy("USDW2"), addCopy("USDW2")};
    enterMoney(field(w2[2], "WAGES"), 300000);
    enterMoney(field(w2[0], "WAGES"), 100000);
    load("<input field=USDW2.WAGES><input field=USDW2.WAGES,1><input field=USDW2.NOSUCH>"
         "<input field=USDW2.WAGES,9>",
         w2[2]);
    const auto& all = host->page->document().controls();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->boundField(), field(w2[2], "WAGES"));
    EXPECT_EQ(host->control<CTaxEditFormControl>(0)->text(), "3,000.00");
    EXPECT_EQ(all[1]->boundField(), field(w2[0], "WAGES"));
    // References that fail give plain controls.
    EXPECT_EQ(all[2]->boundField(), nullptr);
    EXPECT_EQ(all[3]->boundField(), nullptr);
    // Focus on a control of the page's copy tells the view which field it is.
    all[0]->window()->setFocus();
    ASSERT_FALSE(host->gotoFields.empty());
    EXPECT_EQ(host->gotoFields.back(), field(w2[2], "WAGES")->GetFieldNumber());
}

// The page answers the field-reference question, takes a text into its edit, hands the
// details command to the program, and heads printed pages with the return's names.
TEST_F(BoundControls, PageMessagesAndTheNamesHeader) {
    CFormCopy* w2 = addCopy("USDW2");
    ASSERT_NE(nullptr, w2);
    load("<input field=USDW2.WAGES><input field=USDW2.FEDWH>", w2);
    auto* wages = host->control<CTaxEditFormControl>(0);
    auto* withheld = host->control<CTaxEditFormControl>(1);
    ASSERT_TRUE(wages && withheld);
    // Unpacks the page's answer to the field-reference message into module 1, form index, copy
    // number and field number.
    auto ref = [&] {
        return CFieldEdit::UnpackFieldRef(pf::sendMessage(host->page, pf::UM_GET_FIELD_REF));
    };
    const auto w2Form = std::uint16_t(w2->GetFormIndex());
    const auto w2Copy = std::uint16_t(w2->GetCopyNumber());
    withheld->window()->setFocus();
    EXPECT_EQ(ref(), (qv::FieldRef{1, w2Form, w2Copy,
                                   std::uint16_t(field(w2, "FEDWH")->GetFieldNumber())}));

    // The text goes into the edit last focused, selected and marked for storing.
    wages->window()->setFocus();
    // Focus moves to the page itself. The set-text message must then find the edit that last had
    // focus and give focus back to it.
    host->page->setFocus();
    const char* text = "250";
    EXPECT_EQ(1, pf::sendMessage(host->page, pf::UM_SET_EDIT_TEXT, pf::WPARAM(text)));
    EXPECT_EQ(QApplication::focusWidget(), wages->window());
    EXPECT_EQ(wages->text(), "250");
    EXPECT_TRUE(wages->edit()->isModified());
    EXPECT_EQ(wages->edit()->selectedText(), QStringLiteral("250"));
    EXPECT_EQ(host->commit(), 1);
    EXPECT_EQ(field(w2, "WAGES")->GetMoney(), 25000);

    // Add Line Item Details from the edit: the program's details of that field.
    std::vector<qv::FieldRef> details;
    {
        // The app lives only in this block, so the replaced details seam is in place only for the
        // command sent inside it.
        qv::CTaxApp app;
        app.seams().showLineItemDetails = [&](CField& f, const qv::FieldRef& r) {
            EXPECT_EQ(&f, field(w2, "WAGES"));
            details.push_back(r);
        };
        wages->edit()->OnCommand(CFieldEdit::IdAddLineItemDetails);
    }
    EXPECT_EQ(details,
              (std::vector<qv::FieldRef>{
                  {1, w2Form, w2Copy, std::uint16_t(field(w2, "WAGES")->GetFieldNumber())}}));

    // A page without a copy answers no reference.
    load("<input field=USF1040.L21>");
    EXPECT_EQ(0, pf::sendMessage(host->page, pf::UM_GET_FIELD_REF));

    enter(field("USF1040", 1, "FNAME"), "Ann");
    enter(field("USF1040", 1, "LNAME"), "Lee");
    enter(field("USF1040", 1, "SSN"), "123-45-6789");
    pf::Profile::app().writeInt("Print", "DateTime", 0);
    host->page->setHeaderKind(HtmlWindow::kTitleAndNames);
    ASSERT_TRUE(host->page->LoadText("<title>Summary</title>body"));
    pf::RecordingDc dc;
    // A letter page at 96 pixels per inch: 8 inches gives 768 pixels wide, and 10.5 inches gives
    // 96*105/10 = 1008 pixels high.
    pf::Dc::DeviceInfo letter;
    letter.width = 96 * 8;
    letter.height = 96 * 105 / 10;
    dc.setDeviceInfo(letter);
    ASSERT_EQ(host->page->PrintPage(dc, 1, 1, nullptr), 1);
    std::vector<std::string> texts;
    // The header joins the title, the first and last names, and the SSN into one drawn text, which
    // the check finds among all texts drawn.
    for (const auto& t : dc.texts())
        texts.push_back(t.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Summary - Ann Lee (SSN: 123-45-6789)"),
              texts.end());
}

TEST_F(BoundControls, CheckFieldsAndChoiceListsStoreOnEveryChange) {
    load("<input field=USF1040.TP65 text=\"65 or older\"> <input field=USF1040.FS>"
         "<input type=check name=plain>");
    auto* over65 = host->control<CTaxRadioButtonFormControl>(0);
    auto* status = host->control<CTaxComboBoxFormControl>(1);
    auto* plain = host->control<CTaxCheckBoxFormControl>(2);
    ASSERT_TRUE(over65 && status && plain);
    EXPECT_FALSE(over65->checked());
    // The click at 4, 4 lands inside the button. The first click sets TP65, marks it entered,
    // mirrors "#-1" and bumps modified to 1; the second clears it and bumps modified to 2.
    QTest::mouseClick(over65->window(), Qt::LeftButton, {}, QPoint(4, 4));
    CField* tp65 = field("USF1040", 1, "TP65");
    EXPECT_TRUE(tp65->IsSet());
    EXPECT_TRUE(tp65->TestFlag(FF_ENTERED));
    EXPECT_TRUE(over65->checked());
    EXPECT_EQ(host->mirrored.back(), "#-1");
    EXPECT_EQ(host->modified, 1);
    // A check field drawn as a radio is a yes/no of its own: a second click (or Space) clears
    // a box ticked by mistake.
    QTest::mouseClick(over65->window(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(tp65->IsSet());
    EXPECT_FALSE(over65->checked());
    EXPECT_EQ(host->modified, 2);
    over65->window()->setFocus();
    QTest::keyClick(over65->window(), Qt::Key_Space);
    EXPECT_TRUE(tp65->IsSet());
    EXPECT_TRUE(over65->checked());

    QComboBox* combo = status->combo();
    // Filing status offers five choices. The item view does not exist until the popup is first
    // opened.
    ASSERT_EQ(combo->count(), 5);
    // Typing completes through the control, not a completer; the drop-down, built when first
    // opened (not with the page), lists every choice.
    EXPECT_EQ(combo->completer(), nullptr);
    EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr);
    combo->showPopup();
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->view()->model()->rowCount(), 5);
    combo->hidePopup();
    combo->setFocus();
    // Typing "he" completes to choice 3 and stores it at once, without a commit, mirroring "#3".
    QTest::keyClicks(combo->lineEdit(), "he");
    CField* fs = field("USF1040", 1, "FS");
    EXPECT_EQ(fs->GetChoice(), 3); // Head of household
    EXPECT_EQ(host->mirrored.back(), "#3");
    EXPECT_EQ(combo->currentText(), "Head of household");
    // Picking an index also stores straight away and marks the field as having a value.
    combo->setCurrentIndex(1);
    EXPECT_EQ(fs->GetChoice(), 1);
    EXPECT_TRUE(fs->TestFlag(FF_HASVALUE));

    QTest::mouseClick(plain->window(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(plain->checked());
    // An unbound check box reports "On" when checked.
    EXPECT_EQ(plain->value(), "On");
}

// A page's radio windows are kept for the pages after it: a kept window serves its new
// control alone, in its first state; one handed back takes no part in the page being built.
TEST_F(BoundControls, RadioWindowsOfAClearedPageServeTheNextPage) {
    // TPBLIND is set before any page, so the later Blind radio must open checked from the field.
    field("USF1040", 1, "TPBLIND")->SetChecked(1);
    load("<input field=USF1040.TP65 text=\"65 or older\">"
         "<input field=USF1040.SP65 text=Spouse disabled>");
    QWidget* first = host->control<CTaxRadioButtonFormControl>(0)->window();
    QWidget* second = host->control<CTaxRadioButtonFormControl>(1)->window();
    ASSERT_TRUE(first && second);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(field("USF1040", 1, "TP65")->IsSet());

    // Cleared while the next page is built: its windows are not taken yet.
    load("<input field=USF1040.TPDEPENDENT text=Dependent>");
    // The first page's windows still wait for deferred deletion, so the new page gets a window of
    // its own.
    QWidget* third = host->control<CTaxRadioButtonFormControl>(0)->window();
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    // As the event loop does when it comes round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // After the deferred deletes, both radios take windows from the kept three. Each is reset:
    // visible, enabled, not hovering and mapped back to its new control. Each shows its own
    // field's state and caption.
    load("<input field=USF1040.TPBLIND text=Blind><input field=USF1040.SPBLIND text=\"Spouse "
         "blind\">");
    auto* blind = host->control<CTaxRadioButtonFormControl>(0);
    auto* spouseBlind = host->control<CTaxRadioButtonFormControl>(1);
    const std::vector<QWidget*> kept = {first, second, third};
    for (auto* control : {blind, spouseBlind}) {
        auto* button = static_cast<CTaxRadioButton*>(control->window());
        EXPECT_NE(std::find(kept.begin(), kept.end(), button), kept.end());
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->hovering());
        EXPECT_EQ(CFormControl::fromWindow(button), control);
    }
    EXPECT_TRUE(blind->checked());
    EXPECT_TRUE(static_cast<QAbstractButton*>(blind->window())->isChecked());
    EXPECT_FALSE(static_cast<QAbstractButton*>(spouseBlind->window())->isChecked());
    EXPECT_EQ(static_cast<QAbstractButton*>(spouseBlind->window())->text(), "Spouse blind");
    // A click sets the new control's field, not the one the window served before.
    QTest::mouseClick(spouseBlind->window(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(field("USF1040", 1, "SPBLIND")->IsSet());
    // TP65 stays set from before, and SP65 stays clear: the reused window's old field is
    // untouched.
    EXPECT_TRUE(field("USF1040", 1, "TP65")->IsSet());
    EXPECT_FALSE(field("USF1040", 1, "SP65")->IsSet());
    // Each window stands once on the page.
    EXPECT_NE(blind->window(), spouseBlind->window());
}

// However many radio windows a page had, only so many are kept.
TEST_F(BoundControls, TheRadioShelfKeepsABoundedNumber) {
    // Eighty radios, then a page with none. Once the deletes run, the shelf holds exactly
    // kMostKept ready windows rather than all eighty.
    std::string html;
    for (int i = 0; i < 80; ++i)
        html += "<input field=USF1040.TP65 text=Box>";
    load(html);
    load("<p>None here.");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host->page->radioShelf().ready(), qv::RadioButtonShelf::kMostKept);
}

TEST_F(BoundControls, PushButtonsSendTheirCommandsAndScripts) {
    CFormCopy* w2 = addCopy("USDW2");
    // form=USDW2 binds the second button to the one W-2 copy. The first button names no form and
    // stays unbound.
    load("<input type=button name=Continue text=Continue script=IV_USStep2_Start>"
         "<input type=button name=Edit text=Edit form=USDW2 script=IV_USStep3_ReviewWages>");
    auto* next = host->control<CTaxButtonFormControl>(0);
    auto* edit = host->control<CTaxButtonFormControl>(1);
    ASSERT_TRUE(next && edit);
    EXPECT_EQ(edit->copy(), w2);
    QTest::mouseClick(next->window(), Qt::LeftButton);
    // Not bound to a copy: no question, only the command.
    EXPECT_EQ(host->commands, (std::vector<std::string>{"Continue|IV_USStep2_Start"}));
    host->commands.clear();
    QTest::mouseClick(edit->window(), Qt::LeftButton);
    // The bound button sends its question first. The question takes its script and name from the
    // button's script, IV_USStep3 and ReviewWages, and its copy context from w2.
    EXPECT_EQ(host->commands,
              (std::vector<std::string>{"question", "Edit|IV_USStep3_ReviewWages"}));
    ASSERT_EQ(host->questions.size(), 1u);
    EXPECT_EQ(host->questions[0].script, "IV_USStep3");
    EXPECT_EQ(host->questions[0].name, "ReviewWages");
    EXPECT_EQ(host->questions[0].copyContext,
              (CopyContext{1, std::uint16_t(form("USDW2")), std::uint16_t(w2->GetCopyNumber())}));
}

// Radio and check captions draw in the control font the layout measured; a push button's
// caption takes the font and colour of the text before it unless COLOR says otherwise.
TEST_F(BoundControls, CaptionFonts) {
    load("<input field=USF1040.TP65 text=\"Married filing separately\">"
         "<input type=check field=USF1040.TPBLIND text=Blind>"
         "<font face=Arial size=4 color=green><b>Go on <input type=button name=a text=Next>"
         "<input type=button name=b text=Back color=red></b></font>"
         "<i>then <input type=button name=c text=Done></i>");
    // The radio and check controls at 0 and 1 must caption in the control font at its pixel size,
    // and be wide enough for their text.
    const QFont control = pf::screenFont(CFormControl::controlFont());
    for (int i : {0, 1}) {
        auto* b =
            dynamic_cast<CDIBButton*>(host->page->document().controls()[std::size_t(i)]->window());
        ASSERT_TRUE(b) << i;
        EXPECT_EQ(b->captionFont().family(), control.family()) << i;
        EXPECT_EQ(b->captionFont().pixelSize(), control.pixelSize()) << i;
        EXPECT_GE(b->width(), QFontMetrics(control).horizontalAdvance(b->text())) << i;
    }
    auto caption = [&](int i) {
        return static_cast<CDIBButton*>(
            host->page->document().controls()[std::size_t(i)]->window());
    };
    pf::LogFont arial;
    // Font size 4 is taken as 14 points. At 96 pixels per inch that is 18 pixels, negative as a
    // character height, and bold from the enclosing b.
    arial.height = -(14 * 96 / 72);
    arial.weight = pf::FW_BOLD;
    arial.faceName = "Arial";
    EXPECT_EQ(caption(2)->captionFont(), pf::screenFont(arial));
    EXPECT_EQ(caption(2)->captionColour(), QColor(0, 128, 0));
    // Back's own COLOR overrides the green. Done sits outside the font and b, inside i, so it is
    // italic, not bold, and black.
    EXPECT_EQ(caption(3)->captionColour(), QColor(255, 0, 0));
    EXPECT_TRUE(caption(4)->captionFont().italic());
    EXPECT_FALSE(caption(4)->captionFont().bold());
    EXPECT_EQ(caption(4)->captionColour(), QColor(0, 0, 0));
}

// Every control kind beside a left float, in a nested list, for people to look at.
TEST_F(BoundControls, EveryControlKindBesideAFloatIsSavedAsAnArtifact) {
    addCopy("USDW2");
    load("<table align=left width=110 border=1><tr><td height=440>Left float</table>"
         "<ul><li>Text <input name=t value=typed size=10>"
         "<ul><li>Password <input type=password value=secret size=8>"
         "<li>Check <input type=checkbox checked> Radio <input type=radio name=r checked>"
         "<input type=radio name=r></ul>"
         "<li>Drop-down <select><option>One<option>Two</select> list "
         "<select size=3><option>Alpha<option>Beta<option>Gamma</select>"
         "<li><textarea rows=2 cols=14>two\nlines</textarea> <input type=submit value=Go> "
         "<input type=reset> <input type=image src=none.bmp width=24 height=24 alt=img>"
         "<li>Amount <input field=USF1040.L21> status <input field=USF1040.FS>"
         "<ul><li><input field=USF1040.TP65 text=\"Married filing separately\"> "
         "<input type=check field=USF1040.TPBLIND text=Blind></ul>"
         "<li><font face=Arial color=navy><b>Then <input type=button name=n text=Next "
         "src=IDB_SLTBTN></b></font> <input type=copylist form=USDW2></ul>");
    // Lets layout and painting finish before the grab, so the saved image shows the placed
    // controls.
    QApplication::processEvents();
    const QImage shot = host->grab().toImage();
    const std::string path = qvtest::artifactDir() + "page_controls_float.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
    // Every control that has a window stands right of the float.
    for (CFormControl* c : host->page->document().controls()) {
        if (c->window() && c->window()->isVisible()) {
            EXPECT_GE(c->window()->x(), 110 + 8 + 35) << c->type();
        }
    }
}

TEST_F(BoundControls, CopyListCreatesReviewsAndDeletesCopies) {
    // Two W-2 copies; only the first has an employer. The list shows the employer or "Untitled
    // Copy", then a "New Copy" entry.
    CFormCopy* a = addCopy("USDW2");
    CFormCopy* b = addCopy("USDW2");
    enter(field(a, "EMPLOYER"), "Acme");
    load("<form><input type=copylist form=USDW2>"
         "<input type=button name=NEWFORM text=New script=IV_USStep3_NewWages>"
         "<input type=button name=REVIEWFORM text=Review script=IV_USStep3_ReviewWages>"
         "<input type=button name=DELETEFORM text=Delete></form>"
         "<form><input type=copylist form=USF1040><input type=button name=deleteform></form>");
    auto* list = host->control<CTaxCopyListFormControl>(0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rootLabel(), "Form W-2 USDW2");
    ASSERT_EQ(list->entries().size(), 3u);
    EXPECT_EQ(list->entries()[0].label, "Form W-2 USDW2 - Acme");
    EXPECT_EQ(list->entries()[1].label, "Form W-2 USDW2 - Untitled Copy");
    EXPECT_EQ(list->entries()[2].label, "New Copy");
    auto* box = static_cast<qv::CopyListBox*>(list->window());
    EXPECT_EQ(box->rowText(0), QStringLiteral("Form W-2 USDW2"));
    EXPECT_TRUE(box->isExpanded());
    EXPECT_EQ(box->childCount(), 3);

    // New asks its question with copy 0, since no copy exists for it yet.
    QTest::mouseClick(host->control<CTaxButtonFormControl>(1)->window(), Qt::LeftButton);
    ASSERT_EQ(host->questions.size(), 1u);
    EXPECT_EQ(host->questions[0].copyContext.copy, 0);
    EXPECT_EQ(host->questions[0].name, "NewWages");
    EXPECT_EQ(host->commands.back(), "NEWFORM|IV_USStep3_NewWages");

    // Review wants a copy item: the root asks nothing.
    box->setCurrentRow(0);
    QTest::mouseClick(host->control<CTaxButtonFormControl>(2)->window(), Qt::LeftButton);
    EXPECT_EQ(host->questions.size(), 1u);
    ASSERT_TRUE(list->selectCopy(b->GetCopyNumber()));
    QTest::mouseClick(host->control<CTaxButtonFormControl>(2)->window(), Qt::LeftButton);
    ASSERT_EQ(host->questions.size(), 2u);
    EXPECT_EQ(host->questions[1].copyContext.copy, b->GetCopyNumber());
    EXPECT_EQ(host->questions[1].script, "IV_USStep3");

    // Delete asks first; No keeps the copy.
    const int bNumber = b->GetCopyNumber();
    ASSERT_TRUE(list->selectCopy(bNumber));
    // expectBox queues the answer to the next message box. No keeps both copies.
    qvtest::expectBox("Do you wish to delete Form W-2 USDW2 - Untitled Copy?", pf::IDNO);
    QTest::mouseClick(host->control<CTaxButtonFormControl>(3)->window(), Qt::LeftButton);
    EXPECT_EQ(fed->GetCopyCount(form("USDW2")), 2);
    ASSERT_TRUE(list->selectCopy(bNumber));
    qvtest::expectBox("Do you wish to delete Form W-2 USDW2 - Untitled Copy?", pf::IDYES);
    const int modifiedBefore = host->modified;
    // The copy's line-item details go with it; another copy's stay.
    char own[64], other[64];
    // Detail keys carry the copy number in three digits; copy 2, for example, gives
    // "DL_FEDERAL_USDW2_002_WAGES".
    std::snprintf(own, sizeof own, "DL_FEDERAL_USDW2_%03d_WAGES", bNumber);
    std::snprintf(other, sizeof other, "DL_FEDERAL_USDW2_%03d_WAGES", a->GetCopyNumber());
    ASSERT_EQ(1, returnFile.Put(own, "x", 1));
    ASSERT_EQ(1, returnFile.Put(other, "x", 1));
    // The page needs the return file to remove the deleted copy's details.
    host->page->setReturnFile(&returnFile);
    QTest::mouseClick(host->control<CTaxButtonFormControl>(3)->window(), Qt::LeftButton);
    EXPECT_EQ(fed->GetCopyCount(form("USDW2")), 1);
    EXPECT_EQ(0, returnFile.Exists(own));
    EXPECT_EQ(1, returnFile.Exists(other));
    EXPECT_GT(host->modified, modifiedBefore);
    ASSERT_EQ(list->entries().size(), 2u);
    EXPECT_EQ(box->childCount(), 2);
    // Delete has no script, so its command ends with a bare "|".
    EXPECT_EQ(host->commands.back(), "DELETEFORM|");

    // A required copy stays.
    auto* returns = host->control<CTaxCopyListFormControl>(4);
    ASSERT_TRUE(returns && returns->selectCopy(copy("USF1040", 1)->GetCopyNumber()));
    qvtest::expectBox("Form 1040 USF1040 - Untitled Copy is a required form and may not be "
                      "deleted.",
                      pf::IDOK);
    QTest::mouseClick(host->control<CTaxButtonFormControl>(5)->window(), Qt::LeftButton);
    EXPECT_EQ(fed->GetCopyCount(form("USF1040")), 1);
}

TEST_F(BoundControls, ChildCopyListStopsOfferingNewCopiesAtTheLimit) {
    CFormCopy* w2 = addCopy("USDW2");
    // Fills the child form to one below its limit. The list then shows limit - 1 copies plus New
    // Copy, so limit entries in all.
    const int child = form("USDW2C");
    const int limit = fed->GetMaxChildCopies(form("USDW2"), child);
    ASSERT_GT(limit, 0);
    for (int i = 0; i < limit - 1; ++i) {
        CFormCopy* c = fed->AddFormCopy(child, 1, 0);
        ASSERT_NE(nullptr, c);
        c->SetParentCopy(w2, 1);
    }
    load("<input type=copylist childform=USDW2C>", w2);
    auto* list = host->control<CTaxCopyListFormControl>(0);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->showsNewCopy());
    EXPECT_EQ(int(list->entries().size()), limit);
    // One more child reaches the limit. After fill, New Copy is gone and the entry count is still
    // limit.
    fed->AddFormCopy(child, 1, 0)->SetParentCopy(w2, 1);
    list->fill();
    EXPECT_FALSE(list->showsNewCopy());
    EXPECT_EQ(int(list->entries().size()), limit);
}

TEST_F(BoundControls, ChangingAnEnteredSsnWarnsOncePerRun) {
    // The first change to an entered SSN shows the warning once. The typed digits are stored
    // formatted as 987-65-4321.
    enter(field("USF1040", 1, "SSN"), "123-45-6789");
    load("<input field=USF1040.SSN>");
    auto* ssn = host->control<CTaxEditFormControl>(0);
    ASSERT_TRUE(ssn);
    EXPECT_EQ(ssn->text(), "123-45-6789");
    ssn->window()->setFocus();
    QTest::keyClicks(ssn->window(), "987654321");
    qvtest::expectBox(
        "The Social Security Number has been altered in the currently-open return.\r\n\r\n"
        "If the Social Security Number was entered incorrectly and this is a correction, you are "
        "following the appropriate course of action.\r\n\r\n"
        "However, if you are attempting to create and file a DIFFERENT tax return by altering "
        "the basic information in this return, this process is NOT recommended. To create and "
        "file a DIFFERENT tax return, you MUST select the 'File' menu at the top of the screen, "
        "then select the 'New Return' menu.",
        pf::IDOK);
    EXPECT_EQ(host->commit(), 1);
    char buf[64] = {};
    field("USF1040", 1, "SSN")->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "987-65-4321");
    // A second change shows no box (an unexpected one fails the test).
    ssn->edit()->selectAll();
    QTest::keyClicks(ssn->window(), "111223333");
    EXPECT_EQ(host->commit(), 1);
    field("USF1040", 1, "SSN")->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "111-22-3333");
}

TEST_F(BoundControls, ArrowKeysStayInARadioGroupAndTabLeavesIt) {
    // Three radios named g form one group of three; SPBLIND, named h, stands alone. Down moves
    // within the group and wraps from the third to the first. Up from the first goes to the third.
    // Tab leaves the group for control 3, then for the name edit.
    load("<input field=USF1040.TP65 name=g><input field=USF1040.TPBLIND name=g>"
         "<input field=USF1040.SP65 name=g><input field=USF1040.SPBLIND name=h>"
         "<input field=USF1040.FNAME>");
    const auto& all = host->page->document().controls();
    ASSERT_EQ(all.size(), 5u);
    auto* first = host->control<CTaxRadioButtonFormControl>(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->group().size(), 3u);
    EXPECT_EQ(host->control<CTaxRadioButtonFormControl>(3)->group().size(), 1u);
    all[0]->window()->setFocus();
    QTest::keyClick(all[0]->window(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), all[1]->window());
    QTest::keyClick(all[1]->window(), Qt::Key_Down);
    QTest::keyClick(all[2]->window(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), all[0]->window()); // wrapped
    QTest::keyClick(all[0]->window(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), all[2]->window());
    QTest::keyClick(all[0]->window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), all[3]->window());
    QTest::keyClick(all[3]->window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), all[4]->window());
}
