/*
 * Tests drive the interview view over the real module list, checking what it shows and what it
 * writes back to the return. The fixture builds a chain in which each object takes the one before
 * by reference: the details store and modules are loaded, then ModuleListSet, InterviewEngine,
 * InterviewFlow and CTaxView, and TearDown releases them in reverse. Tests show hand-made
 * questions or load named ones through the flow, then run view commands, page commands or window
 * messages. They check the current question's name, field and flag state, the shown panes and
 * buttons, and the order of focus. Message boxes are answered ahead of time with
 * qvtest::expectBox, and qvtest::shownBoxes counts them afterwards.
 */
#include "core/appseams.h"
#include "fields/detailsstorehost.h"
#include "html/window/htmlurlwnd.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "script/alertfilter.h"
#include "script/interviewengine.h"
#include "script/interviewflow.h"
#include "script/modulelistset.h"
#include "script/topiclist.h"
#include "storage/memdatafile.h"
#include "testenv.h"
#include "views/pagecommands.h"
#include "views/stepspanel.h"
#include "views/taxview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The box the step commands show when a later step is asked for while USFInterviewA.Step1Comp is
// unset; it is handed to qvtest::expectBox with its line breaks and blanks as written.
constexpr const char* kStepOne =
    "You haven't completed Step 1. Basic Information.\r\n"
    "Completing the steps in order can make completing your \r\n"
    "return faster and easier. \r\n\r\n Would you like to start with Step 1 now?";

// The real interview view over the reference federal module (and Illinois when asked), on
// the small interview script of the fixtures.
class TaxViewTest : public ::testing::Test {
protected:
    // Builds the whole chain for one test. withIllinois adds the IL entry to the Modules profile
    // section before LoadModules runs, so the state module is loaded with the federal one. Store,
    // details store and return file are wired in before loading.
    void start(bool withIllinois = false) {
        if (withIllinois)
            pf::Profile::app().writeString("Modules", "IL", "1");
        // Each test gets a fresh copy of the fixture script in the program folder, overwriting
        // whatever an earlier test left there.
        fs::copy_file(qvtest::fixture("interview/flow/IV_USInterview.ivs"),
                      qvtest::env().progDir + "IV_USInterview.ivs",
                      fs::copy_options::overwrite_existing);
        store = std::make_unique<CDetailsStoreHost>(modules, returnFile);
        modules.setDetailsStore(store.get());
        modules.setReturnFile(&returnFile);
        ASSERT_EQ(1, modules.LoadModules());
        set = std::make_unique<qv::ModuleListSet>(modules);
        fed = modules.federal()->formManager();
        engine = std::make_unique<InterviewEngine>(*set);
        flow = std::make_unique<InterviewFlow>(*engine, *set);
        view = std::make_unique<CTaxView>(*flow, *set);
        // The view is sized and shown so that visibility, focus and window activation behave as on
        // screen.
        view->resize(1000, 700);
        view->show();
    }
    // Each object holds a reference to the one built before it, so they are released newest first,
    // and the modules are unloaded last.
    void TearDown() override {
        view.reset();
        flow.reset();
        engine.reset();
        modules.UnloadAll();
    }
    // Ordinals are 1-based copy positions. The result is nullptr when the form has no copy at that
    // ordinal, as for USDW4 in SetFieldsOnCopiesAppliedAndInverted, where no copy is ever added.
    CField* field(const char* form, int ordinal, const char* name, int element = 0) {
        const int index = fed->FindForm(form);
        CFormCopy* copy = fed->GetFormCopy(index, ordinal);
        return copy ? copy->GetField(fed->FindField(index, name, element)) : nullptr;
    }
    // A missing copy and an unset field both read as false here.
    bool isSet(const char* form, int ordinal, const char* name) {
        CField* f = field(form, ordinal, name);
        return f && f->IsSet();
    }
    // A bare page question. The name "Page" is what MainWindowHearsOfEachQuestionBeforeItIsDrawn
    // hears for it, and rh and windows are the comma lists the view parses.
    Question page(const std::string& rh, const std::string& windows) {
        Question q;
        q.script = "IV_USTest";
        q.name = "Page";
        q.rhControls = rh;
        q.windows = windows;
        q.text = "<p>x</p>";
        return q;
    }
    // Empty when the engine has no current question, so comparisons never dereference null.
    std::string shownName() const {
        Question* q = engine->currentQuestion();
        return q ? q->name : std::string();
    }

    // Declaration order matters: returnFile and modules come before store, which is built from
    // both, so they outlive it when the fixture is destroyed.
    CMemDataFile returnFile;
    CModuleList modules;
    std::unique_ptr<CDetailsStoreHost> store;
    std::unique_ptr<qv::ModuleListSet> set;
    CFormManager* fed = nullptr;
    std::unique_ptr<InterviewEngine> engine;
    std::unique_ptr<InterviewFlow> flow;
    std::unique_ptr<CTaxView> view;
};

TEST_F(TaxViewTest, ContinueButtonAndPanesFollowTheQuestion) {
    start();
    struct Case {
        const char* rh;
        const char* windows;
        bool visible, enabled, form, help, history, page;
    };
    // A leading ~ shows Continue but disabled, and a control that is not listed hides it.
    // ID_HISTORYWND alone hides the page yet brings up help as well as history, while ID_FORMWND
    // opens only the form pane.
    const Case cases[] = {
        {"~ID_CONTINUE", "ID_HTMLWND", true, false, false, false, false, true},
        {"ID_CONTINUE,IDB_INTRO", "ID_HTMLWND,ID_HELPWND", true, true, false, true, true, true},
        {"IDB_REVIEW", "ID_HTMLWND,ID_FORMWND", false, false, true, false, false, true},
        {"", "ID_HISTORYWND", false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        Question q = page(c.rh, c.windows);
        view->ShowQuestion(q);
        // Continue's enabled state is checked both on the button and through IsCommandEnabled, so
        // menu and button agree.
        EXPECT_EQ(c.visible, view->continueButton()->isVisibleTo(view.get())) << c.rh;
        EXPECT_EQ(c.enabled, view->continueButton()->isEnabled()) << c.rh;
        EXPECT_EQ(c.enabled, view->IsCommandEnabled(CTaxView::Continue)) << c.rh;
        EXPECT_EQ(c.form, view->panes().form) << c.windows;
        EXPECT_EQ(c.help, view->panes().help) << c.windows;
        EXPECT_EQ(c.history, view->panes().history) << c.windows;
        EXPECT_EQ(c.page, view->page()->isVisibleTo(view.get())) << c.windows;
    }
    // The step buttons show as named; alert images in the first place read as red.
    Question q = page("IDB_INTRO,IDB_REVIEW", "ID_HTMLWND");
    // Four names go in and five images come out. IDB_EFALERT in the first slot reads as
    // IDB_REDALERT, NULL becomes an empty name, and IDB_LOGO fills the fifth place.
    q.lhImages = "IDB_EFALERT,IDB_YELLOWALERT,NULL,IDB_GREENALERT";
    view->ShowQuestion(q);
    // IDB_INTRO shows step button 1 and IDB_REVIEW shows button 5; button 2 is not named and stays
    // hidden.
    EXPECT_TRUE(view->stepButton(1)->isVisibleTo(view.get()));
    EXPECT_FALSE(view->stepButton(2)->isVisibleTo(view.get()));
    EXPECT_TRUE(view->stepButton(5)->isVisibleTo(view.get()));
    const std::array<std::string, 5> images{"IDB_REDALERT", "IDB_YELLOWALERT", "", "IDB_GREENALERT",
                                            "IDB_LOGO"};
    EXPECT_EQ(images, view->leftImages());
}

// Three USD1099R copies are added and the copy context names the second. CURRENTCOPY therefore
// touches only copy 2, while NEWCOPY for a form with no copies sets nothing.
TEST_F(TaxViewTest, SetFieldsOnCopiesAppliedAndInverted) {
    start();
    const int r = fed->FindForm("USD1099R");
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(nullptr, fed->AddFormCopy(r, 1, 0));
    CFormCopy* second = fed->GetFormCopy(r, 2);
    // The context is module 1, the form index and the copy's own copy number, not its ordinal.
    flow->setCopyContext({1, std::uint16_t(r), std::uint16_t(second->GetCopyNumber())});

    // A change of the return is told (it must be saved or asked about); the same values again
    // are no change.
    int changes = 0;
    flow->setOnReturnChanged([&] { ++changes; });
    Question q;
    q.setFields = {"USD1099R.IRA,CURRENTCOPY,1", "USDW4.EXEMPT,NEWCOPY,1"};
    // The first apply changes IRA on copy 2 and counts one change. The same list again changes
    // nothing, and inverted it clears the field, counting the second change.
    view->ApplySetFields(q, false);
    EXPECT_EQ((std::vector<bool>{false, true, false}),
              (std::vector<bool>{isSet("USD1099R", 1, "IRA"), isSet("USD1099R", 2, "IRA"),
                                 isSet("USD1099R", 3, "IRA")}));
    EXPECT_FALSE(isSet("USDW4", 1, "EXEMPT")); // NEWCOPY names no existing copy
    EXPECT_EQ(1, changes);
    view->ApplySetFields(q, false);
    EXPECT_EQ(1, changes);
    view->ApplySetFields(q, true);
    EXPECT_FALSE(isSet("USD1099R", 2, "IRA"));
    EXPECT_EQ(2, changes);

    // Names match regardless of case, and entries apply in order: ALLCOPIES sets IRA on copies 1
    // to 3, then "3,0" clears copy 3, leaving {true, true, false}.
    q.setFields = {"usd1099r.ira,ALLCOPIES,1", "USD1099R.IRA,3,0"};
    view->ApplySetFields(q, false);
    EXPECT_EQ((std::vector<bool>{true, true, false}),
              (std::vector<bool>{isSet("USD1099R", 1, "IRA"), isSet("USD1099R", 2, "IRA"),
                                 isSet("USD1099R", 3, "IRA")}));
    // A field set this way also carries FF_ENTERED.
    EXPECT_NE(0, field("USD1099R", 1, "IRA")->TestFlag(FF_ENTERED));
}

TEST_F(TaxViewTest, GroupChoiceOfZeroStopsTheLaterLines) {
    start();
    Question q;
    // The two piggyback lines are one choice group, so setting CA after IL leaves only CA set.
    q.setFields = {"USWEFWKSHT.PIGGYBACKIL,1,1", "USWEFWKSHT.PIGGYBACKCA,1,1"};
    view->ApplySetFields(q, false);
    EXPECT_FALSE(isSet("USWEFWksht", 1, "piggybackIL")); // the group's choice moved on to CA
    EXPECT_TRUE(isSet("USWEFWksht", 1, "piggybackCA"));

    // IL with value 0 ends the list: FEDEF is never set and CA keeps the group's choice.
    q.setFields = {"USWEFWKSHT.PIGGYBACKIL,1,0", "USWEFWKSHT.FEDEF,1,1"};
    view->ApplySetFields(q, false);
    EXPECT_FALSE(isSet("USWEFWksht", 1, "fedef"));
    EXPECT_TRUE(isSet("USWEFWksht", 1, "piggybackCA"));
    // Inverted, the zero becomes a choice and the lines go on.
    view->ApplySetFields(q, true);
    EXPECT_TRUE(isSet("USWEFWksht", 1, "piggybackIL"));
    EXPECT_FALSE(isSet("USWEFWksht", 1, "fedef"));
}

TEST_F(TaxViewTest, StepOneQuestionAnsweredNoIsNotAskedAgain) {
    start();
    ASSERT_FALSE(isSet("USFInterviewA", 1, "Step1Comp"));
    // Answering No goes on to Step 5 but marks Step1Comp, so the next step command shows no box.
    qvtest::expectBox(kStepOne, pf::IDNO);
    QTest::mouseClick(view->stepButton(5), Qt::LeftButton);
    EXPECT_EQ("Step5", shownName());
    EXPECT_TRUE(isSet("USFInterviewA", 1, "Step1Comp"));
    // No second box: an unexpected one would fail the test.
    EXPECT_TRUE(view->RunCommand(InterviewFlow::Step6));
    EXPECT_EQ("Step6", shownName());
    EXPECT_EQ(1u, qvtest::shownBoxes().size());

    // Yes runs Step 1 instead.
    field("USFInterviewA", 1, "Step1Comp")->SetChecked(0);
    qvtest::expectBox(kStepOne, pf::IDYES);
    EXPECT_TRUE(view->RunCommand(InterviewFlow::Step6));
    EXPECT_EQ("Step1", shownName());
}

TEST_F(TaxViewTest, StepFourFollowsTheStateTheUserLivesIn) {
    start();
    // Step1Comp is set first so the step 4 command goes to its page without the Step 1 box.
    field("USFInterviewA", 1, "Step1Comp")->SetChecked(1);
    EXPECT_TRUE(view->RunCommand(InterviewFlow::Step4));
    EXPECT_EQ("Step4NoState", shownName());
    CField* sc = fed->GetFieldByName("LivesInSC");
    ASSERT_NE(nullptr, sc);
    // The field is refreshed after being checked and before step 4 runs, and then the SC page is
    // chosen. Its script name comes back upper-cased.
    sc->SetChecked(1);
    sc->Refresh();
    EXPECT_TRUE(view->RunCommand(InterviewFlow::Step4));
    EXPECT_EQ("Step4SC", shownName());
    EXPECT_EQ("IV_USINTERVIEW", engine->currentQuestion()->script);
}

TEST_F(TaxViewTest, StepFourWithAStateModuleAsksAboutStates) {
    start(true);
    ASSERT_EQ(2, modules.GetCount());
    // Module 2 is the Illinois module loaded by start(true); once active, step 4 asks about states
    // before any state page.
    modules.GetByNumber(2)->SetActive(true);
    field("USFInterviewA", 1, "Step1Comp")->SetChecked(1);
    EXPECT_TRUE(view->RunCommand(InterviewFlow::Step4));
    EXPECT_EQ("StateQnA", shownName());
}

TEST_F(TaxViewTest, FileStateAsksOnlyWhileTheStateStepIsOpen) {
    start();
    field("USFInterviewA", 1, "Step1Comp")->SetChecked(1);
    ASSERT_TRUE(flow->LoadByName("IV_USInterview_HomePage"));
    const char* question =
        "You haven't completed the State QnA.\n\n"
        "You should complete the State QnA step before filing your state "
        "return.\r\n \r\n\r\n Would you like to complete the State QnA step now?";
    qvtest::expectBox(question, pf::IDYES);
    // Page command names match regardless of case. With STATEQNAY unset, file-state asks the
    // question, and Yes goes to the step 4 page.
    EXPECT_TRUE(view->PageCommand("idc_filestate", ""));
    EXPECT_EQ("Step4NoState", shownName());

    // After the state QnA is started, file-state only continues from the home page, so the box
    // count stays at one. An unknown command returns false.
    ASSERT_TRUE(view->PageCommand("IDC_STARTSTATEQNA", "")); // sets STATEQNAY, continues
    EXPECT_NE(0, fed->GetFieldFlag("STATEQNAY"));
    ASSERT_TRUE(flow->LoadByName("IV_USInterview_HomePage"));
    EXPECT_TRUE(view->PageCommand("IDC_FILESTATE", ""));
    EXPECT_EQ("Step1", shownName()); // Continue from the home page
    EXPECT_EQ(1u, qvtest::shownBoxes().size());
    EXPECT_FALSE(view->PageCommand("IDC_NO_SUCH_COMMAND", ""));
}

TEST_F(TaxViewTest, DeleteFormDeletesTheCopyWhenTheNextPageIsShown) {
    start();
    const int r = fed->FindForm("USD1099R");
    CFormCopy* copy = fed->AddFormCopy(r, 1, 0);
    ASSERT_NE(nullptr, copy);
    const int number = copy->GetCopyNumber();
    ASSERT_TRUE(flow->LoadByName("IV_USInterview_HomePage"));
    // The current question's copy context is pointed at the new copy, since delete-form acts on
    // that context.
    engine->currentQuestion()->copyContext = {1, std::uint16_t(r), std::uint16_t(number)};

    qvtest::expectBox("Are you sure you want to delete this copy?", pf::IDNO);
    // Answering No keeps the copy. With Yes, the copy is gone once the next page (Step1) is shown,
    // and the flow is no longer deleting.
    EXPECT_TRUE(view->PageCommand("IDC_DELETEFORM", ""));
    EXPECT_EQ(1, fed->GetCopyCount(r));

    qvtest::expectBox("Are you sure you want to delete this copy?", pf::IDYES);
    EXPECT_TRUE(view->PageCommand("IDC_DELETEFORM", ""));
    EXPECT_EQ("Step1", shownName());
    EXPECT_EQ(0, fed->GetCopyCount(r));
    EXPECT_FALSE(flow->deleting());
}

TEST_F(TaxViewTest, GoToMessageJumpsAndGoesBackReopeningTheAncestor) {
    start();
    ASSERT_TRUE(flow->LoadByName("IV_USInterview_HomePage"));
    ASSERT_TRUE(view->DoContinue());
    // Step1 is copied by value because the current question changes with each jump.
    const Question step1 = *engine->currentQuestion();
    ASSERT_EQ("IV_USInterview_HomePage", step1.parentTarget);
    auto goTo = [this](const Question& h, bool isBranch, bool keepTop) {
        // isBranch goes in bit 0 and keepTop in bit 16 and up: for example (true, false) packs to
        // 1 and (false, true) to 0x10000. The question travels by address in lparam, and the reply
        // is 1 when the jump succeeds.
        const pf::WPARAM flags = pf::WPARAM(isBranch ? 1 : 0) | (pf::WPARAM(keepTop ? 1 : 0) << 16);
        return pf::sendMessage(view.get(), ivmsg::GoTo, flags, reinterpret_cast<pf::LPARAM>(&h));
    };
    Question sc;
    sc.script = "IV_USInterview";
    sc.name = "Step4SC";
    EXPECT_EQ(1, goTo(sc, false, false));
    EXPECT_EQ("Step4SC", shownName());
    // Home is marked done so the jump back can be seen to reopen it.
    engine->branchStack().front()->done = 1;

    // Back to Step 1 as the history sends it: its parent is asked again on the way forward.
    EXPECT_EQ(1, goTo(step1, true, false));
    EXPECT_EQ("Step1", shownName());
    EXPECT_EQ(1, engine->currentQuestion()->branch);
    EXPECT_EQ(step1.historyId, engine->currentQuestion()->historyId);
    const Question& home = *engine->branchStack().front();
    EXPECT_EQ("HomePage", home.name);
    EXPECT_EQ(0, home.done);
    EXPECT_EQ(1, home.reopened);

    Question missing = sc;
    missing.name = "Nowhere";
    // An unknown question name returns 0 and leaves Step 1 shown.
    EXPECT_EQ(0, goTo(missing, false, true));
    EXPECT_EQ("Step1", shownName());
}

TEST_F(TaxViewTest, HelpTopicAndStepsPanelSelection) {
    start();
    TopicList topics;
    // Comment and blank lines are skipped. Each row is label, Parent or Child, target question,
    // then the field that ticks the row.
    topics.Parse("// comment\n\nWelcome|Parent|IV_USInterview_HomePage|USFInterviewA.Step1Comp\n"
                 "Basics|Child|IV_USInterview_Step1|USFInterviewA.NameDone\n");
    view->stepsPanel()->setTopics(topics);
    ASSERT_TRUE(flow->LoadByName("IV_USInterview_HomePage"));
    EXPECT_EQ(0, view->stepsPanel()->selectedRow());
    EXPECT_FALSE(view->stepsPanel()->rowChecked(0));
    ASSERT_TRUE(view->DoContinue());
    EXPECT_EQ(1, view->stepsPanel()->selectedRow());
    // Step 1 sets its own done-field as it opens; its topic is ticked once something is
    // entered there, not on arrival.
    EXPECT_NE(0, field("USFInterviewA", 1, "NameDone")->IsSet());
    EXPECT_FALSE(view->stepsPanel()->rowChecked(1));
    // Step 1's help comes from the "TAX GUIDE" archive, page "basics".
    EXPECT_EQ("TAX GUIDE", view->helpArchive());
    EXPECT_EQ("basics", view->helpPage());
    field("USFInterviewA", 1, "Step1Comp")->SetChecked(1);
    // Ticks are refreshed on UM_VALUE_STORED, which is when both rows show as checked.
    pf::sendMessage(view.get(), pf::UM_VALUE_STORED);
    EXPECT_TRUE(view->stepsPanel()->rowChecked(0));
    EXPECT_TRUE(view->stepsPanel()->rowChecked(1));

    // A row sends the interview to its target; a row whose target is missing changes nothing.
    view->stepsPanel()->federal = [this] { return fed; };
    view->stepsPanel()->onAction = [this](const qv::CStepsPanel::RowAction& a) {
        flow->GoTo(a.target, false, true);
    };
    view->stepsPanel()->activateRow(0);
    EXPECT_EQ("HomePage", shownName());
    topics.Parse("Gone|Parent|IV_USInterview_Missing|\n");
    view->stepsPanel()->setTopics(topics);
    // A row whose target question does not exist leaves the home page shown.
    view->stepsPanel()->activateRow(0);
    EXPECT_EQ("HomePage", shownName());
}

// The keyboard alone: Enter on a topic row goes there as a click does, and Tab walks the
// view in reading order (topics, e-file button, the page's links, the buttons down the right)
// and round again; Shift+Tab walks it back.
TEST_F(TaxViewTest, KeysAloneReachTopicsPageAndButtons) {
    start();
    TopicList topics;
    topics.Parse("Welcome|Parent|IV_USInterview_HomePage|\nBasics|Child|IV_USInterview_Step1|\n");
    qv::CStepsPanel* steps = view->stepsPanel();
    steps->setTopics(topics);
    steps->federal = [this] { return fed; };
    steps->onAction = [this](const qv::CStepsPanel::RowAction& a) {
        flow->GoTo(a.target, false, true);
    };
    ASSERT_TRUE(flow->LoadByName("IV_USInterview_HomePage"));
    QApplication::setActiveWindow(view.get());
    steps->list()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(steps->list(), QApplication::focusWidget());
    QTest::keyClick(steps->list(), Qt::Key_Down);
    // Return on the selected row goes to its target, just as activating it by click does.
    QTest::keyClick(steps->list(), Qt::Key_Return);
    EXPECT_EQ("Step1", shownName());

    Question q = page("ID_CONTINUE,IDB_INTRO", "ID_HTMLWND");
    q.text = "<p><a href=one.htm>one</a> and <a href=two.htm>two</a></p>";
    view->ShowQuestion(q);
    QApplication::processEvents();
    steps->list()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> forward;
    // At most 30 presses, stopping once focus is back on the list, so a broken tab chain fails the
    // comparison rather than looping.
    for (int i = 0; i < 30 && (forward.empty() || forward.back() != steps->list()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(QApplication::focusWidget());
    }
    const auto& links = view->page()->linkWindows();
    ASSERT_EQ(2u, links.size());
    const std::vector<QWidget*> expected = {
        steps->efileButton(),   links[0],     links[1], view->stepButton(1),
        view->continueButton(), steps->list()};
    EXPECT_EQ(expected, forward);
    std::vector<QWidget*> backward;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backward.push_back(QApplication::focusWidget());
    }
    // Shift+Tab from the list visits the same stops in reverse. Reversing expected without its
    // final list entry, then appending the list, gives continue, step 1, link two, link one,
    // e-file, list.
    std::vector<QWidget*> reversed(expected.rbegin() + 1, expected.rend());
    reversed.push_back(steps->list());
    EXPECT_EQ(reversed, backward);
}

TEST_F(TaxViewTest, MainWindowHearsOfEachQuestionBeforeItIsDrawn) {
    start();
    // Records each UM_QUESTION_SHOWN sent with wparam 1, together with the page mode the view
    // still has at that moment.
    struct Frame : pf::MsgTarget {
        CTaxView* view = nullptr;
        std::vector<std::string> heard; // the question, and the page mode still shown
        pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override {
            const auto* q = reinterpret_cast<const Question*>(lparam);
            if (msg == pf::UM_QUESTION_SHOWN && wparam == 1 && q)
                heard.push_back(q->name + "/" + std::to_string(view->pageMode()));
            return 1;
        }
    } frame;
    frame.view = view.get();
    view->setFrame(&frame);
    Question audit = page("ID_CONTINUE", "ID_HTMLWND");
    // An AD_ script puts the view in page mode 4 once shown. The next question is heard while mode
    // 4 still shows, giving "HomePage/4", and Step1 is heard under mode 2.
    audit.script = "AD_USTest";
    view->ShowQuestion(audit);
    ASSERT_TRUE(flow->LoadByName("IV_USInterview_HomePage"));
    ASSERT_TRUE(view->DoContinue());
    // The audit page set mode 4; the interview page is announced before its mode is taken.
    EXPECT_EQ((std::vector<std::string>{"Page/2", "HomePage/4", "Step1/2"}), frame.heard);
    // The view keeps a pointer to this local frame, so it is detached before the frame goes out of
    // scope.
    view->setFrame(nullptr);
}

TEST_F(TaxViewTest, EfileBypassCommands) {
    start();
    field("USFInterviewA", 1, "Step1Comp")->SetChecked(1);
    ASSERT_TRUE(flow->LoadByName("IV_USInterview_HomePage"));
    fed->GetFieldByName("EFAlerted")->SetChecked(1);
    // BypassPdc clears EFAlerted, records BPDC=1 in the profile's DATA section and stays on the
    // home page. EfBypass sets EFByPass and goes on to Step1.
    EXPECT_TRUE(view->RunCommand(CTaxView::BypassPdc));
    EXPECT_EQ(0, fed->GetFieldFlag("EFAlerted"));
    EXPECT_EQ(1, pf::Profile::app().getInt("DATA", "BPDC", 0));
    EXPECT_EQ("HomePage", shownName());

    EXPECT_TRUE(view->RunCommand(CTaxView::EfBypass));
    EXPECT_NE(0, fed->GetFieldFlag("EFByPass"));
    EXPECT_EQ("Step1", shownName());
}

TEST_F(TaxViewTest, ClearingAnOverrideOnItsAlertPageMovesToTheNextAlert) {
    start();
    const int f1040 = fed->FindForm("USF1040");
    CFormCopy* copy = fed->GetFormCopy(f1040, 1);
    std::vector<CField*> calculated;
    // Field numbers run from 1 to the form's count. The walk takes the first two calculated money
    // fields on copy 1 and stops there.
    for (int n = 1; n <= fed->GetFieldCount(f1040) && calculated.size() < 2; ++n) {
        CField* f = copy->GetField(n);
        if (f && f->TestFlag(FF_CALCULATED) && f->GetType() == FT_MONEY)
            calculated.push_back(f);
    }
    ASSERT_EQ(2u, calculated.size());
    for (CField* f : calculated)
        f->SetFlag(FF_OVERRIDDEN, 1);
    fed->GetFieldByName("AllAlerts")->SetChecked(1);
    // The filter decides which audit questions pass, judged against the loaded module set.
    engine->setAlertFilter([this](const Question& q) { return PassesAlertFilter(*set, q); });
    view->setScriptFolder(qvtest::env().progDir);

    // The review writes the alerts and walks them from the first.
    qv::PageCommands(*view).StartAudits();
    ASSERT_TRUE(flow->LoadByName("AD_USOverrides_Override0"));
    EXPECT_EQ("Override0", shownName());
    EXPECT_EQ(4, view->pageMode());
    EXPECT_EQ("IDB_REDALERT", view->leftImages()[0]);
    ASSERT_EQ(calculated[0], view->pageField());
    EXPECT_FALSE(view->continueButton()->isEnabled());

    // Clearing the override clears the flag only on the page's field and moves on to the alert for
    // the second field.
    EXPECT_TRUE(view->PageCommand("ID_CLEAR_OVERRIDE", ""));
    EXPECT_EQ(0, calculated[0]->TestFlag(FF_OVERRIDDEN));
    EXPECT_NE(0, calculated[1]->TestFlag(FF_OVERRIDDEN));
    EXPECT_EQ("Override1", shownName());
    EXPECT_EQ(calculated[1], view->pageField());
}

TEST_F(TaxViewTest, SupportingFormCommandHandsTheFocusedFieldToTheSeamAndTakesTheChosenCopy) {
    start();
    const int r = fed->FindForm("USD1099R");
    const int w2 = fed->FindForm("USDW2");
    ASSERT_NE(nullptr, fed->AddFormCopy(r, 1, 0));
    CFormCopy* second = fed->AddFormCopy(r, 1, 0);
    CFormCopy* wages = fed->AddFormCopy(w2, 1, 0);
    ASSERT_TRUE(second && wages);
    // An amount the user types on the form's second copy, the copy the interview works on.
    int number = 0;
    // Finds a money field on the second copy that the user types into, not a calculated one, so it
    // can take focus on the page.
    for (int n = 1; n <= fed->GetFieldCount(r) && !number; ++n) {
        CField* f = second->GetField(n);
        if (f && f->GetType() == FT_MONEY && !f->TestFlag(FF_CALCULATED))
            number = n;
    }
    ASSERT_NE(0, number);
    char name[64] = {};
    fed->GetFieldName(name, sizeof name, r, number);
    const CopyContext before{1, std::uint16_t(r), std::uint16_t(second->GetCopyNumber())};
    flow->setCopyContext(before);

    std::vector<qv::FieldRef> asked;
    // A default FieldRef has module 0, which the view treats as a cancelled dialog.
    qv::FieldRef answer; // module 0: the dialog was cancelled
    qv::AppSeams seams;
    seams.openSupportingForm = [&](const qv::FieldRef& ref) {
        asked.push_back(ref);
        return answer;
    };
    view->setSeams(&seams);
    Question q = page("ID_CONTINUE", "ID_HTMLWND");
    q.text = std::string("<p><input field=USD1099R.") + name + "></p>";
    view->ShowQuestion(q);
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    // Focus only reaches a widget inside an active window, so the test waits for activation before
    // focusing the first tab stop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const std::vector<QWidget*> stops = view->page()->tabStops();
    ASSERT_FALSE(stops.empty());
    stops.front()->setFocus();
    QApplication::processEvents();
    CField* field = second->GetField(number);
    ASSERT_EQ(field, view->focusedField());

    // A field without a supporting form leaves the seam alone.
    field->SetFlag(FF_SUPPORTED, 0);
    EXPECT_FALSE(view->IsCommandEnabled(CTaxView::SupportingForm));
    EXPECT_TRUE(view->RunCommand(CTaxView::SupportingForm));
    EXPECT_TRUE(asked.empty());

    field->SetFlag(FF_SUPPORTED, 1);
    EXPECT_TRUE(view->IsCommandEnabled(CTaxView::SupportingForm));
    // The seam is asked about the focused field as module 1, the form index, the copy number and
    // the field number.
    const qv::FieldRef expected{1, std::uint16_t(r), std::uint16_t(second->GetCopyNumber()),
                                std::uint16_t(number)};
    EXPECT_TRUE(view->RunCommand(CTaxView::SupportingForm));
    ASSERT_EQ(std::vector<qv::FieldRef>{expected}, asked);
    EXPECT_EQ(before, flow->copyContext()); // cancelled: the context stays

    // A chosen W-2 copy moves the copy context to that form and copy; a cancelled choice left it
    // unchanged.
    answer = {1, std::uint16_t(w2), std::uint16_t(wages->GetCopyNumber()), 0};
    EXPECT_TRUE(view->RunCommand(CTaxView::SupportingForm));
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(expected, asked.back());
    EXPECT_EQ(w2, flow->copyContext().form);
    EXPECT_EQ(wages->GetCopyNumber(), flow->copyContext().copy);
    // The seams object is local, so the view's pointer to it is cleared before the test returns.
    view->setSeams(nullptr);
}

} // namespace
