#include "../modules/moduletestsupport.h"

#include "fields/fieldedit.h"
#include "modules/taxmodule.h"
#include "output/taxsummarydlg.h"
#include "testenv.h"
#include "views/formpagewnd.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

using qv::CTaxSummary;

QStringList entryTexts(const CTaxSummary& dialog) {
    QStringList out;
    for (int i = 0; i < dialog.returns()->count(); ++i)
        out << dialog.returns()->itemText(i);
    return out;
}

class TaxSummary : public ModuleListTest {
protected:
    void start(bool withState) {
        load({"IL"});
        ASSERT_EQ(1, modules.InitEmptyReturn());
        if (withState)
            modules.FindByName("IL")->SetActive(true);
        fm = modules.federal()->formManager();
        const int w2 = fm->FindForm("USDW2");
        CFormCopy* copy = fm->AddFormCopy(w2, 1, 0);
        CField* wages = copy->GetField(fm->FindField(w2, "WAGES", 0));
        wages->SetMoney(5'000'000);
        wages->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        wages->Refresh();
    }
    int copies(const char* module, const char* form) {
        CFormManager* m = modules.FindByName(module)->formManager();
        return m->GetCopyCount(m->FindForm(form));
    }
    CFormManager* fm = nullptr;
};

TEST_F(TaxSummary, ShowsAndSwitchesTheFederalAndStateSummaries) {
    start(true);
    ASSERT_EQ(0, copies("FEDERAL", "FEDERALSummary"));
    {
        CTaxSummary dialog(modules, true);
        EXPECT_EQ((QStringList{"Federal Return", "Illinois Return"}), entryTexts(dialog));
        EXPECT_EQ(0, dialog.returns()->currentIndex());
        EXPECT_EQ(fm->FindForm("FEDERALSummary"), dialog.page()->fieldRef().form);
        EXPECT_EQ(1, dialog.page()->fieldRef().module);
        dialog.returns()->setCurrentIndex(1);
        EXPECT_EQ(2, dialog.page()->fieldRef().module);
        EXPECT_EQ("ILSummary", dialog.page()->layoutName());
        EXPECT_TRUE(dialog.page()->copy()->TestFlag(CF_OPEN));
    }
    // The copies made for the dialog stay, no longer marked open.
    EXPECT_EQ(1, copies("FEDERAL", "FEDERALSummary"));
    EXPECT_EQ(1, copies("IL", "ILSummary"));
    EXPECT_FALSE(fm->GetFormCopy(fm->FindForm("FEDERALSummary"), 1)->TestFlag(CF_OPEN));
}

TEST_F(TaxSummary, AStateIndicatorOpensTheFirstStateOnlyWhenThereIsOne) {
    struct Case {
        bool withState;
        bool federal;
        int shown;
    } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        modules.UnloadAll();
        start(c.withState);
        CTaxSummary dialog(modules, c.federal);
        EXPECT_EQ(c.shown, dialog.returns()->currentIndex()) << c.withState << c.federal;
        EXPECT_EQ(c.shown + 1, dialog.page()->fieldRef().module) << c.withState << c.federal;
    }
}

TEST_F(TaxSummary, KeysOnThePageEditNothingAndEscapeCloses) {
    start(false);
    CTaxSummary dialog(modules, true);
    dialog.show();
    QApplication::processEvents();
    const int kind = fm->FindForm("FEDERALSummary");
    CField* income = fm->GetFormCopy(kind, 1)->GetField(fm->FindField(kind, "INCOME", 0));
    const std::int64_t before = income->GetMoney();
    ASSERT_EQ(5'000'000, before);
    QWidget* target = dialog.page()->editor()->isVisible()
                          ? static_cast<QWidget*>(dialog.page()->editor())
                          : static_cast<QWidget*>(dialog.page());
    QTest::keyClicks(target, "999");
    QTest::keyClick(target, Qt::Key_Tab);
    EXPECT_EQ(before, income->GetMoney());
    EXPECT_FALSE(income->TestFlag(FF_OVERRIDDEN));
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TaxSummary, PrintsTheShownSummaryWithItsValues) {
    start(false);
    const std::string pdf = qvtest::artifactDir() + "TaxSummary.pdf";
    std::remove(pdf.c_str());
    setenv("QUORVA_PRINT_PDF", pdf.c_str(), 1);
    CTaxSummary dialog(modules, true);
    const bool printed = dialog.print();
    unsetenv("QUORVA_PRINT_PDF");
    ASSERT_TRUE(printed);
    const std::string out = qvtest::env().root + "summary.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + out + "'").c_str()));
    const std::string text = qvtest::readFile(out);
    EXPECT_NE(std::string::npos, text.find("Federal Return Summary")) << text;
    EXPECT_NE(std::string::npos, text.find("50,000.00")) << text;
}

// In the main window at its smallest size the summary fits the window and shows all of the
// summary form, without a wide empty margin around it.
TEST_F(TaxSummary, FitsTheSmallestMainWindowAndItsSummary) {
    start(true);
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 696, 600);
    CTaxSummary dialog(modules, true, &mainWindow);
    dialog.show();
    QApplication::processEvents();
    const QSize page = dialog.page()->pageSize();
    ASSERT_FALSE(page.isEmpty());
    EXPECT_LE(dialog.width(), mainWindow.width());
    EXPECT_LE(dialog.height(), mainWindow.height());
    const QSize shown = dialog.page()->viewport()->size();
    EXPECT_GE(shown.width(), page.width()) << "the summary is cut at the side";
    EXPECT_GE(shown.height(), page.height()) << "the summary is cut at the foot";
    EXPECT_LE(shown.height(), page.height() + 16) << "empty space below the summary";
    EXPECT_LE(shown.width(), page.width() + 16) << "empty space beside the summary";
}

} // namespace
