/*
 * Drives the whole application in-process, with no separate binary: each test starts a CTaxApp,
 * seeds W-2 copies through the federal CFormManager, and then acts as a user would. It goes
 * through the seams hooks, the main frame's CommandTable, mouse clicks and direct widget access.
 * Modal dialogs are answered by callbacks queued with pf::queueDialogCallback before the command
 * or click that opens them. Expected message boxes are registered with qvtest::expectBox the same
 * way. Results are checked on the document (field money, the return file's details list) and on
 * the widgets, and screenshots go to the artifact directory.
 */
#include "app/frame/explorerbar.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/commandtable.h"
#include "document/taxdoc.h"
#include "fields/detailsstorehost.h"
#include "fields/fieldedit.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "output/formcastdialog.h"
#include "output/taxsummarydlg.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "storage/memdatafile.h"
#include "testenv.h"
#include "views/detailedinfodlg.h"
#include "views/detailedwnd.h"
#include "views/formpagewnd.h"
#include "views/formsexpview.h"
#include "views/formsview.h"
#include "views/formtoolbar.h"
#include "views/refundindicator.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qv::CFormsExpView;
using qv::CTaxApp;

// Grabs the widget as it is painted now and saves it as the named file under
// qvtest::artifactDir(). A failed save is reported as a non-fatal failure carrying the file name.
void screenshot(QWidget* widget, const char* name) {
    const QString path = QString::fromStdString(qvtest::artifactDir()) + QLatin1String(name);
    EXPECT_TRUE(widget->grab().save(path)) << name;
}

// Selects the grid cell, selects all of the editor's current text and types over it, so each call
// replaces the cell rather than appending. It stops the calling test body if the cell cannot be
// selected.
void typeCell(qv::CDetailedWnd& grid, int row, int column, const char* text) {
    ASSERT_TRUE(grid.selectCell(row, column));
    grid.editor()->selectAll();
    QTest::keyClicks(grid.editor(), QString::fromLatin1(text));
}

TEST(ExplorerJourney, ExplorerFormDetailsAndSummaryInTheMainWindow) {
    // Written before InitInstance; the tax summary at the end is expected to list an Illinois
    // return beside the federal one.
    pf::Profile::app().writeString("Modules", "IL", "1");
    CTaxApp app;
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    app.modules().FindByName("IL")->SetActive(true);
    CFormManager* fm = app.modules().federal()->formManager();
    const int w2 = fm->FindForm("USDW2");
    for (const char* employer : {"Acme Tools", "Birch Bakery"}) {
        CFormCopy* copy = fm->AddFormCopy(w2, 1, 0);
        copy->GetField(fm->FindField(w2, "EMPLOYER", 0))->SetText(employer);
        // Money is in cents here: the details total of 25,250.50 below reads back as 2'525'050, so
        // this is 25,000.00 per employer.
        copy->GetField(fm->FindField(w2, "WAGES", 0))->SetMoney(2'500'000);
        copy->SetCopyFlag(CF_CHANGED, 1);
        copy->GetField(fm->FindField(w2, "WAGES", 0))->Refresh();
    }
    qv::AppSeams& seams = app.seams();
    // The test calls all three hooks directly below, so it stops here if any of them is unset.
    ASSERT_TRUE(seams.showFormsExplorer && seams.showLineItemDetails && seams.showTaxSummary);
    app.mainFrame()->resize(1024, 720);
    app.mainFrame()->show();

    // The explorer becomes the main view and records its place.
    seams.showFormsExplorer(0);
    // Lets the view switch finish before mainView() is inspected.
    QApplication::processEvents();
    auto* explorer = dynamic_cast<CFormsExpView*>(app.mainFrame()->mainView());
    ASSERT_NE(nullptr, explorer);
    EXPECT_EQ(nullptr, app.forms()->view());
    // rfind with position 0 is a starts-with test on the title of the history entry the explorer
    // recorded as its own.
    EXPECT_EQ(0u, app.history()
                      .at(std::size_t(explorer->historyIndex()))
                      .title.rfind("Forms Explorer - Federal ", 0));
    ASSERT_TRUE(explorer->SelectNode({1, 2, std::uint16_t(w2), 0, 0}));
    // Makes the W-2's first row current in the right tree, giving the Open command a target.
    explorer->rightTree()->setCurrentItem(explorer->rightTree()->topLevelItem(0));
    screenshot(app.mainFrame(), "forms_explorer.png");

    // Alt+N's command opens the selected W-2 in the form view, which replaces the explorer.
    qv::CommandTable& commands = app.mainFrame()->commands();
    EXPECT_TRUE(commands.isEnabled(CFormsExpView::CmdOpen));
    // A new return: the explorer suggests Form 1040 first, once.
    qvtest::expectBox(CFormsExpView::suggestionText(), pf::IDNO);
    EXPECT_TRUE(commands.execute(CFormsExpView::CmdOpen));
    QApplication::processEvents();
    ASSERT_NE(nullptr, app.forms()->view());
    EXPECT_EQ(app.forms()->view(), app.mainFrame()->mainView());
    EXPECT_EQ(w2, app.forms()->view()->fieldRef().form);
    // Open is disabled once the form view has replaced the explorer.
    EXPECT_FALSE(commands.isEnabled(CFormsExpView::CmdOpen));

    // Line-item details on the wages box: five items, their total typed into the field.
    qv::CFormPageWnd* page = app.forms()->view()->page();
    CField* wages = page->copy()->GetField(fm->FindField(w2, "WAGES", 0));
    // Puts the page's focus on the wages field, so IdAddDetails works on that field.
    pf::sendMessage(page, pf::UM_GOTO_FIELD, wages->GetFieldNumber(), w2);
    ASSERT_EQ(wages, page->currentField());
    // Runs when IdAddDetails opens the details dialog modally inside execute() below, so it has to
    // be queued first.
    pf::queueDialogCallback([](QDialog& d) {
        auto& dialog = static_cast<qv::CDetailedInfoDlg&>(d);
        // The amounts add up to 4 × 6000.00 + 1250.50 = 25,250.50, which is the 2'525'050 cents
        // expected afterwards.
        const char* items[5][3] = {{"01/04/2002", "Base pay, first quarter", "6000.00"},
                                   {"04/05/2002", "Base pay, second quarter", "6000.00"},
                                   {"07/05/2002", "Base pay, third quarter", "6000.00"},
                                   {"10/04/2002", "Base pay, fourth quarter", "6000.00"},
                                   {"12/20/2002", "Year-end bonus", "1250.50"}};
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                typeCell(*dialog.grid(), row, column, items[row][column]);
        // Commits the cell still being edited (the last amount) before the dialog is screenshot
        // and accepted.
        ASSERT_TRUE(dialog.grid()->storeCell());
        dialog.grid()->selectCell(0, 0);
        screenshot(&dialog, "line_item_details.png");
        EXPECT_TRUE(dialog.ok());
    });
    EXPECT_TRUE(commands.execute(qv::formcmd::IdAddDetails));
    // The details total replaces the 25,000.00 that was set on the copy earlier.
    EXPECT_EQ(2'525'050, wages->GetMoney());
    // Only the first 30 characters of the list name are compared.
    EXPECT_EQ("DL_FEDERAL_USDW2_001_WAGES_000",
              CDetailsStoreHost::detailsListName(wages).substr(0, 30));
    // The stored list is one unit longer than five item records.
    EXPECT_EQ(1 + 5 * DETAILS_ITEM_SIZE,
              int(app.returnFile().GetLength(CDetailsStoreHost::detailsListName(wages))));

    // The refund indicator opens the tax summary on the federal return.
    QStringList returns;
    pf::queueDialogCallback([&returns](QDialog& d) {
        auto& summary = static_cast<qv::CTaxSummary&>(d);
        for (int i = 0; i < summary.returns()->count(); ++i)
            returns << summary.returns()->itemText(i);
        EXPECT_EQ(0, summary.returns()->currentIndex());
        screenshot(&summary, "tax_summary.png");
        summary.done(QDialog::Accepted);
    });
    qv::CRefundIndicator* indicator = app.forms()->toolbar()->refundIndicator();
    // Clicks whichever of the two buttons the indicator shows, owed or refund.
    QToolButton* button =
        indicator->showsOwed() ? indicator->owedButton() : indicator->refundButton();
    QTest::mouseClick(button, Qt::LeftButton);
    // The returns are listed in order, federal first, and index 0 was current when the summary
    // opened.
    EXPECT_EQ((QStringList{"Federal Return", "Illinois Return"}), returns);
    app.ExitInstance();
}

// At the window's smallest width: the explorer bar shows the selected module's amount whole,
// whatever its length; taking the state out of the return brings the federal amount back;
// the two columns keep their widths while the path of the selected node grows.
TEST(ExplorerJourney, BarAndColumnsAtTheSmallestWindow) {
    pf::Profile::app().writeString("Modules", "IL", "1");
    CTaxApp app;
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    CTaxModule* il = app.modules().FindByName("IL");
    il->SetActive(true);
    CFormManager* fm = app.modules().federal()->formManager();
    const int w2 = fm->FindForm("USDW2");
    CFormCopy* copy = fm->AddFormCopy(w2, 1, 0);
    // 123'456'789 cents is what the indicator must show as "$1,234,567.89".
    copy->GetField(fm->FindField(w2, "FEDWH", 0))->SetMoney(123'456'789);
    copy->SetCopyFlag(CF_CHANGED, 1);
    copy->GetField(fm->FindField(w2, "FEDWH", 0))->Refresh();
    qv::CMainFrame* frame = app.mainFrame();
    frame->showNormal();
    // Shrinks the frame to its minimum size, the narrowest layout the bar and columns must
    // survive.
    frame->resize(frame->minimumSize());
    app.seams().showFormsExplorer(0);
    QApplication::processEvents();
    auto* explorer = dynamic_cast<CFormsExpView*>(frame->mainView());
    ASSERT_NE(nullptr, explorer);
    // The explorer bar's own indicator, not the one on the form toolbar used in the first test.
    const qv::CRefundIndicator* indicator = frame->explorerBarContent()->refundIndicator();

    ASSERT_TRUE(explorer->SelectNode({1, 1, 0, 0, 0}));
    pf::sendMessage(frame, pf::UM_VALUE_STORED);
    QApplication::processEvents();
    // The width every later node selection must keep.
    const int leftWidth = explorer->leftTree()->width();
    EXPECT_TRUE(indicator->showsFederal());
    EXPECT_EQ("$1,234,567.89", indicator->amountText().toStdString());
    const auto* amount = indicator->findChild<QLabel*>();
    ASSERT_NE(nullptr, amount);
    // The label is at least as wide as its size hint and lies wholly inside the bar, so no digit
    // is clipped.
    EXPECT_GE(amount->width(), amount->sizeHint().width()) << "the amount is cut";
    const QRect inBar(amount->mapTo(frame->explorerBarContent(), QPoint()), amount->size());
    EXPECT_TRUE(frame->explorerBarContent()->rect().contains(inBar)) << "the amount is cut";

    // Every node of the left tree in turn, whatever the length of its path.
    std::vector<QTreeWidgetItem*> nodes;
    // Walks the tree breadth-first. Children are appended as each node is reached, and indexing is
    // used instead of iterators because the vector grows during the loop.
    for (int i = 0; i < explorer->leftTree()->topLevelItemCount(); ++i)
        nodes.push_back(explorer->leftTree()->topLevelItem(i));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (int c = 0; c < nodes[i]->childCount(); ++c)
            nodes.push_back(nodes[i]->child(c));
        explorer->leftTree()->setCurrentItem(nodes[i]);
        QApplication::processEvents();
        EXPECT_EQ(leftWidth, explorer->leftTree()->width())
            << nodes[i]->text(0).toStdString() << ": the columns moved with the path";
    }

    const auto ilNumber = std::uint8_t(app.modules().IndexOf("IL"));
    ASSERT_TRUE(explorer->SelectNode({ilNumber, 1, 0, 0, 0}));
    QApplication::processEvents();
    // Once a node of the IL module is selected, the indicator stops showing the federal amount.
    EXPECT_FALSE(indicator->showsFederal());
    EXPECT_EQ(leftWidth, explorer->leftTree()->width()) << "the columns moved with the path";

    // The state leaves the return as Select State takes it out.
    il->SetActive(false);
    // Deactivating the module alone is not enough for the check below; the views are told to
    // update and the events are processed.
    app.document()->updateAllViews(4);
    QApplication::processEvents();
    EXPECT_TRUE(indicator->showsFederal()) << "the state's amount stays after it left";
    EXPECT_EQ("$1,234,567.89", indicator->amountText().toStdString());
    screenshot(frame, "forms_explorer_smallest.png");
}

// The details dialog's Print prints the rows as typed, before they are saved, through the
// program's print dialog; cancelling the dialog afterwards still saves nothing.
TEST(ExplorerJourney, DetailsPrintPrintsTheUnsavedItemsToAPdf) {
    // The IL module is not enabled here; only the federal W-2 is used.
    CTaxApp app;
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    CFormManager* fm = app.modules().federal()->formManager();
    const int w2 = fm->FindForm("USDW2");
    CFormCopy* copy = fm->AddFormCopy(w2, 1, 0);
    copy->GetField(fm->FindField(w2, "EMPLOYER", 0))->SetText("Acme Tools");
    // Opens the copy straight into the form view, without the explorer.
    app.forms()->OpenForm({1, std::uint16_t(w2), std::uint16_t(copy->GetCopyNumber()), 0}, 0,
                          false);
    qv::CFormPageWnd* page = app.forms()->view()->page();
    CField* wages = copy->GetField(fm->FindField(w2, "WAGES", 0));
    pf::sendMessage(page, pf::UM_GOTO_FIELD, wages->GetFieldNumber(), w2);
    ASSERT_EQ(wages, page->currentField());

    const std::string pdf = qvtest::env().root + "details.pdf";
    bool printEnabled = false;
    // The outer callback answers the details dialog. Inside it, a second callback is queued for
    // the print dialog before Print is clicked, because that dialog opens modally within the
    // click.
    pf::queueDialogCallback([&](QDialog& d) {
        auto& dialog = static_cast<qv::CDetailedInfoDlg&>(d);
        typeCell(*dialog.grid(), 0, 1, "Spring season wages");
        typeCell(*dialog.grid(), 0, 2, "4100.25");
        typeCell(*dialog.grid(), 1, 1, "Autumn season wages");
        typeCell(*dialog.grid(), 1, 2, "3900.00");
        dialog.comment()->setPlainText("Two seasonal contracts");
        printEnabled = pf::dlgItem(&dialog, qv::CDetailedInfoDlg::IdPrint)->isEnabled();
        pf::queueDialogCallback([&pdf](QDialog& p) {
            auto& print = dynamic_cast<qv::CFormcastDialog&>(p);
            EXPECT_EQ("Print Detailed Information", print.windowTitle().toStdString());
            // Chooses the combo's last entry and gives it the PDF path, so the print lands in a
            // file the test can read.
            print.printerCombo()->setCurrentIndex(print.printerCombo()->count() - 1);
            print.pdfFileEdit()->setText(QString::fromStdString(pdf));
            print.accept();
        });
        QTest::mouseClick(pf::dlgItemAs<QPushButton>(&dialog, qv::CDetailedInfoDlg::IdPrint),
                          Qt::LeftButton);
        // No callback is left over, so the print dialog did open and was answered.
        EXPECT_EQ(0u, pf::pendingDialogCallbacks());
        // Rejecting after printing: the check below confirms the details list in the return file
        // stays empty.
        dialog.reject();
    });
    app.mainFrame()->commands().execute(qv::formcmd::IdAddDetails);
    EXPECT_TRUE(printEnabled);
    EXPECT_EQ(0, app.returnFile().GetLength(CDetailsStoreHost::detailsListName(wages)));

    const std::string txt = qvtest::env().root + "details.txt";
    // The paths are quoted because they pass through the shell. The text is extracted in raw order
    // before being searched.
    ASSERT_EQ(0, std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()));
    const std::string text = qvtest::readFile(txt);
    for (const char* shown : {"Supporting Details", "Spring season wages", "4,100.25",
                              "Autumn season wages", "Two seasonal contracts"})
        EXPECT_NE(std::string::npos, text.find(shown)) << shown << "\n" << text;
    // The application printer outlives the test: later tests expect it as the program starts.
    pf::appPrinter().setOutputFileName(QString());
    pf::appPrinter().setOutputFormat(QPrinter::NativeFormat);
    app.ExitInstance();
}

} // namespace
