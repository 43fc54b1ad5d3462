/*
 * Drives a CFieldEdit, and in one test a CFieldCombo, inside a Page that stands in for the form
 * page. The editor reports moves, entry errors and mirrored text to the page as messages. As its
 * CFieldEditHost, the page answers the editor's questions about module and form names, which view
 * it sits in and supporting forms. Tests type keys with QTest and answer override dialogs through
 * queued callbacks and expected message boxes. They then check the text and caret, the beep count,
 * the balloon, the recorded messages, and the flags and values left on FakeFields or on fields of
 * the loaded federal return.
 */
#include "../modules/moduletestsupport.h"
#include "fakefield.h"
#include "testenv.h"

#include "core/money.h"
#include "fields/fieldactions.h"
#include "fields/fieldcombo.h"
#include "fields/fieldedit.h"
#include "fields/fieldedithost.h"
#include "fields/fieldformat.h"
#include "fields/fieldstore.h"
#include "fields/messageballoon.h"
#include "fields/overridedlg.h"
#include "fields/overridewarningdlg.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/misc.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// A message the page received, with its wparam; lparam is left out, and the defaulted == lets
// whole recorded sequences be compared at once.
struct Sent {
    unsigned msg;
    pf::WPARAM wparam;
    bool operator==(const Sent&) const = default;
};

// The window an editor sits in: records what the editor tells it, shows entry errors in its
// balloon as the form page does, and answers the host questions as a test sets them.
class Page final : public QWidget, public pf::MsgTarget, public CFieldEditHost {
public:
    // The balloon is a member built with the page as its parent; the editor is created after it,
    // at a fixed place that the balloon tests measure against.
    Page() : balloon(this) {
        resize(400, 300);
        edit = new CFieldEdit(this);
        edit->setGeometry(100, 100, 120, 22);
    }

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override {
        // Every message is recorded before any handling, so sentOf also sees entry errors and
        // mirror texts.
        sent.push_back({msg, wparam});
        if (msg == pf::UM_ENTRY_ERROR)
            balloon.ShowEntryError(edit, reinterpret_cast<CField*>(lparam), int(wparam));
        if (msg == pf::UM_MIRROR_TEXT)
            mirrored.push_back(reinterpret_cast<CFieldEdit::MirrorText*>(lparam)->text);
        return 0;
    }

    std::string ModuleName(CField& field) override {
        // An empty override falls back to the host's own answer for the field, which is how a test
        // gets the real module or form name back.
        return moduleName.empty() ? CFieldEditHost::ModuleName(field) : moduleName;
    }
    std::string FormName(CField& field) override {
        return formName.empty() ? CFieldEditHost::FormName(field) : formName;
    }
    void MarkReturnModified() override { ++modifiedMarks; }
    // Every field counts as having a supporting form; opening one only counts the call.
    bool HasSupportingForm(CField&) override { return true; }
    bool OpenSupportingForm(CField&) override {
        ++supportingOpened;
        return true;
    }
    bool InFormPane() override { return formPane; }
    bool InInterviewView() override { return interview; }
    void FieldStatusChanged(CField&) override { ++statusChanges; }

    // Picks out one kind of message, keeping the order in which they arrived.
    std::vector<Sent> sentOf(unsigned msg) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.msg == msg)
                out.push_back(s);
        return out;
    }

    CMessageBalloon balloon;
    CFieldEdit* edit = nullptr;
    std::vector<Sent> sent;
    std::vector<std::string> mirrored;
    std::string moduleName, formName;
    bool formPane = false;
    bool interview = false;
    int modifiedMarks = 0;
    int statusChanges = 0;
    int supportingOpened = 0;
};

class FieldEditTest : public ModuleListTest {
protected:
    void SetUp() override {
        load({});
        fm = modules.federal()->formManager();
        ASSERT_NE(nullptr, fm);
        page.show();
        QApplication::setActiveWindow(&page);
        // The editor needs the focus, because the balloon stays hidden while the focus is
        // elsewhere unless told otherwise.
        page.edit->setFocus();
        // Beeps are counted globally, so each test starts from zero.
        pf::resetBeepCount();
    }

    CField& field(const char* form, const char* name) {
        const int index = fm->FindForm(form);
        CFormCopy* copy = fm->GetFormCopy(index, 1);
        if (!copy)
            copy = fm->AddFormCopy(index, 1, 0);
        CField* f = copy ? copy->GetField(fm->FindField(index, name, 0)) : nullptr;
        EXPECT_NE(nullptr, f) << form << "." << name;
        return *f;
    }

    // Types `keys` into an empty editor on a field of `type`.
    void typeInto(CField& f, const std::string& keys) {
        page.edit->SetUp(&f, 1);
        // SetUp fills the editor from the field's own value, such as "0.00" for money, so it is
        // cleared before the keys.
        page.edit->clear();
        QTest::keyClicks(page.edit, QString::fromLatin1(keys.c_str()));
    }

    std::string text() const { return page.edit->Text(); }

    CFormManager* fm = nullptr;
    Page page;
};

// One typing case; the default error and beep count describe a run in which every key is accepted.
struct KeyCase {
    int type;
    const char* keys;
    const char* text;       // the editor's text afterwards
    int caret;              // the caret afterwards
    const char* error = ""; // the balloon's text after the last refused key
    int beeps = 0;
};

TEST_F(FieldEditTest, MasksAcceptAndRefuseKeyByKey) {
    const char* money = "Please enter a dollar amount between $-99,999,999.99 and $99,999,999.99";
    const char* date = "Please enter a Date as mm/dd/yyyy";
    const char* ssn = "Please enter a SSN as ###-##-####";
    // Refused keys are simply dropped, as when "12.5." keeps "12.5" with one beep. Accepted keys
    // may be rewritten: date "3/" becomes "03/", "123" gets its slash as "12/3", and SSN digits
    // get their dashes.
    const KeyCase cases[] = {
        {FT_MONEY, "12.5", "12.5", 4},
        {FT_MONEY, "12.5.", "12.5", 4, money, 1},
        {FT_MONEY, "-1,", "-1", 2, money, 1},
        {FT_MONEY, "1-2", "12", 2, money, 1},
        {FT_MONEY, "1 2", "1 2", 3},
        {FT_INTEGER, "-12.7", "-12.7", 5},
        {FT_INTEGER, "4x", "4", 1, "Please enter a number between 0 and 999", 1},
        {FT_DECIMAL, "1..5", "1.5", 3, "Please enter a number between 0.000000 and 100.000000", 1},
        {FT_DATE, "3/", "03/", 3},
        {FT_DATE, "3/4/", "03/04/", 6},
        {FT_DATE, "3/4/2002", "03/04/2002", 10},
        {FT_DATE, "13/", "13", 2, "A month must be between 1 and 12.", 1},
        {FT_DATE, "0/", "0", 1, date, 1},
        {FT_DATE, "01/32/", "01/32", 5, "A day must be between 1 and 31.", 1},
        {FT_DATE, "123", "12/3", 4},
        {FT_DATE, "12-5.", "12/05/", 6},
        {FT_DATE, "1x", "1", 1, date, 1},
        {FT_DATE, "Various", "Various", 7},
        {FT_SSN, "123456789", "123-45-6789", 11},
        {FT_SSN, "DIED", "DIED", 4},
        {FT_SSN, "12a", "12", 2, ssn, 1},
        {FT_EIN, "123456789", "12-3456789", 10},
        {FT_PHONE, "5551234567", "(555)123-4567", 13},
        {FT_TEXT, "a.b/-c", "a.b/-c", 6},
    };
    // Each case uses a fresh FakeField with a reset beep count and a hidden balloon, so nothing
    // carries over from the case before.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " keys \"" + c.keys + "\"");
        FakeField f(c.type);
        pf::resetBeepCount();
        page.balloon.Hide();
        typeInto(f, c.keys);
        EXPECT_EQ(c.text, text());
        EXPECT_EQ(c.caret, page.edit->cursorPosition());
        EXPECT_EQ(c.beeps, pf::beepCount());
        // The balloon is visible exactly when the case expects an error text.
        EXPECT_EQ(*c.error != 0, page.balloon.isVisible());
        if (*c.error) {
            EXPECT_EQ(c.error, page.balloon.Text());
        }
        // Each beep goes with one UM_ENTRY_ERROR message to the page, which is what shows the
        // balloon.
        EXPECT_EQ(c.beeps, int(page.sentOf(pf::UM_ENTRY_ERROR).size()));
        // Every case has at least one accepted key, so even one with refusals leaves the editor
        // modified.
        EXPECT_TRUE(page.edit->isModified());
        page.sent.clear();
    }
}

TEST_F(FieldEditTest, TypedMoneyIsStoredByTheStoreRules) {
    CField& wages = field("USF1040", "L21");
    page.edit->SetUp(&wages, 1);
    EXPECT_EQ("0.00", text());
    EXPECT_EQ("0.00", page.edit->selectedText().toStdString()); // typing replaces it
    QTest::keyClicks(page.edit, "12.5");
    EXPECT_EQ("12.5", text());
    // The editor keeps the text as typed; StoreFieldText turns "12.5" into 1250 cents, and a fresh
    // SetUp shows it in the stored format, "12.50".
    ASSERT_EQ(qv::StoreOutcome::Stored, qv::StoreFieldText(wages, text(), {}).outcome);
    EXPECT_EQ(1250, wages.GetMoney());
    page.edit->SetUp(&wages, 1);
    EXPECT_EQ("12.50", text());

    qv::StoreContext whole;
    whole.layoutFlags = MF_WHOLE_DOLLARS;
    page.edit->SetUp(&wages, 1, MF_WHOLE_DOLLARS);
    QTest::keyClicks(page.edit, "12.5");
    ASSERT_EQ(qv::StoreOutcome::Stored, qv::StoreFieldText(wages, text(), whole).outcome);
    // With MF_WHOLE_DOLLARS, 12.5 is stored as 1300 cents: the half dollar goes up to 13.00, which
    // is shown as "13".
    EXPECT_EQ(1300, wages.GetMoney());
    page.edit->SetUp(&wages, 1, MF_WHOLE_DOLLARS);
    EXPECT_EQ("13", text());
    EXPECT_EQ(Qt::AlignRight, page.edit->alignment() & Qt::AlignHorizontal_Mask);
    EXPECT_EQ(11, page.edit->maxLength());
}

// The length limit is for typing: a value longer than it is shown and stored whole, and no
// key makes it longer.
TEST_F(FieldEditTest, LongValuesAreShownWholeAndTypingStaysWithinTheLimit) {
    CField& wages = field("USF1040", "L21");
    wages.SetMoney(123456789);
    wages.SetFlag(FF_HASVALUE | FF_ENTERED, 1);
    page.edit->SetUp(&wages, 1);
    // 123456789 cents is shown with its commas as twelve characters, one more than the typing
    // limit of 11, and still whole.
    EXPECT_EQ("1,234,567.89", text());
    EXPECT_EQ(11, page.edit->TextLimit());
    page.edit->end(false);
    QTest::keyClicks(page.edit, "5");
    // With the text already past the limit, a key at the end adds nothing.
    EXPECT_EQ("1,234,567.89", text());
    ASSERT_EQ(qv::StoreOutcome::Stored, qv::StoreFieldText(wages, text(), {}).outcome);
    EXPECT_EQ(123456789, wages.GetMoney());
    // Deleting makes room only down to the limit: typing never passes it again.
    QTest::keyClick(page.edit, Qt::Key_Backspace);
    QTest::keyClick(page.edit, Qt::Key_Backspace);
    QTest::keyClicks(page.edit, "123");
    // Two backspaces leave 10 characters; of "123" only the first fits, bringing the text back to
    // 11.
    EXPECT_EQ(11, int(text().size()));

    FakeField name(FT_TEXT);
    const std::string longName(40, 'N');
    name.SetText(longName.c_str());
    // Even with 10 passed to SetUp, a 40-character value and a longer text given to ShowText both
    // appear whole.
    page.edit->SetUp(&name, 1, 0, 0, 10);
    EXPECT_EQ(longName, text());
    page.edit->ShowText(longName + "MORE");
    EXPECT_EQ(longName + "MORE", text());
}

TEST_F(FieldEditTest, BalloonSitsUnderTheEditorInsideThePage) {
    FakeField f(FT_SSN);
    typeInto(f, "x");
    ASSERT_TRUE(page.balloon.isVisible());
    const QRect b = page.balloon.geometry();
    // The balloon's top sits one pixel under the editor's bottom edge, and its centre is within a
    // pixel of the editor's.
    EXPECT_EQ(page.edit->geometry().bottom() + 1, b.top());
    EXPECT_NEAR(page.edit->geometry().center().x(), b.center().x(), 1);
    EXPECT_TRUE(page.edit->hasFocus());

    const QRect client(0, 0, 400, 300);
    struct Case {
        QRect editor;
        QPoint topLeft;
    } cases[] = {
        {QRect(100, 100, 100, 20), QPoint(100, 120)}, // centred under it
        {QRect(0, 100, 40, 20), QPoint(0, 120)},      // kept inside on the left
        {QRect(360, 100, 40, 20), QPoint(300, 120)},  // and on the right
        {QRect(100, 270, 100, 20), QPoint(100, 250)}, // above it near the bottom
    };
    // Placement centres a 100 by 20 balloon under the editor and keeps it inside the 400 by 300
    // client. An editor from x 360 to 400 centres at 380, so a centred balloon would end past 400
    // and moves left to 300. An editor ending at y 290 leaves no 20 pixels below it, so the
    // balloon goes above, at 270 - 20 = 250.
    for (const Case& c : cases)
        EXPECT_EQ(c.topLeft, CMessageBalloon::Placement(c.editor, QSize(100, 20), client).topLeft())
            << c.editor.x() << "," << c.editor.y();

    // A click on the page and a key reaching it hide the balloon.
    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(page.balloon.isVisible());
    page.edit->setFocus();
    typeInto(f, "x");
    ASSERT_TRUE(page.balloon.isVisible());
    QTest::keyClick(&page, Qt::Key_F5);
    EXPECT_FALSE(page.balloon.isVisible());

    // Without the focus in the editor nothing is shown, unless the page asks for it.
    page.setFocus();
    page.balloon.ShowEntryError(page.edit, &f, 0);
    EXPECT_FALSE(page.balloon.isVisible());
    page.balloon.SetShowWithoutFocus(true);
    page.balloon.ShowEntryError(page.edit, &f, 0);
    EXPECT_TRUE(page.balloon.isVisible());
    EXPECT_TRUE(page.edit->hasFocus());
    FakeField check(FT_CHECK);
    // A check-box field gets no entry error at all, and asking for one hides the balloon that was
    // up.
    page.balloon.ShowEntryError(page.edit, &check, 0);
    EXPECT_FALSE(page.balloon.isVisible());

    FakeField day(FT_DATE);
    // The code passed chooses the date form that is named, and the last argument adds the final
    // period.
    EXPECT_EQ("Enter a date as mm/dd/yyyy.", CMessageBalloon::EntryErrorMessage(day, 0, true));
    EXPECT_EQ("Enter a date as mm/dd/yy.", CMessageBalloon::EntryErrorMessage(day, 3, true));
    EXPECT_EQ("Enter a date as mm/dd/yy", CMessageBalloon::EntryErrorMessage(day, 3, false));
}

TEST_F(FieldEditTest, KeysThatMoveAndMessagesToTheOwner) {
    FakeField f(FT_MONEY);
    page.edit->SetUp(&f, 7);
    page.sent.clear();
    QTest::keyClick(page.edit, Qt::Key_Return);
    QTest::keyClick(page.edit, Qt::Key_Tab);
    QTest::keyClick(page.edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(page.edit, Qt::Key_Up);
    QTest::keyClick(page.edit, Qt::Key_Down);
    QTest::keyClick(page.edit, Qt::Key_PageUp);
    QTest::keyClick(page.edit, Qt::Key_PageDown);
    QTest::keyClick(page.edit, Qt::Key_Escape);
    // Return and Tab each send UM_SHOW_FIELD then UM_MOVE_FIELD 0, and Backtab sends UM_SHOW_FIELD
    // then UM_MOVE_FIELD 1. Up and Down send only UM_MOVE_FIELD 1 and 0, PageUp and PageDown
    // scroll with 2 and 3, and Escape sends UM_SHOW_FIELD then UM_CANCEL_ENTRY.
    const std::vector<Sent> expected = {
        {pf::UM_SHOW_FIELD, 0},      {pf::UM_MOVE_FIELD, 0}, {pf::UM_SHOW_FIELD, 0},
        {pf::UM_MOVE_FIELD, 0},      {pf::UM_SHOW_FIELD, 0}, {pf::UM_MOVE_FIELD, 1},
        {pf::UM_MOVE_FIELD, 1},      {pf::UM_MOVE_FIELD, 0}, {CFieldEdit::kWmVScroll, 2},
        {CFieldEdit::kWmVScroll, 3}, {pf::UM_SHOW_FIELD, 0}, {pf::UM_CANCEL_ENTRY, 0},
    };
    EXPECT_EQ(expected, page.sent);
    EXPECT_TRUE(page.edit->hasFocus()); // Tab did not move the focus by itself

    // Mode 2 reports every accepted change, the rewritten text included.
    FakeField ssn(FT_SSN);
    page.edit->SetUp(&ssn, 1);
    page.edit->SetMode(CFieldEdit::MirrorMode);
    page.edit->clear();
    QTest::keyClicks(page.edit, "1234x");
    QTest::keyClick(page.edit, Qt::Key_Backspace);
    // There is one report per key: the refused x repeats "123-4" unchanged, the dash is put in
    // before the fourth digit, and the backspace removes only the 4, leaving "123-".
    const std::vector<std::string> mirrored = {"1", "12", "123", "123-4", "123-4", "123-"};
    EXPECT_EQ(mirrored, page.mirrored);

    page.edit->OnCommand(CFieldEdit::IdAddLineItemDetails);
    page.edit->OnCommand(CFieldEdit::IdOpenSupportingForm);
    const std::vector<Sent> passed = {{CFieldEdit::kWmCommand, 32780},
                                      {CFieldEdit::kWmCommand, 32776}};
    // These two commands are not handled in the editor but passed to the page as command messages
    // carrying their ids.
    EXPECT_EQ(passed, page.sentOf(CFieldEdit::kWmCommand));
}

TEST_F(FieldEditTest, CalculatedFieldAsksForAnOverrideAndLosesTheKey) {
    CField& wages = field("USDW2", "WAGES");
    ASSERT_EQ(qv::StoreOutcome::Stored, qv::StoreFieldText(wages, "100", {}).outcome);
    CField& total = field("USF1040", "L7");
    page.edit->SetUp(&total, 1);
    // L7 takes its value from the W-2 wages stored just above, so the 100 typed there shows here
    // as 100.00.
    ASSERT_EQ("100.00", text());

    // Cancel: nothing changes.
    pf::queueDialogCallback([](QDialog& d) {
        EXPECT_EQ("Warning", d.windowTitle().toStdString());
        EXPECT_TRUE(pf::dlgItem(&d, COverrideDlg::IdOpenSupportingForm)->isEnabled() ==
                    false); // L7 has no supporting form
        pf::dlgItemAs<QPushButton>(&d, pf::IDCANCEL)->click();
    });
    // The key only opens the override dialog; it is dropped whichever way the dialog ends, as the
    // text after Override Value shows too.
    QTest::keyClick(page.edit, '5');
    EXPECT_EQ("100.00", text());
    EXPECT_FALSE(total.TestFlag(FF_OVERRIDDEN));

    // Override Value asks the e-file question of the federal return; No keeps the dialog up.
    pf::queueDialogCallback([](QDialog& d) {
        std::vector<std::string> texts;
        for (QLabel* label : d.findChildren<QLabel*>())
            texts.push_back(label->text().toStdString());
        const std::vector<std::string> expected = {COverrideDlg::kText1, COverrideDlg::kText2,
                                                   COverrideDlg::kText3, COverrideDlg::kText4};
        EXPECT_EQ(expected, texts);
        auto* value = pf::dlgItemAs<QPushButton>(&d, COverrideDlg::IdOverrideValue);
        value->click();
        EXPECT_TRUE(d.isVisible());
        // The first click meets the No queued below and leaves the dialog up; the second click
        // meets the Yes.
        value->click();
    });
    const char* efile = "If you override this calcuated field you will NOT be able to "
                        "electronically file this return.\r\n\r\nDo you wish to continue?";
    qvtest::expectBox(efile, pf::IDNO, pf::MB_YESNO | pf::MB_ICONWARNING);
    qvtest::expectBox(efile, pf::IDYES, pf::MB_YESNO | pf::MB_ICONWARNING);
    QTest::keyClick(page.edit, '5');
    EXPECT_EQ("100.00", text()); // the key that asked is gone
    EXPECT_TRUE(total.TestFlag(FF_OVERRIDDEN));
    // The override alone gives one status change and one modified mark.
    EXPECT_EQ(1, page.statusChanges);
    EXPECT_EQ(1, page.modifiedMarks);
    page.edit->clear();
    QTest::keyClicks(page.edit, "25");
    EXPECT_EQ("25", text());

    // Delete with the whole text selected gives the field back to its calculation.
    page.sent.clear();
    page.edit->selectAll();
    QTest::keyClick(page.edit, Qt::Key_Delete);
    EXPECT_FALSE(total.TestFlag(FF_OVERRIDDEN));
    EXPECT_EQ("25", text()); // not deleted; the owner shows the field again
    // The single move message carries 2, the same value the Override field command sends in a
    // later test.
    const std::vector<Sent> stay = {{pf::UM_MOVE_FIELD, 2}};
    EXPECT_EQ(stay, page.sentOf(pf::UM_MOVE_FIELD));
    // Back on its calculation, the field holds 10000 cents, the 100.00 from the W-2.
    EXPECT_EQ(10000, total.GetMoney());
    EXPECT_EQ(0, pf::beepCount());
}

TEST_F(FieldEditTest, FormPaneAsksWithTheYesNoWarning) {
    // In the form pane, a calculated field asks with a Yes/No warning of four labels.
    page.formPane = true;
    FakeField f(FT_MONEY, FF_CALCULATED);
    page.edit->SetUp(&f, 1);
    pf::queueDialogCallback([](QDialog& d) {
        EXPECT_EQ("Warning", d.windowTitle().toStdString());
        EXPECT_EQ(4, d.findChildren<QLabel*>().size());
        pf::dlgItemAs<QPushButton>(&d, pf::IDNO)->click();
    });
    QTest::keyClick(page.edit, Qt::Key_Backspace); // a backspace asks too
    EXPECT_FALSE(f.TestFlag(FF_OVERRIDDEN));

    // Outside an e-file module the Yes overrides at once.
    page.moduleName = "ZZ";
    // No e-file box is expected here, so with this module name Yes overrides straight away; the
    // key '7' is still dropped, leaving "0.00".
    pf::queueDialogCallback([](QDialog& d) { pf::dlgItemAs<QPushButton>(&d, pf::IDYES)->click(); });
    QTest::keyClick(page.edit, '7');
    EXPECT_TRUE(f.TestFlag(FF_OVERRIDDEN));
    EXPECT_EQ("0.00", text());
}

TEST_F(FieldEditTest, ProtectedFieldsRefuseEveryChange) {
    FakeField reference(FT_MONEY, FF_PROTECTED);
    reference.money = 500;
    page.formName = "USF1040A";
    page.edit->SetUp(&reference, 1);
    // On a protected field of USF1040A the refusal box carries the reference-forms text, and the
    // key is dropped, leaving "5.00".
    qvtest::expectBox(CFieldActions::kReferenceFormsText, pf::IDOK,
                      pf::MB_OK | pf::MB_ICONINFORMATION);
    QTest::keyClick(page.edit, '1');
    EXPECT_EQ("5.00", text());

    CField& name = field("USF1040", "FNAME");
    name.SetFlag(FF_PROTECTED, 1);
    page.formName.clear(); // the real form name, USF1040
    page.edit->SetUp(&name, 1);
    page.edit->setCursorPosition(0);
    // Typing, Backspace and Delete are each refused with a box of their own, queued one per key.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete}) {
        qvtest::expectBox("You may not modify a protected field", pf::IDOK, pf::MB_OK);
        if (key == Qt::Key_A)
            QTest::keyClick(page.edit, 'a');
        else
            QTest::keyClick(page.edit, key);
    }
    qvtest::expectBox("You may not modify a protected field", pf::IDOK, pf::MB_OK);
    page.edit->OnCommand(CFieldEdit::IdPaste);
    EXPECT_FALSE(page.edit->isModified());
    name.SetFlag(FF_PROTECTED, 0);

    // A field whose form cannot be found counts as protected with the plain text.
    FakeField orphan(FT_TEXT, FF_PROTECTED);
    page.edit->SetUp(&orphan, 1);
    qvtest::expectBox("You may not modify a protected field", pf::IDOK, pf::MB_OK);
    QTest::keyClick(page.edit, 'q');
    EXPECT_EQ("", text());
}

TEST_F(FieldEditTest, ContextMenuFollowsTheFieldState) {
    struct Case {
        unsigned flags;
        const char* formName;
        // One expectation per menu item that depends on the field: whether estimate, override,
        // clear override, supporting form and details are enabled, and whether the estimate item
        // is checked; on a form named FDetails every one of them is disabled.
        bool estimate, estimateChecked, override, clear, supporting, details;
    } cases[] = {
        {0, "", true, false, false, false, false, true},
        {FF_ESTIMATED | FF_SUPPORTED, "", true, true, false, false, true, true},
        {FF_CALCULATED, "", false, false, true, false, false, true},
        {FF_CALCULATED | FF_OVERRIDDEN, "", false, false, false, true, false, true},
        {FF_CALCULATED | FF_PROTECTED | FF_SUPPORTED, "", false, false, false, false, true, true},
        {FF_CALCULATED | FF_ENTERABLE, "", true, false, false, false, false, true},
        {0, "FDetails", false, false, false, false, false, false},
    };
    page.moduleName = "FEDERAL";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + c.formName);
        FakeField f(FT_MONEY, c.flags);
        page.formName = c.formName;
        page.edit->SetUp(&f, 1);
        // Deselecting leaves nothing to cut or copy, so those items must be disabled in every
        // case.
        page.edit->deselect();
        std::unique_ptr<QMenu> menu = page.edit->BuildContextMenu();
        ASSERT_NE(nullptr, menu);
        auto action = [&](int id) -> QAction* {
            for (QAction* a : menu->actions())
                if (a->data().toInt() == id)
                    return a;
            ADD_FAILURE() << "no item " << id;
            // A missing item is reported once and replaced by a dummy action, so the remaining
            // expectations can still run.
            return menu->addAction("missing");
        };
        EXPECT_EQ(c.estimate, action(CFieldEdit::IdMarkAsEstimate)->isEnabled());
        EXPECT_EQ(c.estimateChecked, action(CFieldEdit::IdMarkAsEstimate)->isChecked());
        EXPECT_EQ(c.override, action(CFieldEdit::IdOverrideField)->isEnabled());
        EXPECT_EQ(c.clear, action(CFieldEdit::IdClearOverride)->isEnabled());
        EXPECT_EQ(c.supporting, action(CFieldEdit::IdOpenSupportingForm)->isEnabled());
        EXPECT_EQ(c.details, action(CFieldEdit::IdAddLineItemDetails)->isEnabled());
        EXPECT_FALSE(action(CFieldEdit::IdCut)->isEnabled()); // nothing selected
        EXPECT_FALSE(action(CFieldEdit::IdCopy)->isEnabled());
        EXPECT_EQ("O&verride field", action(CFieldEdit::IdOverrideField)->text().toStdString());
    }

    // In the interview view a plain editor in mode 1 has no menu, and a double click opens
    // no supporting form there.
    FakeField supported(FT_MONEY, FF_SUPPORTED);
    page.edit->SetUp(&supported, 1);
    QTest::mouseDClick(page.edit, Qt::LeftButton);
    // Outside the interview view, a double click on a supported field opens its supporting form;
    // inside it, the count stays at 1.
    EXPECT_EQ(1, page.supportingOpened);
    page.interview = true;
    QTest::mouseDClick(page.edit, Qt::LeftButton);
    EXPECT_EQ(1, page.supportingOpened);
    EXPECT_EQ(nullptr, page.edit->BuildContextMenu());
    page.edit->SetMode(CFieldEdit::MirrorMode);
    EXPECT_NE(nullptr, page.edit->BuildContextMenu());
}

TEST_F(FieldEditTest, EstimateOverrideCommandsAndClipboard) {
    CField& wages = field("USDW2", "WAGES");
    page.edit->SetUp(&wages, 1);
    page.edit->OnCommand(CFieldEdit::IdMarkAsEstimate);
    EXPECT_TRUE(wages.TestFlag(FF_ESTIMATED));
    EXPECT_EQ(FIELD_COLOR_ESTIMATED, qv::StateColor(&wages));
    // Marking an estimate colours the text red through the state colour.
    EXPECT_EQ(QColor(255, 0, 0), page.edit->palette().color(QPalette::Text));
    page.edit->OnCommand(CFieldEdit::IdClearEstimate);
    EXPECT_FALSE(wages.TestFlag(FF_ESTIMATED));
    // Each of the two commands marks the return modified and reports a status change.
    EXPECT_EQ(2, page.modifiedMarks);
    EXPECT_EQ(2, page.statusChanges);

    // Cut and copy take the selection; paste puts it back through the mask.
    page.edit->SetFieldText("1234");
    page.edit->setSelection(1, 2);
    page.edit->OnCommand(CFieldEdit::IdCut);
    // Cutting from position 1 with length 2 takes "23" out of "1234", leaving "14"; pasting at
    // position 2 then gives "1423".
    EXPECT_EQ("14", text());
    EXPECT_EQ("23", QApplication::clipboard()->text().toStdString());
    page.edit->setCursorPosition(2);
    QTest::keyClick(page.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ("1423", text());
    page.edit->selectAll();
    page.edit->OnCommand(CFieldEdit::IdCopy);
    EXPECT_EQ("1423", QApplication::clipboard()->text().toStdString());
    QApplication::clipboard()->setText("5x");
    QTest::keyClick(page.edit, Qt::Key_Backspace); // even right after a backspace
    EXPECT_EQ("", text());
    page.edit->OnCommand(CFieldEdit::IdPaste);
    EXPECT_EQ("5", text()); // the character the mask refuses is taken out again
    // The single beep is for the refused x.
    EXPECT_EQ(1, pf::beepCount());

    // Paste into a calculated field asks first; Cancel pastes nothing.
    CField& total = field("USF1040", "L7");
    page.edit->SetUp(&total, 1);
    pf::queueDialogCallback(
        [](QDialog& d) { pf::dlgItemAs<QPushButton>(&d, pf::IDCANCEL)->click(); });
    page.edit->OnCommand(CFieldEdit::IdPaste);
    EXPECT_FALSE(page.edit->isModified());

    // Override field asks the e-file question; on No the field stays calculated.
    page.sent.clear();
    qvtest::expectBox(CFieldActions::kEfileQuestion, pf::IDNO);
    page.edit->OnCommand(CFieldEdit::IdOverrideField);
    EXPECT_FALSE(total.TestFlag(FF_OVERRIDDEN));
    qvtest::expectBox(CFieldActions::kEfileQuestion, pf::IDYES);
    page.edit->OnCommand(CFieldEdit::IdOverrideField);
    EXPECT_TRUE(total.TestFlag(FF_OVERRIDDEN));
    EXPECT_EQ(FIELD_COLOR_OVERRIDDEN, qv::StateColor(&total));
    // Each of the two override attempts sends UM_MOVE_FIELD 2, the No as well as the Yes.
    const std::vector<Sent> stays = {{pf::UM_MOVE_FIELD, 2}, {pf::UM_MOVE_FIELD, 2}};
    EXPECT_EQ(stays, page.sentOf(pf::UM_MOVE_FIELD));
    page.edit->OnCommand(CFieldEdit::IdClearOverride);
    EXPECT_FALSE(total.TestFlag(FF_OVERRIDDEN));
    EXPECT_TRUE(page.edit->isModified());
}

TEST_F(FieldEditTest, ChoiceListAsksBeforeAPasteIntoACalculatedField) {
    CFieldCombo combo(&page);
    FakeField status(FT_CHOICE);
    status.choices = {"Single", "Married filing jointly", "Head of household"};
    status.choice = 2;
    // Choice 2 is the third entry, Head of household, and setting it up does not count as a
    // change.
    combo.SetUp(&status, 3);
    EXPECT_EQ("Head of household", combo.Text());
    EXPECT_FALSE(combo.IsModified());
    combo.setCurrentIndex(0);
    EXPECT_TRUE(combo.IsModified());
    // StoreChoiceText maps the combo's text back to its index, 0 for Single.
    EXPECT_TRUE(qv::StoreChoiceText(status, combo.Text(), {}));
    EXPECT_EQ(0, status.choice);

    status.flags = FF_CALCULATED;
    combo.SetUp(&status, 3);
    QApplication::clipboard()->setText("Married");
    pf::queueDialogCallback(
        [](QDialog& d) { pf::dlgItemAs<QPushButton>(&d, pf::IDCANCEL)->click(); });
    combo.OnCommand(CFieldEdit::IdPaste);
    // Cancel leaves the combo at Single, the last choice stored.
    EXPECT_EQ("Single", combo.Text());
    pf::queueDialogCallback(
        [](QDialog& d) { pf::dlgItemAs<QPushButton>(&d, COverrideDlg::IdOverrideValue)->click(); });
    qvtest::expectBox(CFieldActions::kEfileQuestion, pf::IDYES);
    // The module name is set before the paste, so the override asks the e-file question queued
    // above, which is answered Yes.
    page.moduleName = "FEDERAL";
    combo.lineEdit()->selectAll();
    combo.OnCommand(CFieldEdit::IdPaste);
    EXPECT_EQ("Married", combo.Text());
    EXPECT_TRUE(status.TestFlag(FF_OVERRIDDEN));
    EXPECT_TRUE(qv::StoreChoiceText(status, combo.Text(), {}));
    EXPECT_EQ(1, status.choice); // found by its beginning
}

} // namespace
