#include "app/calculator/calcrecord.h"
#include "app/calculator/calculatordlg.h"
#include "app/calculator/pagedialog.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/appseams.h"
#include "document/taxdoc.h"
#include "fields/fieldedit.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/profile.h"
#include "storage/memdatafile.h"
#include "testenv.h"
#include "views/formsview.h"

#include <quorva/formmanager.h>

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qv::CTaxApp;
using qv::FieldRef;
using qv::PageDialog;

void writeArchive(const std::string& name, const std::string& title, const std::string& entry,
                  const std::string& page) {
    // The test's program folder links to the built archives: replace the link, never write
    // through it into the build.
    std::filesystem::remove(qvtest::env().progDir + name);
    CMemDataFile archive;
    ASSERT_EQ(1, archive.Create(qvtest::env().progDir + name));
    ASSERT_EQ(1, archive.Put("TITLE", title.data(), std::uint32_t(title.size())));
    ASSERT_EQ(1, archive.Put(entry, page.data(), std::uint32_t(page.size())));
    ASSERT_EQ(1, archive.Save());
}

class PageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Profile::app().writeString("Modules", "IL", "1");
        pf::Profile::app().writeString("Modules", "NH", "1");
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
        app.modules().FindByName("IL")->SetActive(true);
        il = app.modules().IndexOf("IL");
        nh = app.modules().IndexOf("NH");
    }
    void TearDown() override { app.ExitInstance(); }

    CTaxModule* module(int number) { return app.modules().GetByNumber(number); }

    CTaxApp app;
    int il = 0;
    int nh = 0;
};

TEST_F(PageDialogTest, EveryModeNamesItsPageAndTitle) {
    CTaxModule* federal = module(1);
    CTaxModule* state = module(il);
    const struct {
        int mode;
        CTaxModule* module;
        const char* page;
        const char* title;
    } cases[] = {
        {1, federal, "Tax Guide/efinstructions.htm", "Federal Electronic Filing Instructions"},
        {6, nullptr, "Tax Guide/YEARSCOPE.htm", "Yearscope 2003"},
        {10, nullptr, "Tax Guide/pycomp.htm", "Prior Year Comparison Report"},
        {11, nullptr, "Tax Guide/jtvssep.htm", "Joint vs Separate Report"},
        {12, nullptr, "Tax Guide/average.htm", "National Averages Report"},
        {69, federal, "Tax Guide/USWEFFilingInst.htm",
         "Federal Electronic Filing Final Check list"},
        {69, state, "IL instructions/ILWEFFilingInst.htm",
         "Illinois Electronic Filing Final Check list"},
        {70, federal, "Tax Guide/USWFilingInst.htm", "Federal Paper Filing Instructions"},
        {70, state, "IL Instructions/ILFilingInst.htm", "Illinois Paper Filing Instructions"},
        {1, nullptr, "", ""},
        {69, nullptr, "", ""},
        {7, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.page);
        EXPECT_EQ(c.page, PageDialog::ArchivePage(c.mode, c.module));
        EXPECT_EQ(c.title, PageDialog::PageTitle(c.mode, c.module));
    }
}

TEST_F(PageDialogTest, StateInstructionsShowTheStatesArchiveAndAStateNotInTheReturnNothing) {
    writeArchive("IL INSTRUCTIONS.DAT", "Illinois Instructions", "FILE_ILFilingInst",
                 "<HTML><BODY><H2>Mailing your Illinois return</H2>"
                 "<A HREF=\"taxform:USF1040,1\">Form 1040</A></BODY></HTML>");
    qv::AppSeams& seams = app.seams();
    ASSERT_TRUE(seams.showPageDialog && seams.showLoanCalculator && seams.showReport);

    // New Hampshire is installed but not in the return: the dialog closes at once.
    seams.showPageDialog(70, FieldRef{std::uint16_t(nh), 0, 0, 0});
    EXPECT_EQ(0u, pf::pendingDialogCallbacks());

    bool shown = false;
    pf::queueDialogCallback([&](QDialog& d) {
        auto& dialog = dynamic_cast<PageDialog&>(d);
        shown = true;
        EXPECT_EQ("Illinois Paper Filing Instructions", dialog.windowTitle().toStdString());
        EXPECT_EQ("Illinois Instructions", dialog.page()->title());
        ASSERT_EQ(1u, dialog.page()->linkWindows().size());
        dialog.resize(640, 400);
        QApplication::processEvents();
        EXPECT_TRUE(dialog.grab().save(QString::fromStdString(qvtest::artifactDir()) +
                                       "page_dialog_instructions.png"));
        // A tax-form link opens the copy in the main window behind the dialog.
        dialog.page()->activateLink("taxform:USF1040,1");
        d.reject();
    });
    seams.showPageDialog(70, FieldRef{std::uint16_t(il), 0, 0, 0});
    EXPECT_TRUE(shown);
    ASSERT_NE(nullptr, app.forms()->view());
    CFormManager* fm = module(1)->formManager();
    EXPECT_EQ(fm->FindForm("USF1040"), app.forms()->view()->fieldRef().form);
}

} // namespace

namespace {

// Calculations saved from the calculator travel with the return file.
TEST_F(PageDialogTest, SavedCalculationsComeBackWithTheReturn) {
    bool shown = false;
    pf::queueDialogCallback([&](QDialog& d) {
        auto& dialog = dynamic_cast<qv::CCalculatorDlg&>(d);
        shown = true;
        EXPECT_TRUE(dialog.savings());
        dialog.description()->setEditText(QStringLiteral("College fund"));
        dialog.amount()->SetFieldText("100.00");
        dialog.rate()->SetFieldText("6");
        dialog.length()->setCurrentIndex(0);
        dialog.frequency()->setCurrentIndex(0);
        EXPECT_TRUE(dialog.Save());
        d.reject();
    });
    app.seams().showLoanCalculator(true);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(app.document()->isModified());
    const std::string path = qvtest::env().root + "Saved.ta2";
    ASSERT_TRUE(app.document()->DoSave(path));
    ASSERT_TRUE(app.document()->OnNewDocument());
    EXPECT_TRUE(qv::CalcRecords::Read(app.returnFile(), true).empty());
    ASSERT_TRUE(app.document()->OnOpenDocument(path));
    const std::vector<qv::CalcRecord> records = qv::CalcRecords::Read(app.returnFile(), true);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("College fund", records[0].description);
    EXPECT_EQ(10000, records[0].amount);
    EXPECT_EQ(12, records[0].months);
}

} // namespace
