// Every dialog of the program is completed with the keyboard alone: each is opened the way a
// user opens it, the keys are pressed on whatever has the focus, and the dialog's result is
// what those keys mean (Enter the default button, Escape Cancel, Alt+letter the "&" caption).
#include "app/calculator/pagedialog.h"
#include "app/frame/autosaver.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "core/commandids.h"
#include "core/programbitmaps.h"
#include "document/importdlg.h"
#include "fields/deletedlg.h"
#include "fields/fieldactions.h"
#include "fields/fielddetails.h"
#include "fields/fieldedithost.h"
#include "fields/overridedlg.h"
#include "fields/overridewarningdlg.h"
#include "fields/parentdialog.h"
#include "modules/modulelist.h"
#include "modules/resetstatedlg.h"
#include "modules/selectstatedlg.h"
#include "modules/taxmodule.h"
#include "modules/versioninfodlg.h"
#include "online/installdialog.h"
#include "online/updatemodulesdlg.h"
#include "online/updatenoticedlg.h"
#include "output/formcastdialog.h"
#include "output/printpreviewdialog.h"
#include "output/unavailableformsdlg.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "storage/addpassworddlg.h"
#include "storage/passworddlg.h"
#include "testenv.h"
#include "views/detailedinfodlg.h"
#include "views/origformdlg.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using qv::CTaxApp;

// One step of a case's keyboard input: a single key with its modifiers or, when text is set, a
// string that press types character by character while ignoring key and modifiers; rows that type
// text pass Qt::Key_unknown for the key.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* text = nullptr; // typed instead of the key when set
};

// One row of kDialogs: how the dialog is opened, the class name expected to hold the focus first,
// the keys pressed, and the result compared with QDialog::result() once the keys have closed it.
struct DialogCase {
    const char* name;
    std::function<void(CTaxApp&)> open; // what the user does to open it
    const char* firstFocus;             // class of the widget that has the focus first
    std::vector<Key> keys;
    int result; // what the dialog ends with
    // Defaults to doing nothing, so rows whose dialog raises no message box can leave it out of
    // their braces.
    std::function<void()> expectBoxes = [] {};
};

// Presses the keys on the focused widget of the dialog, as a keyboard would.
void press(QDialog& dialog, const std::vector<Key>& keys) {
    // The focus is looked up again before every key, because a key such as Tab or an Alt+letter
    // moves it; in AddPassword the second "secret" must land in the field Tab reached.
    for (const Key& k : keys) {
        QWidget* target = QApplication::focusWidget();
        // With no focus, or the focus in another window, the key goes to the dialog itself, which
        // still reacts to Enter and Escape.
        if (!target || target->window() != &dialog)
            target = &dialog;
        // Typed text goes character by character to one target, so a whole string always lands in
        // the same widget.
        if (k.text)
            QTest::keyClicks(target, QString::fromLatin1(k.text));
        else
            QTest::keyClick(target, k.key, k.modifiers);
    }
}

// The program started and its main window active.
class ProgramFixture : public ::testing::Test {
protected:
    // Starting with only the program name as argument; the ASSERT ends the test if start-up fails,
    // and TearDown still runs. Showing and activating the main frame gives dialogs parented to it
    // an active window to come from.
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
        app.mainFrame()->show();
        QApplication::setActiveWindow(app.mainFrame());
        QApplication::processEvents();
    }
    // Runs after every test, passed or failed, so one case's program never leaks into the next.
    void TearDown() override { app.ExitInstance(); }
    CTaxApp app;
};

// The parameterised suite shares the start-up of the plain fixture; DialogKeysOne names the same
// fixture for the tests below that are not parameterised.
class DialogKeys : public ProgramFixture, public ::testing::WithParamInterface<DialogCase> {};
using DialogKeysOne = ProgramFixture;

// Queues the keystrokes, then opens the dialog. The results are read only after c.open has
// returned, so the callback writes them through its reference captures.
TEST_P(DialogKeys, CompletedWithKeysAlone) {
    const DialogCase& c = GetParam();
    std::string focused;
    // -1 stays if the callback never ran, that is, no dialog was shown; -2 means the keys left the
    // dialog open. Neither value is a QDialog or pf result, so either fails the comparison at the
    // end.
    int result = -1;
    pf::queueDialogCallback([&](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        QWidget* first = dialog.focusWidget();
        // The class name is compared as a string; "(none)" is recorded when nothing in the dialog
        // has the focus.
        focused = first ? first->metaObject()->className() : "(none)";
        press(dialog, c.keys);
        // A button pressed by its Alt+letter clicks a moment later, as a click shows.
        (void)QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 2000);
        result = dialog.isVisible() ? -2 : dialog.result();
        // A dialog the keys did not close is rejected here so that c.open returns and the test
        // cannot hang; its result has already been recorded as -2.
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
    });
    // Runs before the dialog opens, so any message box the keys lead to already has its answer
    // waiting, as with the e-file question that Alt+V raises in OverrideValueByLetter.
    c.expectBoxes();
    c.open(app);
    // Comparing const char* with std::string compares the characters, not the pointers.
    EXPECT_EQ(c.firstFocus, focused);
    EXPECT_EQ(c.result, result);
}

// Opens a dialog through the main frame's command table, as its menu item or key would.
void run(CTaxApp& app, int command) {
    app.mainFrame()->commands().execute(command);
}

// A dialog made by the program's own code, run as its callers run it.
template <class Dialog, class... Args>
void exec(CTaxApp& app, Args&&... args) {
    // The main frame is appended as the last constructor argument, so every dialog type used with
    // exec must take its parent last. The dialog lives on the stack and is destroyed when
    // execDialog returns.
    Dialog dialog(std::forward<Args>(args)..., app.mainFrame());
    pf::execDialog(dialog);
}

// Form 1040's first copy, which every return has.
CFormCopy* form1040(CTaxApp& app) {
    // Copy 1 of the federal module's USF1040; GetFormCopy takes the form index that FindForm
    // returns.
    CFormManager* fm = app.modules().federal()->formManager();
    return fm->GetFormCopy(fm->FindForm("USF1040"), 1);
}

// Form 1040's first field, as the form view refers to it.
CField& firstField(CTaxApp& a) {
    // Dereferences field 1 of that copy without a null check.
    return *form1040(a)->GetField(1);
}
qv::FieldRef firstFieldRef(CTaxApp& a) {
    CFormManager* fm = a.modules().federal()->formManager();
    // The members are, in the order ExplainTest::place builds them, module index, form index, copy
    // number and field number: module 1, USF1040, copy 1, field 1.
    return {1, std::uint16_t(fm->FindForm("USF1040")), 1, 1};
}

void openOverride(CTaxApp& a) {
    // The dialog takes the form index as int, so the ref's 16-bit form member is widened.
    exec<COverrideDlg>(a, firstField(a), int(firstFieldRef(a).form), CFieldEditHost::Default());
}

// Form 1040's supporting forms: the W-2 and the dependents, each with a "New Copy" line.
void openSupportingForms(CTaxApp& a) {
    // A temporary dialog, shown by choose() and destroyed at the end of the statement.
    qv::COrigFormDlg(a.modules(), firstFieldRef(a), {&a.returnFile(), {}, nullptr}, a.mainFrame())
        .choose();
}

void openDetails(CTaxApp& a) {
    exec<qv::CDetailedInfoDlg>(a, a.returnFile(), firstField(a), firstFieldRef(a));
}

// The first federal form kind that is made only from parent forms.
void openParentDialog(CTaxApp& app) {
    CFormManager* fm = app.modules().federal()->formManager();
    // Form indexes run from 1 to GetFormCount() inclusive; the loop stops at the first form that
    // has any parent forms.
    for (int form = 1; form <= fm->GetFormCount(); ++form) {
        if (fm->GetParentFormCount(form) > 0) {
            qv::CParentDialog(fm, fm, form, "You can not open it directly.",
                              qv::CParentDialog::Parents, app.mainFrame())
                .run();
            return;
        }
    }
    // If no form qualifies, no dialog opens, the callback never runs, and the row also fails with
    // focus "" and result -1.
    ADD_FAILURE() << "no form kind with parent forms";
}

// Alt+letter rows depend on the "&" in the button captions, and rows that expect pf::IDNO,
// pf::IDYES, pf::IDCANCEL or a dialog's own id depend on those values reaching QDialog::result().
const DialogCase kDialogs[] = {
    {"VersionInformation",
     [](CTaxApp& a) { run(a, qv::cmd::VersionInformation); },
     "QTreeWidget",
     {{Qt::Key_Return}},
     QDialog::Accepted},
    {"VersionInformationCheckUpdates",
     [](CTaxApp& a) {
         // Replaced with a no-op, so Alt+U can end the dialog with CheckUpdates without anything
         // else being started.
         a.seams().checkForUpdates = [] {}; // the updater is a program of its own
         run(a, qv::cmd::VersionInformation);
     },
     "QTreeWidget",
     {{Qt::Key_U, Qt::AltModifier}},
     CVersionInfoDlg::CheckUpdates},
    {"AboutEscape",
     [](CTaxApp& a) { run(a, qv::cmd::About); },
     "qv::StripButton",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"AboutSpaceOnClose",
     [](CTaxApp& a) { run(a, qv::cmd::About); },
     "qv::StripButton",
     {{Qt::Key_Space}},
     QDialog::Accepted},
    {"NoStateProgram",
     [](CTaxApp& a) { run(a, qv::cmd::SelectState); },
     "QPushButton",
     {{Qt::Key_C, Qt::AltModifier}},
     QDialog::Rejected},
    {"SelectBrowserCancel",
     [](CTaxApp& a) { run(a, qv::cmd::SelectBrowser); },
     "QRadioButton",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"SelectBrowserOk",
     [](CTaxApp& a) { run(a, qv::cmd::SelectBrowser); },
     "QRadioButton",
     {{Qt::Key_Return}},
     QDialog::Accepted},
    {"ImportPriorYearFile",
     [](CTaxApp& a) { run(a, qv::cmd::ImportPriorYear); },
     "QLineEdit",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"TaxSummary",
     [](CTaxApp& a) { run(a, 32855); },
     "QPushButton",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"OverrideWarningEscape",
     [](CTaxApp& a) { exec<COverrideWarningDlg>(a); },
     "QPushButton",
     {{Qt::Key_Escape}},
     pf::IDNO},
    {"OverrideWarningYes",
     [](CTaxApp& a) { exec<COverrideWarningDlg>(a); },
     "QPushButton",
     {{Qt::Key_Y, Qt::AltModifier}},
     pf::IDYES},
    {"ImportOfferEnter",
     [](CTaxApp& a) { exec<CImportDlg>(a); },
     "QPushButton",
     {{Qt::Key_Return}},
     QDialog::Accepted},
    {"ImportOfferEscape",
     [](CTaxApp& a) { exec<CImportDlg>(a); },
     "QPushButton",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"AddPassword",
     [](CTaxApp& a) { exec<CAddPassword>(a, false); },
     "QLineEdit",
     {{Qt::Key_unknown, {}, "secret"},
      {Qt::Key_Tab},
      {Qt::Key_unknown, {}, "secret"},
      {Qt::Key_Return}},
     QDialog::Accepted},
    {"PasswordEntry",
     [](CTaxApp& a) { exec<CPasswordDlg>(a, std::string("Password:")); },
     "QLineEdit",
     {{Qt::Key_unknown, {}, "secret"}, {Qt::Key_Return}},
     QDialog::Accepted},
    {"AutosaveOfferYes",
     [](CTaxApp&) {
         // A named variable is passed, so ShowOffer can take it by reference; its value afterwards
         // is not checked, only the dialog's result.
         bool automatically = false;
         qv::AutoSaver::ShowOffer(automatically);
     },
     "QPushButton",
     {{Qt::Key_Return}},
     QDialog::Accepted},
    {"AutosaveOfferNo",
     [](CTaxApp&) {
         // Opened the same way as AutosaveOfferYes; only the key and the expected result differ.
         bool automatically = false;
         qv::AutoSaver::ShowOffer(automatically);
     },
     "QPushButton",
     {{Qt::Key_N, Qt::AltModifier}},
     QDialog::Rejected},
    {"UnavailableFormsUpdates",
     [](CTaxApp& a) { exec<qv::UnavailableFormsDlg>(a, std::string("USF8606")); },
     "QPlainTextEdit",
     {{Qt::Key_C, Qt::AltModifier}},
     qv::UnavailableFormsDlg::kCheckForUpdates},
    {"UnavailableFormsEscape",
     [](CTaxApp& a) { exec<qv::UnavailableFormsDlg>(a, std::string("USF8606")); },
     "QPlainTextEdit",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"PrintEscape",
     [](CTaxApp& a) { exec<qv::CFormcastDialog>(a, qv::CFormcastDialog::kPrintReturn, true); },
     "QComboBox",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"DeleteFormsEscape",
     [](CTaxApp& a) { exec<qv::CDeleteDlg>(a, form1040(a), std::string("Delete it?")); },
     "QTreeWidget",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    // Enter is the safe answer: the forms stay.
    {"DeleteFormsEnterKeeps",
     [](CTaxApp& a) { exec<qv::CDeleteDlg>(a, form1040(a), std::string("Delete it?")); },
     "QTreeWidget",
     {{Qt::Key_Return}},
     QDialog::Rejected},
    {"OverrideEnterCancels", openOverride, "QPushButton", {{Qt::Key_Return}}, pf::IDCANCEL},
    {"OverrideEscape", openOverride, "QPushButton", {{Qt::Key_Escape}}, pf::IDCANCEL},
    {"OverrideValueByLetter",
     openOverride,
     "QPushButton",
     {{Qt::Key_V, Qt::AltModifier}},
     COverrideDlg::IdOverrideValue,
     [] { qvtest::expectBox(CFieldActions::kEfileQuestion, pf::IDYES); }},
    {"SupportingFormsEnterOpens",
     openSupportingForms,
     "QTreeWidget",
     {{Qt::Key_Return}},
     QDialog::Accepted},
    {"SupportingFormsClose",
     openSupportingForms,
     "QTreeWidget",
     {{Qt::Key_C, Qt::AltModifier}},
     QDialog::Rejected},
    {"DetailsEscape", openDetails, "QLineEdit", {{Qt::Key_Escape}}, QDialog::Rejected},
    {"DetailsOk", openDetails, "QLineEdit", {{Qt::Key_O, Qt::AltModifier}}, QDialog::Accepted},
    {"InstallStateModuleClose",
     [](CTaxApp& a) { run(a, qv::cmd::InstallStateProgram); },
     "QLineEdit",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"InstallerSearchCancel",
     [](CTaxApp& a) { exec<qv::CInstallDialog>(a); },
     "QPushButton",
     {{Qt::Key_C, Qt::AltModifier}},
     QDialog::Rejected},
    {"UpdateNoticeEnterChecks",
     [](CTaxApp& a) { exec<qv::CUpdateNoticeDlg>(a); },
     "QPushButton",
     {{Qt::Key_Return}},
     qv::CUpdateNoticeDlg::IdCheckUpdates},
    {"UpdateModulesEnter",
     [](CTaxApp& a) { exec<qv::CUpdateModulesDlg>(a, a.modules()); },
     "QListWidget",
     {{Qt::Key_Return}},
     QDialog::Accepted},
    {"UpdateModulesClose",
     [](CTaxApp& a) { exec<qv::CUpdateModulesDlg>(a, a.modules()); },
     "QListWidget",
     {{Qt::Key_L, Qt::AltModifier}},
     QDialog::Rejected},
    {"FilingInstructionsEscape",
     [](CTaxApp& a) { run(a, 32976); },
     "QAbstractButton",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"EfileChecklistEscape",
     [](CTaxApp& a) { run(a, 3348); },
     "QAbstractButton",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"LoanCalculatorEscape",
     [](CTaxApp& a) { run(a, 33027); },
     "QComboBox",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"PrintPreviewPrint",
     [](CTaxApp& a) { exec<qv::PrintPreviewDialog>(a, pf::appPrinter(), [](QPrinter&) {}); },
     "QPushButton",
     {{Qt::Key_Return}},
     qv::PrintPreviewDialog::kPrint},
    {"PrintPreviewClose",
     [](CTaxApp& a) { exec<qv::PrintPreviewDialog>(a, pf::appPrinter(), [](QPrinter&) {}); },
     "QPushButton",
     {{Qt::Key_C, Qt::AltModifier}},
     QDialog::Rejected},
    {"ParentFormsEnter", openParentDialog, "QTreeWidget", {{Qt::Key_Return}}, QDialog::Accepted},
    {"SelectStateEscape",
     [](CTaxApp& a) { exec<CAddStates>(a, a.modules(), false); },
     "QListWidget",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
    {"ResetStateEscape",
     [](CTaxApp& a) { exec<CResetStateDlg>(a, a.modules()); },
     "QListWidget",
     {{Qt::Key_Escape}},
     QDialog::Rejected},
};

// Each row's name becomes its test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Program, DialogKeys, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab moves from cell to cell in the details grid; the comment is reached by its group's
// letter, and what is typed there is kept by Alt+O.
TEST_F(DialogKeysOne, DetailsCommentReachedByItsLetter) {
    // The focus widget is read again for each step: Alt+M moves the focus to the comment, the text
    // is typed there, and Alt+O is pressed from that same widget.
    pf::queueDialogCallback([](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_M, Qt::AltModifier);
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("Kept"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_O, Qt::AltModifier);
        (void)QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 2000);
        // Rejected if Alt+O did not close it, so that openDetails returns and the note check below
        // fails instead of hanging.
        if (dialog.isVisible())
            dialog.reject();
    });
    openDetails(app);
    // Read from the return file after the dialog has ended, so it checks what was stored, not what
    // was on screen.
    EXPECT_EQ("Kept", qv::ReadFieldDetails(app.returnFile(), &firstField(app)).note);
}

// The message boxes: a letter answers its button, Enter the default one, Escape Cancel.
// The details, Select State and Print Form dialogs sit on the program's background tile with
// light texts, as its other dialogs do, not on the toolkit's plain face.
TEST_F(DialogKeysOne, DialogsWearTheProgramsLook) {
    // Each pair holds the label used in failure messages and in the image file name, and the way
    // to open the dialog.
    const std::pair<const char*, std::function<void(CTaxApp&)>> dialogs[] = {
        {"details", openDetails},
        {"Select State", [](CTaxApp& a) { exec<CAddStates>(a, a.modules(), true); }},
        {"Print Form",
         [](CTaxApp& a) { exec<qv::CFormcastDialog>(a, qv::CFormcastDialog::kPrintForm, true); }},
    };
    // A null image stops the test here rather than comparing pixels with an empty image.
    const QImage tile = qv::programImage("IDB_GTILE3");
    ASSERT_FALSE(tile.isNull());
    for (const auto& [name, open] : dialogs) {
        QImage shot;
        std::vector<std::string> darkTexts;
        // The dialog is grabbed and inspected, then closed at once without any key.
        pf::queueDialogCallback([&](QDialog& dialog) {
            shot = dialog.grab().toImage();
            for (QWidget* w : dialog.findChildren<QWidget*>()) {
                // Only these four widget kinds are checked; the text colours of buttons, edits and
                // lists are not compared.
                const bool onTile = qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) ||
                                    qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
                // QColor lightness runs from 0 to 255; a WindowText colour of #808080 (lightness
                // 128) is recorded as dark, while white (255) passes.
                if (onTile && w->palette().color(QPalette::WindowText).lightness() < 200)
                    darkTexts.push_back(w->metaObject()->className());
            }
            dialog.done(QDialog::Rejected);
        });
        open(app);
        // A null shot means the callback never ran; the ASSERT also skips the dialogs still left
        // in the list.
        ASSERT_FALSE(shot.isNull()) << name;
        // Saved before the checks, so a failing look can be viewed; "Select State" gives a file
        // name with a space in it.
        shot.save(QString::fromStdString(qvtest::artifactDir() + "dialog-look-" + name + ".png"));
        // Pixels are compared by their "#rrggbb" names, which ignores alpha and keeps the failure
        // message readable.
        EXPECT_EQ(QColor(tile.pixel(1, 1)).name().toStdString(),
                  QColor(shot.pixel(1, 1)).name().toStdString())
            << name << ": not on the background tile";
        // Comparing with an empty vector makes the failure list the class names of the dark
        // widgets.
        EXPECT_EQ(std::vector<std::string>{}, darkTexts) << name << ": dark texts on the tile";
    }
}

// No program is started for this test; the handler is cleared because the timer expects
// pf::messageBox to show a real QMessageBox among the top-level widgets.
TEST(MessageBoxKeys, LettersEnterAndEscapeAnswer) {
    pf::setMessageBoxHandler({});
    // With MB_DEFBUTTON2 on Yes/No, Enter gives IDNO; a lone OK button answers Escape with IDOK.
    const struct {
        unsigned flags;
        Key key;
        int answer;
    } cases[] = {
        {pf::MB_YESNOCANCEL, {Qt::Key_N}, pf::IDNO},
        {pf::MB_YESNOCANCEL, {Qt::Key_Y, Qt::AltModifier}, pf::IDYES},
        {pf::MB_YESNOCANCEL, {Qt::Key_Escape}, pf::IDCANCEL},
        {pf::MB_YESNO | pf::MB_DEFBUTTON2, {Qt::Key_Return}, pf::IDNO},
        {pf::MB_OK, {Qt::Key_Escape}, pf::IDOK},
        {pf::MB_OKCANCEL, {Qt::Key_Return}, pf::IDOK},
    };
    for (const auto& c : cases) {
        // Adds the row's flags to any failure, since the rows share one loop.
        SCOPED_TRACE(c.flags);
        // The box is found among the windows once its own loop runs; a box never found fails
        // the test when the timer gives up and closes nothing (ctest's limit then ends it).
        QTimer::singleShot(0, [&c] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // Hidden message boxes are skipped; only a visible box receives the key.
                if (!box || !box->isVisible())
                    continue;
                QApplication::setActiveWindow(box);
                QWidget* focus = box->focusWidget();
                // The key goes to the box's focused button, or to the box itself when none has the
                // focus.
                QTest::keyClick(focus ? focus : box, c.key.key, c.key.modifiers);
                return;
            }
            ADD_FAILURE() << "no message box";
        });
        // Blocks until the key from the timer answers the box, then compares the button's id.
        EXPECT_EQ(c.answer, pf::messageBox("Question?", c.flags));
    }
}

} // namespace
