/*
 * Drives InterviewFlow and InterviewEngine through a script fixture on a fake federal module, then
 * checks TopicList loading and the steps panel's row actions. The FlowTest fixture records every
 * shown question, the copy it was shown on, each copy switch the engine reports, and each explorer
 * opening. The tests then check the branch stack, the field values and those records after
 * LoadByName, Continue and GoTo. The copy-notify hook forwards each switch into the flow, so later
 * pages are recorded on the new copy.
 */
#include "fakemodules.h"
#include "script/interviewengine.h"
#include "script/interviewflow.h"
#include "script/topiclist.h"
#include "storage/historyblob.h"
#include "storage/memdatafile.h"
#include "testenv.h"
#include "views/stepspanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The flow over a hand-written script on a small fake federal module: a test form with check
// fields, and three W-2 copies.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script file is copied into the program directory on every run, so the engine always
        // reads the fixture's version.
        fs::copy_file(qvtest::fixture("interview/flow/IV_USFlow.ivs"),
                      qvtest::env().progDir + "IV_USFlow.ivs",
                      fs::copy_options::overwrite_existing);
        test = fm.addForm("USFTEST", {"VISITED", "HAVEW2", "GLUED", "LASTSEEN"});
        w2 = fm.addForm("USDW2", {"WAGES"});
        testCopy = fm.addCopy(test);
        for (int i = 0; i < 3; ++i)
            w2Copies.push_back(fm.addCopy(w2));
        modules.add("FEDERAL", true, &fm);
        // History ids start at 1 and rise by one for each question added to the history, so a test
        // can hold an id and go back to it later.
        engine.setHistoryAdd([this](Question&) { return ++historyIds; });
        // The first hook records each shown page with the flow's copy context at that moment. The
        // second always answers true. The third counts explorer openings.
        flow.setHooks({[this](Question& q) {
                           shown.push_back(q.name);
                           shownCopies.push_back(flow.copyContext());
                       },
                       [] { return true; }, [this] { ++explorerOpened; }});
        // The engine reports a copy switch here; passing it on to the flow is what makes
        // shownCopies follow the W-2 copies.
        engine.setCopyNotify([this](const CopyContext& c) {
            notified.push_back(c);
            flow.setCopyContext(c);
        });
    }
    // Field numbers follow addForm's name order from 1, so 2 is HAVEW2, 3 is GLUED and 4 is
    // LASTSEEN.
    int field(FakeCopy* copy, int number) { return copy->fields[number].value; }
    std::vector<std::string> stackNames() const {
        std::vector<std::string> names;
        for (const auto& q : engine.branchStack())
            names.push_back(q->name);
        return names;
    }
    // Returns a copy of the first stack entry with that name. If none is found it reports a
    // non-fatal failure and returns a default Question, so the test can continue.
    Question named(const std::string& name) const {
        for (const auto& q : engine.branchStack()) {
            if (q->name == name)
                return *q;
        }
        ADD_FAILURE() << name << " is not on the stack";
        return {};
    }

    FakeFormManager fm;
    FakeModuleSet modules;
    InterviewEngine engine{modules, qvtest::env().progDir};
    InterviewFlow flow{engine, modules};
    int test = 0, w2 = 0;
    FakeCopy* testCopy = nullptr;
    std::vector<FakeCopy*> w2Copies;
    int historyIds = 0;
    std::vector<std::string> shown;
    std::vector<CopyContext> shownCopies;
    std::vector<CopyContext> notified;
    int explorerOpened = 0;
};

TEST_F(FlowTest, JourneyWithBranchesCopiesGlueAndBack) {
    testCopy->fields[2].value = 1; // HAVEW2
    ASSERT_TRUE(flow.LoadByName("IV_USFlow_Home"));

    // Home's GOTO into its own script keeps it on the stack, undone, for its next-question list.
    ASSERT_TRUE(flow.Continue());
    // Home stays below Name because its GOTO led into its own script.
    EXPECT_EQ((std::vector<std::string>{"Home", "Name"}), stackNames());
    EXPECT_EQ(0, named("Home").done);
    EXPECT_EQ(1, named("Home").keep);
    EXPECT_EQ("IV_USFlow_Home", named("Name").parentTarget);
    EXPECT_EQ(1, field(testCopy, 1)); // Name's set-field on the current copy
    const int nameHistory = named("Name").historyId;

    // Three W-2 pages, one per copy; the last copy advances no further.
    ASSERT_TRUE(flow.Continue());
    ASSERT_TRUE(flow.Continue());
    ASSERT_TRUE(flow.Continue());
    // Only two switches are reported because the first W2 page is shown on the first copy, which
    // is already current. Pages at shown[2..4] are W2, W2More and W2More on copies 0, 1 and 2.
    ASSERT_EQ(2u, notified.size());
    EXPECT_EQ(w2Copies[1]->number, notified[0].copy);
    EXPECT_EQ(w2Copies[2]->number, notified[1].copy);
    const std::vector<std::string> w2Pages(shown.begin() + 2, shown.begin() + 5);
    EXPECT_EQ((std::vector<std::string>{"W2", "W2More", "W2More"}), w2Pages);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w2Copies[std::size_t(i)]->number, shownCopies[std::size_t(2 + i)].copy) << i;

    // The glue is never shown, but its field is set; the page after it is.
    ASSERT_TRUE(flow.Continue());
    // The fourth Continue leaves the last W-2 copy without another switch.
    EXPECT_EQ(2u, notified.size());
    EXPECT_EQ("Last", shown.back());
    // Fields 3 and 4 are set even though the glue page never appears in shown.
    EXPECT_EQ(1, field(testCopy, 3));
    EXPECT_EQ(1, field(testCopy, 4));
    for (const std::string& name : shown)
        EXPECT_EQ(std::string::npos, name.find("GLUE"));

    // Back to Name from the history: Last's assignments are undone, Home is opened again.
    Question back;
    back.script = "IV_USFlow";
    back.name = "Name";
    back.parentTarget = "IV_USFlow_Home";
    back.historyId = nameHistory;
    // Going back restores Name's history id, clears LASTSEEN (field 4) set later, and marks Home
    // reopened and Name as a branch.
    ASSERT_TRUE(flow.GoTo(back, true, false));
    EXPECT_EQ("Name", shown.back());
    EXPECT_EQ(0, field(testCopy, 4));
    EXPECT_EQ((std::vector<std::string>{"Home", "Name"}), stackNames());
    EXPECT_EQ(1, named("Home").reopened);
    EXPECT_EQ(nameHistory, flow.historyId());
    EXPECT_EQ(1, named("Name").branch);

    // Forward again without W-2s: straight to the glue's page, then Home's list sends to End.
    testCopy->fields[2].value = 0;
    ASSERT_TRUE(flow.Continue());
    EXPECT_EQ("Last", shown.back());
    ASSERT_TRUE(flow.Continue());
    EXPECT_EQ("End", shown.back());
    // The explorer hook never fires while the stack still has a question to go to.
    EXPECT_EQ(0, explorerOpened);
}

TEST_F(FlowTest, BranchStackIsThePageStackSavedAndReadBackWithTheReturn) {
    qv::PageStack pages;
    // The engine's branch stack now lives in pages, so saving and reading pages is saving and
    // reading the walk.
    engine.setPageStack(&pages);
    ASSERT_TRUE(flow.LoadByName("IV_USFlow_Home"));
    ASSERT_TRUE(flow.Continue());
    ASSERT_EQ(2u, pages.size());
    EXPECT_EQ("Home", pages.at(0).name);
    EXPECT_EQ(0, pages.at(0).done);
    EXPECT_EQ("Name", pages.at(1).name);
    // The return is saved and opened again: its stack is read back in place of the one shown.
    qv::PageStack reread;
    ASSERT_TRUE(qv::ParsePageStack(qv::SerializePageStack(pages, 200), reread));
    // Replacing the stack contents leaves no current question, yet Continue resumes from Home,
    // which is still undone.
    pages = reread;
    EXPECT_EQ(nullptr, engine.currentQuestion());
    // The walk comes back to the question left open: Home's next-question list sends to End.
    ASSERT_TRUE(flow.Continue());
    EXPECT_EQ("End", shown.back());
    engine.setPageStack(nullptr);
    // Detaching the page stack leaves the engine with an empty branch stack.
    EXPECT_TRUE(engine.branchStack().empty());
}

TEST_F(FlowTest, WaitingEntryStopsOneContinueOnly) {
    ASSERT_TRUE(flow.LoadByName("IV_USFlow_Home"));
    Question side;
    side.script = "IV_USFlow";
    side.name = "Side";
    ASSERT_TRUE(flow.GoTo(side, false, false));
    // A waiting mark on the current entry makes exactly one Continue fail and open the explorer.
    // The mark is cleared, so the next Continue proceeds.
    engine.currentQuestion()->waiting = 1;

    EXPECT_FALSE(flow.Continue());
    EXPECT_EQ(1, explorerOpened);
    EXPECT_EQ("Side", shown.back());
    EXPECT_EQ(0, named("Side").waiting);

    // Going to Side re-opened Home (it keeps its list), so the walk past Side ends there.
    ASSERT_TRUE(flow.Continue());
    EXPECT_EQ(1, explorerOpened);
    EXPECT_EQ("End", shown.back());
}

TEST_F(FlowTest, EmptyStackEndsTheWalkAndOpensTheExplorer) {
    ASSERT_TRUE(flow.LoadByName("IV_USFlow_Dead"));
    // With nothing left on the stack, Continue fails and opens the explorer once.
    EXPECT_FALSE(flow.Continue());
    EXPECT_TRUE(engine.branchStack().empty());
    EXPECT_EQ(1, explorerOpened);
    // A page that cannot be loaded changes nothing.
    Question missing;
    missing.script = "IV_USFlow";
    missing.name = "Nowhere";
    // The failed GoTo neither shows a page nor changes shown, which still holds only Dead.
    EXPECT_FALSE(flow.GoTo(missing, false, true));
    EXPECT_EQ((std::vector<std::string>{"Dead"}), shown);
}

} // namespace

namespace {

TEST(TopicList, ReadFromTheFileElseTheFederalDataFile) {
    // The comment line and the blank line are skipped, and leading spaces are trimmed. The three
    // levels give the three rows below.
    const std::string lines = "// steps\n\n  Basic Information|Parent|IV_USInterview_Step1|"
                              "USFInterviewA.Step1Comp\nSpouse|Child|IV_USStep1_Spouse|\n"
                              "Dependants|GrandChild|IV_USStep1_Deps|USFTEST.DEPS\n";
    TopicList fromFile;
    qvtest::writeFile(qvtest::env().root + "Topics.ivs", lines);
    ASSERT_TRUE(fromFile.Load(qvtest::env().root, nullptr));
    ASSERT_EQ(3u, fromFile.topics().size());
    // RowText prefixes the text with an indent per level. RowData appends ".1" to a given field
    // and leaves an empty field empty.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"  \tBasic Information", "Parent|IV_USInterview_Step1|USFInterviewA.Step1Comp.1"},
        {"\t \tSpouse", "Child|IV_USStep1_Spouse|"},
        {"\t\t\tDependants", "GrandChild|IV_USStep1_Deps|USFTEST.DEPS.1"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, fromFile.topics()[i].RowText()) << i;
        EXPECT_EQ(rows[i].second, fromFile.topics()[i].RowData()) << i;
    }
    // The lookup ignores case and answers -1 for a script no row names.
    EXPECT_EQ(1, fromFile.RowOf("iv_usstep1_spouse"));
    EXPECT_EQ(-1, fromFile.RowOf("IV_USStep1_Nobody"));

    // Without the file: NUL-terminated lines of the data file's entry, ended by an empty one.
    const std::string entry = std::string("One|Parent|IV_USA_B|\0Two|Child|IV_USA_C|\0\0Three", 47);
    CMemDataFile data;
    ASSERT_EQ(1, data.Put("Topics", entry.data(), std::uint32_t(entry.size())));
    TopicList fromData;
    ASSERT_TRUE(fromData.Load(qvtest::env().root + "nowhere/", &data));
    ASSERT_EQ(2u, fromData.topics().size());
    EXPECT_EQ("Two", fromData.topics()[1].text);
    // With neither the file nor a data file, Load fails.
    EXPECT_FALSE(TopicList().Load(qvtest::env().root + "nowhere/", nullptr));
}

TEST(StepsPanelRows, FixedRowsFollowFederalFlags) {
    FakeFormManager fed;
    fed.flags["HaveWages"] = 1;
    fed.flags["EICMsg1"] = 1;
    TopicList topics;
    std::string lines;
    // Forty-eight topic rows, all Home except row 47, which points at Step5.
    for (int row = 0; row < 48; ++row)
        lines += row == 47 ? "Review|Parent|IV_USInterview_Step5|\n"
                           : "Home|Parent|IV_USInterview_HomePage|\n";
    topics.Parse(lines);
    struct Case {
        int row;
        qv::CStepsPanel::RowAction::Kind kind;
        const char* script;
        const char* name;
        int command;
    };
    using K = qv::CStepsPanel::RowAction;
    // Expected actions per row index, including rows past the 48 topics. Only rows 27 and 40 are
    // ones whose fixed targets sit beside the HaveWages and EICMsg1 flags set above, and row 48
    // yields None.
    const Case cases[] = {
        {0, K::GoTo, "IV_USInterview", "HomePage", 0},
        {27, K::GoTo, "IV_USStep3", "ReviewWages", 0},
        {28, K::GoTo, "IV_USStep3", "NewInvInc", 0},
        {44, K::GoTo, "IV_USStep3", "NewUnderPay", 0},
        {40, K::GoTo, "IV_USStep3", "EICMsg1", 0},
        {5, K::ViewCommand, "", "", 117},
        {46, K::ViewCommand, "", "", 119},
        {47, K::PrepareAudit, "IV_USInterview", "Step5", 0},
        {55, K::GoTo, "IV_USStep5", "JtVsSep", 0},
        {58, K::FrameCommand, "", "", 32856},
        {59, K::GoTo, "IV_USStep6", "Paper", 0},
        {48, K::None, "", "", 0},
    };
    for (const Case& c : cases) {
        const K action = qv::CStepsPanel::ActionFor(c.row, topics, &fed);
        EXPECT_EQ(c.kind, action.kind) << c.row;
        EXPECT_EQ(c.script, action.target.script) << c.row;
        EXPECT_EQ(c.name, action.target.name) << c.row;
        EXPECT_EQ(c.command, action.command) << c.row;
        // Every GoTo action carries done and keep set to 1.
        if (c.kind == K::GoTo) {
            EXPECT_EQ(1, action.target.done) << c.row;
            EXPECT_EQ(1, action.target.keep) << c.row;
        }
    }
}

} // namespace
