#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/appseams.h"
#include "core/commandtable.h"
#include "html/controls/dibbutton.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "output/reportgenerator.h"
#include "output/reportview.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "testenv.h"
#include "views/formsexpview.h"
#include "views/formsview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using qv::CReportView;
using qv::CTaxApp;

CReportView* shownReport(CTaxApp& app) {
    QApplication::processEvents();
    return dynamic_cast<CReportView*>(app.mainFrame()->mainView());
}

void addSale(CFormManager* fm, const char* property, const char* acquired, const char* sold,
             std::int64_t sales, std::int64_t basis) {
    const int form = fm->FindForm("USDCAPGAIN");
    CFormCopy* copy = fm->AddFormCopy(form, 1, 0);
    const auto field = [&](const char* name) {
        return copy->GetField(fm->FindField(form, name, 0));
    };
    field("PROPERTY")->SetText(property);
    field("DESCRIPTION")->SetText(property);
    field("ACQUIRED")->SetText(acquired);
    field("SOLD")->SetText(sold);
    field("SALES")->SetMoney(sales);
    field("BASIS")->SetMoney(basis);
    copy->SetCopyFlag(CF_CHANGED, 1);
    field("BASIS")->Refresh();
}

// The long-term gains report from the forms explorer, its sort buttons, a link back to the
// sale, and Close going back to where the user was.
TEST(ReportViewJourney, LongTermGainsFromTheExplorerSortLinkAndClose) {
    CTaxApp app;
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    CFormManager* fm = app.modules().federal()->formManager();
    addSale(fm, "Oak Industries", "02/01/1998", "11/15/2002", 1'000'000, 600'000);
    addSale(fm, "Maple Holdings & Co", "03/01/1999", "04/10/2002", 500'000, 376'550);
    addSale(fm, "Pine Short", "01/01/2002", "03/01/2002", 10'000, 5'000);
    app.mainFrame()->resize(1100, 640);
    app.mainFrame()->show();
    app.forms()->ShowDefaultForm();
    QApplication::processEvents();

    // Opening the long-term summary form in the explorer shows the report instead.
    app.seams().showFormsExplorer(0);
    auto* explorer = dynamic_cast<qv::CFormsExpView*>(app.mainFrame()->mainView());
    ASSERT_NE(nullptr, explorer);
    const int summary = fm->FindForm("USWD1P2");
    ASSERT_TRUE(explorer->SelectNode({1, 3, std::uint16_t(summary), 0, 0}));
    ASSERT_EQ(1, explorer->rightTree()->topLevelItemCount());
    EXPECT_EQ("Open Long Term Capital Gains Summary",
              explorer->rightTree()->topLevelItem(0)->text(0).toStdString());
    explorer->rightTree()->setCurrentItem(explorer->rightTree()->topLevelItem(0));
    if (app.newReturnFlag())
        qvtest::expectBox(qv::CFormsExpView::suggestionText(), pf::IDNO);
    EXPECT_TRUE(explorer->runCommand(qv::CFormsExpView::CmdOpen));
    CReportView* view = shownReport(app);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(qv::ReportLongTermGains, view->type());
    const qv::HistoryEntry& entry = app.history().at(std::size_t(app.history().index()));
    EXPECT_EQ(qv::HistoryEntry::Report, entry.kind);
    EXPECT_EQ(17, entry.subKind);
    EXPECT_EQ("2002 Long Term Capital Gains Summary", entry.title);

    // Sorted by description first; by date sold after the other button.
    EXPECT_TRUE(view->button(CReportView::IdSortByDescription)->isChecked());
    EXPECT_EQ(nullptr, view->button(CReportView::IdSortByCopy));
    EXPECT_LT(view->html().find("Maple Holdings &amp; Co"), view->html().find("Oak Industries"));
    EXPECT_EQ(std::string::npos, view->html().find("Pine Short"));
    QTest::mouseClick(view->button(CReportView::IdSortByDateSold), Qt::LeftButton);
    EXPECT_TRUE(view->button(CReportView::IdSortByDateSold)->isChecked());
    EXPECT_FALSE(view->button(CReportView::IdSortByDescription)->isChecked());
    EXPECT_LT(view->html().find("Maple Holdings"), view->html().find("Oak Industries"));
    QTest::mouseClick(view->button(CReportView::IdSortByDescription), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(QString::fromStdString(qvtest::artifactDir()) +
                                  "report_long_term_gains.png"));
    EXPECT_EQ(1, pf::sendMessage(view, pf::UM_COMMIT_FIELD, 0, 1));

    // The same report again changes nothing; the history keeps one entry for it.
    const std::size_t entries = app.history().size();
    app.seams().showReport(qv::ReportLongTermGains);
    EXPECT_EQ(view, shownReport(app));
    EXPECT_EQ(entries, app.history().size());

    // A sale's link opens its worksheet copy in the form view.
    ASSERT_FALSE(view->page()->linkWindows().empty());
    view->page()->activateLink("taxform:USDCAPGAIN,1");
    QApplication::processEvents();
    ASSERT_NE(nullptr, app.forms()->view());
    EXPECT_EQ(fm->FindForm("USDCAPGAIN"), app.forms()->view()->fieldRef().form);
    EXPECT_EQ(1, app.forms()->view()->fieldRef().copy);

    // Back returns to the report without a new entry; its Close goes back to the sale again.
    app.mainFrame()->commands().execute(32861);
    view = shownReport(app);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(qv::ReportLongTermGains, view->type());
    EXPECT_EQ(entries + 1, app.history().size());
    app.mainFrame()->commands().execute(32862); // Forward to the sale
    ASSERT_NE(nullptr, app.forms()->view());
    app.mainFrame()->commands().execute(32861);
    view = shownReport(app);
    ASSERT_NE(nullptr, view);
    QTest::mouseClick(view->button(CReportView::IdClose), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(nullptr, shownReport(app));
    app.ExitInstance();
}

TEST(ReportViewJourney, DepreciationMenuCommandShowsTheDepreciationButtons) {
    CTaxApp app;
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    app.mainFrame()->resize(1100, 640);
    app.mainFrame()->show();
    EXPECT_TRUE(app.mainFrame()->commands().execute(33023));
    CReportView* view = shownReport(app);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(qv::ReportDepreciation2002, view->type());
    EXPECT_TRUE(view->button(CReportView::IdSortByDate)->isChecked());
    EXPECT_EQ(qv::SortByDate, view->sortKey());
    view->chooseSort(CReportView::IdSortByCopy);
    EXPECT_EQ(qv::SortByCopy, view->sortKey());
    EXPECT_NE(std::string::npos, view->html().find("2002 Amortization Summary"));
    app.ExitInstance();
}

} // namespace
