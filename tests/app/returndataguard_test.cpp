// The commands that replace or remove return data, driven through the real program object
// with a form on screen: no view is left on a copy that went away (AddressSanitizer would
// catch the use), and state changes are refused or marked as the user would expect.
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/commandids.h"
#include "document/taxdoc.h"
#include "fields/fieldedit.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "storage/memdatafile.h"
#include "testenv.h"
#include "views/formpagewnd.h"
#include "views/formsview.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

namespace {

using qv::CTaxApp;

constexpr const char* kSaveChanges =
    "The currently opened return has been modified. \n\nDo you wish to save the changes?";

std::string at(const std::string& name) {
    return qvtest::env().root + name;
}

// A return made by the return tool, with one W-2 whose employer is `employer`.
std::string makeReturn(const std::string& name, const std::string& employer) {
    const std::string path = at(name);
    const std::string tool = "'" + qvtest::binDir() + "qvreturn'";
    EXPECT_EQ(0, std::system((tool + " new '" + path + "'").c_str()));
    EXPECT_EQ(0, std::system((tool + " add '" + path + "' USDW2 >/dev/null").c_str()));
    EXPECT_EQ(
        0, std::system((tool + " set '" + path + "' USDW2.EMPLOYER,1 '" + employer + "'").c_str()));
    return path;
}

void answerFileDialogs(std::deque<std::string> answers) {
    pf::setFileDialogHandler([answers](const pf::FileDialogSpec&) mutable {
        std::string answer = answers.empty() ? "" : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    });
}

// Clicks the dialog's OK button, the way a user ends it.
void clickOk(QDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(nullptr, box);
    box->button(QDialogButtonBox::Ok)->click();
}

class ReturnDataGuardTest : public ::testing::Test {
protected:
    void start(const QStringList& arguments = {}) {
        pf::Profile::app().writeString("Modules", "IL", "1");
        // The return tool leaves its last file in the settings; the program starts afresh.
        pf::Profile::app().writeString("DATA", "LAST FILE OPENED", "");
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"} + arguments)));
        QApplication::processEvents();
        // The program starts on the interview; these paths are about a form on screen.
        forms()->ShowDefaultForm();
        QApplication::processEvents();
        ASSERT_NE(nullptr, forms()->view());
    }
    void TearDown() override { app.ExitInstance(); }

    qv::FormViewHost* forms() { return app.forms(); }
    qv::CommandTable& commands() { return app.mainFrame()->commands(); }
    CTaxModule* il() { return app.modules().FindByName("IL"); }
    std::string shownForm() {
        CTaxModule* module = app.modules().GetByNumber(forms()->view()->fieldRef().module);
        return module->GetFormName(forms()->view()->fieldRef().form);
    }
    // Types into the field editor of the form on screen and leaves the field, so the page
    // reads and writes the copy it shows.
    void typeOnScreen(const char* keys) {
        CFieldEdit* edit = forms()->view()->page()->findChild<CFieldEdit*>();
        ASSERT_NE(nullptr, edit);
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        EXPECT_NE(0, pf::sendMessage(forms()->view(), pf::UM_COMMIT_FIELD, 0, 1));
        QApplication::processEvents();
    }
    void openIllinoisForm() {
        il()->SetActive(true);
        const int number = app.modules().IndexOf("IL");
        CFormManager* fm = il()->formManager();
        const int form = fm->FindForm("IL1040");
        CFormCopy* copy = fm->GetFormCopy(form, 1);
        ASSERT_NE(nullptr, copy);
        ASSERT_TRUE(forms()->OpenForm(
            {std::uint16_t(number), std::uint16_t(form), std::uint16_t(copy->GetCopyNumber()), 0}));
        ASSERT_EQ("IL1040", shownForm());
    }

    CTaxApp app;
};

TEST_F(ReturnDataGuardTest, ImportOfLastYearsReturnWithForm1040OnScreen) {
    const std::string lastYear = makeReturn("Smith.ta1", "Acme Tools");
    {
        CMemDataFile file;
        ASSERT_EQ(1, file.Open(lastYear));
        const std::string appData = "2001 DELUXE FINAL 1.0 1.0 1.0 0.0 0.0";
        file.Put("APPDATA", appData.c_str(), std::uint32_t(appData.size() + 1));
        ASSERT_EQ(1, file.Save());
    }
    start();
    ASSERT_EQ("USF1040", shownForm());
    typeOnScreen("Ann");
    answerFileDialogs({lastYear});
    qvtest::expectBox(
        "Importing a return will remove all previously entered data.\n\nDo you wish to continue?",
        pf::IDYES);
    qvtest::expectBox("Import is complete. Click on Step 1. Basic Information to get started.",
                      pf::IDOK);
    EXPECT_TRUE(commands().execute(qv::cmd::ImportPriorYear));
    QApplication::processEvents();
    ASSERT_NE(nullptr, forms()->view());
    EXPECT_EQ("USF1040", shownForm());
    EXPECT_TRUE(app.document()->isModified());
    typeOnScreen("Bo"); // the page works on the return as imported

    // Opening last year's file offers the import instead of binding the return to it.
    qvtest::expectBox(lastYear + " is a Quorva 2001 return. This year's program does not open "
                                 "last year's returns, so that they are never overwritten; "
                                 "their data is brought in with File > Import > Quorva 2001 "
                                 "Return.\n\nWould you like to import it into the open return "
                                 "now?",
                      pf::IDNO);
    answerFileDialogs({lastYear});
    EXPECT_TRUE(commands().execute(qv::cmd::OpenReturn));
    EXPECT_NE(lastYear, app.document()->pathName());
    typeOnScreen("C");
}

TEST_F(ReturnDataGuardTest, RestoreOfADamagedBackupOntoTheOpenReturn) {
    const std::string path = makeReturn("Smith.ta2", "Before");
    const std::string good = qvtest::readFile(path);
    const std::string damaged = at("Smith.bak");
    qvtest::writeFile(damaged, good.substr(0, good.size() / 3));
    start({QString::fromStdString(path)});
    ASSERT_EQ(path, app.document()->pathName());
    answerFileDialogs({damaged, path});
    qvtest::expectBox(path + " already exists.\nDo you want to replace it?", pf::IDYES);
    qvtest::expectBox(damaged + " is not a backup of a 2002 tax return. Nothing was restored.",
                      pf::IDOK);
    EXPECT_TRUE(commands().execute(qv::cmd::RestoreBackup));
    QApplication::processEvents();
    EXPECT_EQ(good, qvtest::readFile(path));
    EXPECT_EQ(path, app.document()->pathName());
    ASSERT_NE(nullptr, forms()->view());
    typeOnScreen("Ann");
}

TEST_F(ReturnDataGuardTest, SelectStateMarksTheReturnSoNewAsksToSave) {
    start();
    ASSERT_FALSE(app.document()->isModified());
    pf::queueDialogCallback([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_NE(nullptr, list);
        list->item(0)->setCheckState(Qt::Checked);
        clickOk(dialog);
    });
    EXPECT_TRUE(commands().execute(qv::cmd::SelectState));
    EXPECT_TRUE(il()->IsActive());
    EXPECT_TRUE(app.document()->isModified());
    qvtest::expectBox(kSaveChanges, pf::IDCANCEL);
    EXPECT_TRUE(commands().execute(qv::cmd::NewReturn));
    EXPECT_TRUE(il()->IsActive()); // cancelled: the return stays as it is
}

// The desktop session ending asks about unsaved changes as closing the window does; Cancel
// keeps the program (and the session) going.
TEST_F(ReturnDataGuardTest, TheEndOfTheSessionAsksAboutUnsavedChanges) {
    start();
    app.document()->SetReturnModified(true);
    qvtest::expectBox(kSaveChanges, pf::IDCANCEL);
    EXPECT_FALSE(app.mainFrame()->MayClose());
    qvtest::expectBox(kSaveChanges, pf::IDNO);
    EXPECT_TRUE(app.mainFrame()->MayClose());
    EXPECT_EQ(2u, qvtest::shownBoxes().size());
}

// A state whose form is on screen is neither removed nor reset; the form stays usable.
TEST_F(ReturnDataGuardTest, AStateWhoseFormIsOnScreenIsNeitherRemovedNorReset) {
    start();
    openIllinoisForm();
    const std::string name = il()->GetModuleName();
    pf::queueDialogCallback([](QDialog& dialog) {
        dialog.findChild<QListWidget*>()->item(0)->setCheckState(Qt::Unchecked);
        clickOk(dialog);
    });
    qvtest::expectBox("You must close all " + name + " state forms before removing the " + name +
                          " state module from your return.",
                      pf::IDOK, pf::MB_OK | pf::MB_ICONEXCLAMATION);
    EXPECT_TRUE(commands().execute(qv::cmd::SelectState));
    EXPECT_TRUE(il()->IsActive());
    EXPECT_EQ("IL1040", shownForm());

    pf::queueDialogCallback([](QDialog& dialog) {
        dialog.findChild<QListWidget*>()->item(0)->setSelected(true);
        clickOk(dialog);
    });
    qvtest::expectBox("You must first close all " + il()->GetModuleTitle() +
                          " state forms prior to re-setting its data.",
                      pf::IDOK);
    EXPECT_TRUE(commands().execute(qv::cmd::ResetStateData));
    EXPECT_EQ("IL1040", shownForm());
    // The page still reads its copy: drawn whole, its field stored.
    EXPECT_FALSE(forms()->view()->grab().isNull());
    EXPECT_NE(0, pf::sendMessage(forms()->view(), pf::UM_COMMIT_FIELD, 0, 1));

    // With Form 1040 on screen the state goes, and the return is marked.
    forms()->ShowDefaultForm();
    app.document()->SetReturnModified(false);
    pf::queueDialogCallback([](QDialog& dialog) {
        dialog.findChild<QListWidget*>()->item(0)->setCheckState(Qt::Unchecked);
        clickOk(dialog);
    });
    EXPECT_TRUE(commands().execute(qv::cmd::SelectState));
    EXPECT_FALSE(il()->IsActive());
    EXPECT_TRUE(app.document()->isModified());
    typeOnScreen("2");
}

} // namespace
