/*
 * Drives the forms explorer view and its dialogs against a federal return with the Illinois module
 * active. The Explorer fixture replaces the view's callbacks for opening forms, showing reports,
 * the pending Form 1040 suggestion and marking the return modified with lambdas that record into
 * its members. Tests therefore assert on what the view asked for, not on windows it opened. They
 * select nodes in the left tree, click or double-click right-tree items, press buttons and keys,
 * and answer message boxes and dialogs queued ahead of the action that raises them. The last test
 * covers the supporting-forms chooser for a Form 1040 field.
 */
#include "../modules/moduletestsupport.h"

#include "fields/deletedlg.h"
#include "fields/explorerimages.h"
#include "fields/parentdialog.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "testenv.h"
#include "views/formsexpview.h"
#include "views/origformdlg.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using qv::CFormsExpView;
using qv::ExplorerNode;

// Returns the first-column text of each direct child, in tree order; grandchildren are not
// included.
QStringList texts(QTreeWidgetItem* parent) {
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

QStringList topTexts(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

class Explorer : public ModuleListTest {
protected:
    // Illinois is loaded and switched on so the left tree has a second module; InitEmptyReturn
    // must report exactly one return before the form manager is used.
    void SetUp() override {
        load({"IL"});
        ASSERT_EQ(1, modules.InitEmptyReturn());
        modules.FindByName("IL")->SetActive(true);
        fm = modules.federal()->formManager();
        view = std::make_unique<CFormsExpView>(modules);
        // The callbacks below stand in for the main window: openForm records each requested
        // reference and reports success, and the suggestion callbacks read and clear the fixture's
        // flag.
        view->returnFile = &returnFile;
        view->history = &history;
        view->openForm = [this](const qv::FieldRef& ref, int) {
            opened.push_back(ref);
            return true;
        };
        view->showReport = [this](int kind) { reports.push_back(kind); };
        view->suggestionPending = [this] { return suggestion; };
        view->clearSuggestion = [this] { suggestion = false; };
        view->markModified = [this] { ++modified; };
        view->resize(900, 600);
        // The view is shown so its items get visual rectangles that mouse clicks can target.
        view->show();
    }
    void TearDown() override {
        // The view is destroyed before the modules it was built on are torn down.
        view.reset();
        ModuleListTest::TearDown();
    }
    int form(const char* name) { return fm->FindForm(name); }
    // Builds a left-tree node for a federal form: module 1, the given category, the form index and
    // zero for the rest.
    ExplorerNode node(const char* name, std::uint8_t category) {
        return {1, category, std::uint16_t(form(name)), 0, 0};
    }
    // Finds a top-level right-tree item by its exact text and returns null when none matches.
    QTreeWidgetItem* rightItem(const QString& text) {
        for (int i = 0; i < view->rightTree()->topLevelItemCount(); ++i) {
            if (view->rightTree()->topLevelItem(i)->text(0) == text)
                return view->rightTree()->topLevelItem(i);
        }
        return nullptr;
    }
    // Clicks a right-tree item as the user would.
    void click(QTreeWidgetItem* item) {
        // An ASSERT here leaves only click, not the calling test, so a missing item fails the test
        // while the caller carries on.
        ASSERT_NE(nullptr, item);
        QTreeWidget* tree = item->treeWidget();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }

    CFormManager* fm = nullptr;
    std::unique_ptr<CFormsExpView> view;
    qv::HistoryList history;
    // Every reference the view asked openForm to open, in order.
    std::vector<qv::FieldRef> opened;
    // Report kinds passed to showReport.
    std::vector<int> reports;
    // What suggestionPending reports; clearSuggestion resets it to false.
    bool suggestion = false;
    // Number of markModified calls.
    int modified = 0;
};

TEST_F(Explorer, TreesShowModulesCategoriesAndKindsAndStartOnTheFirstState) {
    // Mode 2 starts on the first state module rather than the federal one.
    view->InitialUpdate(2);
    QTreeWidget* left = view->leftTree();
    ASSERT_EQ((QStringList{"Federal", "Illinois"}), topTexts(left));
    EXPECT_EQ((QStringList{"Forms and Schedules", "Documents Received", "Worksheets"}),
              texts(left->topLevelItem(0)));
    // Only categories with kinds appear: Illinois receives no documents; hidden kinds never show.
    EXPECT_EQ((QStringList{"Forms and Schedules", "Worksheets"}), texts(left->topLevelItem(1)));
    const QStringList federalWorksheets = texts(left->topLevelItem(0)->child(2));
    EXPECT_TRUE(federalWorksheets.contains("Federal Short Term Capital Gains Summary"));
    EXPECT_FALSE(federalWorksheets.contains("Federal Federal Summary"));
    // Mode 2: the first form of the first state, its contents on the right.
    const std::optional<ExplorerNode> start = view->nodeOf(left->currentItem());
    ASSERT_TRUE(start);
    // Module 2 is Illinois, the only state loaded.
    EXPECT_EQ(2, start->module);
    EXPECT_EQ(QStringLiteral("Contents of : Illinois\\Forms and Schedules\\Illinois Form IL-1040"),
              view->contentsLabel());
    EXPECT_EQ(QStringLiteral("Illinois Form IL-1040 - Untitled copy"),
              view->rightTree()->topLevelItem(0)->text(0));
}

TEST_F(Explorer, CopiesAndTheNewCopyLineFollowTheCopyLimit) {
    const int w2 = form("USDW2");
    // Of the two W-2 copies, the first takes its caption from the EMPLOYER field after Refresh and
    // the second stays untitled.
    CFormCopy* acme = fm->AddFormCopy(w2, 1, 0);
    CField* employer = acme->GetField(fm->FindField(w2, "EMPLOYER", 0));
    employer->SetText("ACME");
    employer->Refresh();
    fm->AddFormCopy(w2, 1, 0);
    view->InitialUpdate(0, node("USDW2", 2));
    EXPECT_EQ(
        (QStringList{"Federal Form W-2 - ACME", "Federal Form W-2 - Untitled copy", "New Copy"}),
        topTexts(view->rightTree()));
    // A kind with copies shows the filled image in the left tree; once its last copy is deleted it
    // shows the folder image, as a later test checks.
    EXPECT_EQ(qv::ImgFilled, qv::itemImage(view->leftTree()->currentItem()));
    // Form 1040 has its one copy: no "New Copy" line.
    ASSERT_TRUE(view->SelectNode(node("USF1040", 1)));
    EXPECT_EQ((QStringList{"Federal Form 1040 - Untitled copy"}), topTexts(view->rightTree()));
    // The capital gains summaries offer their reports instead.
    ASSERT_TRUE(view->SelectNode(node("USWD1P1", 3)));
    EXPECT_EQ((QStringList{"Open Short Term Capital Gains Summary"}), topTexts(view->rightTree()));
}

TEST_F(Explorer, KeysAndClicksOpenCopiesAndCategories) {
    view->InitialUpdate(1);
    // Down in the left tree moves to the next kind and lists it.
    view->leftTree()->setFocus();
    // Down moves to the next sibling kind, so the form index must change.
    const std::optional<ExplorerNode> before = view->nodeOf(view->leftTree()->currentItem());
    QTest::keyClick(view->leftTree(), Qt::Key_Down);
    const std::optional<ExplorerNode> after = view->nodeOf(view->leftTree()->currentItem());
    ASSERT_TRUE(before && after);
    EXPECT_NE(before->form, after->form);
    // A category on the right opens as its left item.
    ASSERT_TRUE(view->SelectNode({1, 0, 0, 0, 0}));
    click(rightItem("Documents Received"));
    // Open on a category item moves the left tree to that category instead of opening a form.
    EXPECT_TRUE(view->press(CFormsExpView::IdOpen));
    EXPECT_EQ(QStringLiteral("Documents Received"), view->leftTree()->currentItem()->text(0));
    // Double-clicking a copy opens it through OpenForm and remembers the node.
    ASSERT_TRUE(view->SelectNode(node("USF1040", 1)));
    QTreeWidgetItem* copy = view->rightTree()->topLevelItem(0);
    // The single click makes the copy current before the double click opens it.
    click(copy);
    QTest::mouseDClick(view->rightTree()->viewport(), Qt::LeftButton, {},
                       view->rightTree()->visualItemRect(copy).center());
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ((qv::FieldRef{1, std::uint16_t(form("USF1040")), 1, 0}), opened[0]);
    // The opened form's index is stored in the application profile's DATA section under ExpForm.
    EXPECT_EQ(form("USF1040"), pf::Profile::app().getInt("DATA", "ExpForm", 0));
    // The accelerator's command acts only while its button is enabled.
    EXPECT_FALSE(view->isCommandEnabled(CFormsExpView::CmdDelete));
    EXPECT_FALSE(view->runCommand(CFormsExpView::CmdDelete));
    // Double-clicking a kind without copies on the left asks for a new copy.
    ASSERT_TRUE(view->SelectNode(node("USDW2", 2)));
    const QPoint kind = view->leftTree()->visualItemRect(view->leftTree()->currentItem()).center();
    // Clicking first makes the kind current so the double click lands on the selected item.
    QTest::mouseClick(view->leftTree()->viewport(), Qt::LeftButton, {}, kind);
    QTest::mouseDClick(view->leftTree()->viewport(), Qt::LeftButton, {}, kind);
    QApplication::processEvents();
    ASSERT_EQ(2u, opened.size());
    // Copy number 0 in the reference is how the request for a new copy reaches openForm.
    EXPECT_EQ((qv::FieldRef{1, std::uint16_t(form("USDW2")), 0, 0}), opened[1]);
}

TEST_F(Explorer, CapitalGainsLineOpensTheReportAndMakesNoCopy) {
    view->InitialUpdate(0, node("USWD1P1", 3));
    click(rightItem("Open Short Term Capital Gains Summary"));
    // The report line calls showReport and neither opens a form nor adds a copy.
    EXPECT_TRUE(view->runCommand(CFormsExpView::CmdOpen));
    EXPECT_EQ(std::vector<int>{16}, reports);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(0, fm->GetCopyCount(form("USWD1P1")));
}

TEST_F(Explorer, Form1040SuggestionIsAskedOnce) {
    // With a suggestion pending, opening a new copy first asks whether to use Form 1040; the
    // queued box answers No.
    suggestion = true;
    view->InitialUpdate(0, node("USDW2", 2));
    click(rightItem("New Copy"));
    qvtest::expectBox(CFormsExpView::suggestionText(), pf::IDNO,
                      pf::MB_YESNO | pf::MB_ICONQUESTION);
    EXPECT_TRUE(view->press(CFormsExpView::IdOpen));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(form("USDW2"), opened[0].form);
    // Answering cleared the flag through clearSuggestion, so the next press opens without asking.
    EXPECT_FALSE(suggestion);
    EXPECT_TRUE(view->press(CFormsExpView::IdOpen)); // no second question
    EXPECT_EQ(2u, opened.size());
    // Answered Yes, the target becomes Form 1040.
    suggestion = true;
    qvtest::expectBox(CFormsExpView::suggestionText(), pf::IDYES);
    EXPECT_TRUE(view->press(CFormsExpView::IdOpen));
    // Yes redirects the open to the existing Form 1040 copy 1 instead of a new W-2.
    EXPECT_EQ((qv::FieldRef{1, std::uint16_t(form("USF1040")), 1, 0}), opened.back());
}

TEST_F(Explorer, DeletingTheLastCopyChangesTheKindsImage) {
    const int w2 = form("USDW2");
    CField* employer = fm->AddFormCopy(w2, 1, 0)->GetField(fm->FindField(w2, "EMPLOYER", 0));
    employer->SetText("ACME");
    employer->Refresh();
    view->InitialUpdate(0, node("USDW2", 2));
    click(rightItem("Federal Form W-2 - ACME"));
    // The W-2 copy is optional, so Delete is enabled; its confirmation defaults to the second
    // button.
    ASSERT_TRUE(view->button(CFormsExpView::IdDelete)->isEnabled());
    qvtest::expectBox("Do you wish to delete Federal Form W-2 - ACME?", pf::IDYES,
                      pf::MB_YESNO | pf::MB_ICONQUESTION | pf::MB_DEFBUTTON2);
    // The Delete key runs the same deletion as the button, and markModified is called once.
    QTest::keyClick(view->rightTree(), Qt::Key_Delete);
    EXPECT_EQ(0, fm->GetCopyCount(w2));
    EXPECT_EQ(1, modified);
    EXPECT_EQ(qv::ImgFolder, qv::itemImage(view->leftTree()->currentItem()));
    EXPECT_EQ((QStringList{"New Copy"}), topTexts(view->rightTree()));
    // Required copies cannot be deleted: the button stays off.
    ASSERT_TRUE(view->SelectNode(node("USF1040", 1)));
    click(view->rightTree()->topLevelItem(0));
    EXPECT_FALSE(view->button(CFormsExpView::IdDelete)->isEnabled());
}

TEST_F(Explorer, RecreatedCopyNamesTheFormsTransferringIntoIt) {
    // Deleting the only Form 1040A copy makes it be recreated, so its count stays 1 and a notice
    // names Form 1040 as the form transferring into it.
    view->InitialUpdate(0, node("USF1040A", 1));
    click(view->rightTree()->topLevelItem(0));
    qvtest::expectBox("Do you wish to delete Federal Form 1040A?", pf::IDYES);
    QString caption, group;
    QStringList kinds;
    // The callback runs when the next dialog opens, reads the notice and accepts it; the cast
    // assumes that dialog is a CParentDialog.
    pf::queueDialogCallback([&](QDialog& d) {
        auto& notice = static_cast<qv::CParentDialog&>(d);
        caption = d.windowTitle();
        group = notice.group()->title();
        kinds = texts(notice.tree()->topLevelItem(0));
        d.accept();
    });
    EXPECT_TRUE(view->press(CFormsExpView::IdDelete));
    EXPECT_EQ(QStringLiteral("Form Recreated"), caption);
    EXPECT_EQ(QStringLiteral("Forms Transferring Information"), group);
    EXPECT_EQ((QStringList{"Form 1040"}), kinds);
    EXPECT_EQ(1, fm->GetCopyCount(form("USF1040A")));
}

TEST_F(Explorer, RelatedCopiesAreListedBeforeTheyAreDeleted) {
    const int w2 = form("USDW2");
    CFormCopy* parent = fm->AddFormCopy(w2, 1, 0);
    // The continuation copy is made a child of the W-2 copy, so deleting the W-2 opens the delete
    // dialog listing both, parent first.
    fm->AddFormCopy(form("USDW2C"), 1, 0)->SetParentCopy(parent, 1);
    view->InitialUpdate(0, node("USDW2", 2));
    click(view->rightTree()->topLevelItem(0));
    QStringList listed;
    pf::queueDialogCallback([&](QDialog& d) {
        auto& dialog = static_cast<qv::CDeleteDlg&>(d);
        listed << dialog.tree()->topLevelItem(0)->text(0) << texts(dialog.tree()->topLevelItem(0));
        // The confirmation that deleteForms raises inside the dialog is queued before it is
        // called.
        qvtest::expectBox(qv::CDeleteDlg::kConfirm, pf::IDYES);
        dialog.deleteForms();
    });
    EXPECT_TRUE(view->press(CFormsExpView::IdDelete));
    EXPECT_EQ((QStringList{"Federal Form W-2", "Federal Form W-2 Continuation"}), listed);
    EXPECT_EQ(0, fm->GetCopyCount(w2));
    EXPECT_EQ(0, fm->GetCopyCount(form("USDW2C")));
}

TEST_F(Explorer, KindsMadeFromParentsExplainWhereTheyComeFrom) {
    // Form 4562 is made from parent forms, so New Copy opens a chooser of kinds; accepting it
    // without a pick makes the press report false and adds no copy.
    view->InitialUpdate(0, node("USF4562", 1));
    QString text;
    int kinds = 0;
    pf::queueDialogCallback([&](QDialog& d) {
        auto& dialog = static_cast<qv::CParentDialog&>(d);
        EXPECT_EQ(QStringLiteral("Open a form"), d.windowTitle());
        kinds = dialog.kindCount();
        d.accept();
    });
    click(rightItem("New Copy"));
    EXPECT_FALSE(view->press(CFormsExpView::IdOpen));
    EXPECT_GT(kinds, 3);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(0, fm->GetCopyCount(form("USF4562")));
}

TEST_F(Explorer, SupportingFormsOfAFieldOfferTheirCopiesAndANewOne) {
    const int w2 = form("USDW2");
    CField* employer = fm->AddFormCopy(w2, 1, 0)->GetField(fm->FindField(w2, "EMPLOYER", 0));
    employer->SetText("ACME");
    employer->Refresh();
    // The first field of Form 1040 copy 1 is the field whose supporting forms the dialog lists.
    const qv::FieldRef field{1, std::uint16_t(form("USF1040")), 1, 0};
    qv::COrigFormDlg dialog(modules, field, {&returnFile, {}, nullptr});
    // The W-2 with its copy and a new one, the dependents with a new one.
    EXPECT_EQ(3, dialog.lineCount());
    QTreeWidgetItem* kind = dialog.tree()->topLevelItem(0);
    EXPECT_EQ(QStringLiteral("Form W-2 - Wage and Tax Statement"), kind->text(0));
    EXPECT_EQ((QStringList{"ACME", "New Copy"}), texts(kind));
    pf::queueDialogCallback([](QDialog& d) {
        auto& chooser = static_cast<qv::COrigFormDlg&>(d);
        // Child 1 of the W-2 kind is its New Copy line.
        chooser.tree()->setCurrentItem(chooser.tree()->topLevelItem(0)->child(1));
        EXPECT_TRUE(chooser.openSelected());
    });
    const std::optional<qv::SupportingPick> pick = dialog.choose();
    ASSERT_TRUE(pick);
    // The pick is the W-2 with copy 0, meaning a new copy, and it is not made a child of the
    // field's copy.
    EXPECT_EQ((qv::FieldRef{1, std::uint16_t(w2), 0, 0}), pick->ref);
    EXPECT_FALSE(pick->childOfFieldCopy);
}

} // namespace
