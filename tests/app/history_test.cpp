/*
 * Covers the capped list of visited places and the navigator that replays it. Helpers build
 * interview-page and form entries. HistoryList tests check the 100-entry cap, the dropping of
 * entries ahead after going back, and page titles built from page markup. The navigator fixture
 * loads the federal module on an empty return and gives the navigator callbacks that append to
 * `opened`. Each test then reads which form, page, explorer, report or home view would have been
 * shown, and checks that entries for unloaded modules or missing copies are skipped.
 */
#include "../modules/moduletestsupport.h"

#include "app/commands/historynavigator.h"
#include "core/historylist.h"
#include "modules/taxmodule.h"
#include "testenv.h"

#include <quorva/formmanager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qv::FieldRef;
using qv::HistoryEntry;
using qv::HistoryList;

// The module name comes from the script name, and the question carries the optional copy context.
HistoryEntry page(const std::string& script, const std::string& name, CopyContext context = {}) {
    HistoryEntry e;
    e.kind = HistoryEntry::InterviewPage;
    e.title = name;
    e.module = qv::ModuleOfScript(script);
    Question q;
    q.script = script;
    q.name = name;
    q.copyContext = context;
    e.page = q;
    return e;
}

// Points at field 0 of the given module, form and copy. moduleName is stored so that a module
// number now held by a different module can be detected.
HistoryEntry form(std::uint16_t module, std::uint16_t formIndex, std::uint16_t copy,
                  const std::string& moduleName, std::uint8_t kind = HistoryEntry::FieldVisit) {
    HistoryEntry e;
    e.kind = kind;
    e.title = moduleName + " form";
    e.module = moduleName;
    e.ref = {module, formIndex, copy, 0};
    return e;
}

// One entry in three is a page whose historyId is its index. The 101st add keeps the size at 100
// by dropping Q0 and places the new form at 99. Every page's historyId is renumbered to its new
// place, so Q3 moves from 3 to 2.
TEST(HistoryList, TheHundredAndFirstPlaceDropsTheOldestAndRenumbersThePages) {
    HistoryList history;
    for (int i = 0; i < 100; ++i) {
        HistoryEntry e =
            i % 3 == 0 ? page("IV_USInterview", "Q" + std::to_string(i)) : form(1, 1, 1, "FEDERAL");
        if (e.page)
            e.page->historyId = i;
        history.setIndex(history.add(e));
    }
    ASSERT_EQ(100u, history.size());
    history.setIndex(history.add(form(1, 2, 1, "FEDERAL")));
    ASSERT_EQ(100u, history.size());
    EXPECT_EQ(99, history.index());
    EXPECT_EQ(2, history.at(99).ref.form);
    // The oldest (Q0) is gone; Q3 is now the third entry and says so.
    ASSERT_TRUE(history.at(2).page.has_value());
    EXPECT_EQ("Q3", history.at(2).page->name);
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (history.at(i).page) {
            EXPECT_EQ(int(i), history.at(i).page->historyId) << history.at(i).page->name;
        }
    }
}

// Forms 1 to 5 sit at index 4. Moving to index 2 and adding form 9 drops forms 4 and 5, returns 3
// for the new entry, and leaves a size of 4.
TEST(HistoryList, ANewPlaceAfterGoingBackDropsThePlacesAhead) {
    HistoryList history;
    for (std::uint16_t f = 1; f <= 5; ++f)
        history.setIndex(history.add(form(1, f, 1, "FEDERAL")));
    history.setIndex(2);
    const int index = history.add(form(1, 9, 1, "FEDERAL"));
    EXPECT_EQ(3, index);
    ASSERT_EQ(4u, history.size());
    EXPECT_EQ(9, history.at(3).ref.form);
    EXPECT_EQ(3, history.at(2).ref.form);
}

TEST(HistoryList, PageTitlesAndModules) {
    // A background TEXT attribute wins, with year tokens worked out from 2002. Otherwise the first
    // H2 or H3 heading is used, with its tags stripped, line breaks collapsed and entities
    // decoded. Otherwise the page name is used, as it is when the heading is empty.
    const struct {
        const char* text;
        const char* name;
        const char* title;
    } cases[] = {
        {"<BODY BACKGROUND TEXT=\"Your <!YEAR> Refund\">", "Refund", "Your 2002 Refund"},
        {"<body background text=\"From <!LASTYEAR> to <!NEXTYEAR> and <!NEXT2YEAR>\">", "Q",
         "From 2001 to 2003 and 2004"},
        {"<P>No background and no heading</P>", "Step1", "Step1"},
        // A page without a background title is listed by its heading, not its inner name.
        {"<H3>Form W-2: pay and <I>taxes</I>\r\n withheld</H3><H3>Second</H3>", "W2Amounts",
         "Form W-2: pay and taxes withheld"},
        {"<P>x</P><h2 align=center>Federal Q&amp;A in <!YEAR></h2>", "Intro",
         "Federal Q&A in 2002"},
        {"<H3></H3>", "Empty", "Empty"},
    };
    for (const auto& c : cases) {
        Question q;
        q.text = c.text;
        q.name = c.name;
        EXPECT_EQ(c.title, qv::PageHistoryTitle(q)) << c.text;
    }
    EXPECT_EQ("FEDERAL", qv::ModuleOfScript("IV_USInterview"));
    // The lower-case "il" in the script name still gives IL.
    EXPECT_EQ("IL", qv::ModuleOfScript("IV_ilStep1"));

    HistoryList history;
    Question shown;
    shown.script = "IV_USInterview";
    shown.name = "Step1";
    shown.historyId = 7;
    shown.copyContext = {1, 2, 3};
    // The page is stored with an empty copy context, and its index is returned and written back
    // into historyId, so 7 becomes 0. setPageRef fills in the context afterwards.
    const int index = qv::AddPageHistory(history, shown);
    EXPECT_EQ(0, index);
    EXPECT_EQ(0, shown.historyId);
    EXPECT_EQ(CopyContext{}, history.at(0).page->copyContext);
    history.setPageRef(0, {1, 4, 1});
    EXPECT_EQ((CopyContext{1, 4, 1}), history.at(0).page->copyContext);
}

// Back and Forward on the real federal module; a second module number that is not loaded
// stands for a removed state.
class HistoryNavigatorTest : public ModuleListTest {
protected:
    void SetUp() override {
        load({});
        // The empty return must report 1, and Form 1040 copy 1 must exist so that entries pointing
        // at it are usable.
        ASSERT_EQ(1, modules.InitEmptyReturn());
        fm = modules.federal()->formManager();
        f1040 = std::uint16_t(fm->FindForm("USF1040"));
        ASSERT_NE(nullptr, fm->FindFormCopy(f1040, 1));
    }
    // Each callback records one line: forms with their form index and flags, pages with a mark
    // when keepTop is set.
    qv::HistoryNavigator navigator() {
        return qv::HistoryNavigator(
            history, modules,
            {[this](const FieldRef& ref, int flags) {
                 opened.push_back("form " + std::to_string(ref.form) + "/" + std::to_string(flags));
             },
             [this](const Question& q, bool keepTop) {
                 opened.push_back("page " + q.name + (keepTop ? " top" : ""));
             },
             [this](const FieldRef&) { opened.push_back("explorer"); },
             [this](int kind) { opened.push_back("report " + std::to_string(kind)); },
             [this] { opened.push_back("home"); }});
    }
    void fill(const std::vector<HistoryEntry>& entries) {
        for (const HistoryEntry& e : entries)
            history.setIndex(history.add(e));
    }

    HistoryList history;
    CFormManager* fm = nullptr;
    std::uint16_t f1040 = 0;
    std::vector<std::string> opened;
};

// Back from Step1 opens the 1040 with flags 0. Back at index 0 has nothing earlier, so it runs
// home and stays at 0. Forward then opens Step1 with keepTop.
TEST_F(HistoryNavigatorTest, BackAtTheFirstEntryRunsHomeAndForwardIsOffAtTheNewest) {
    fill({form(1, f1040, 1, "FEDERAL"), page("IV_USInterview", "Step1")});
    auto nav = navigator();
    EXPECT_TRUE(nav.canGoBack());
    EXPECT_FALSE(nav.canGoForward());
    nav.Back();
    EXPECT_EQ(0, history.index());
    EXPECT_TRUE(nav.canGoForward());
    EXPECT_FALSE(nav.canGoBack());
    nav.Back();
    nav.Forward();
    EXPECT_EQ(1, history.index());
    EXPECT_EQ((std::vector<std::string>{"form " + std::to_string(f1040) + "/0", "home",
                                        "page Step1 top"}),
              opened);
}

TEST_F(HistoryNavigatorTest, PlacesOfARemovedStateOrADeletedCopyAreSkipped) {
    const std::uint16_t w2 = std::uint16_t(fm->FindForm("USDW2"));
    fill({
        page("IV_USInterview", "Start"),
        form(2, 1, 1, "IL"),                                           // a state no longer loaded
        page("IV_USW2", "Wages", {1, w2, 77}),                         // a W-2 copy that is gone
        form(1, w2, 77, "FEDERAL", HistoryEntry::FieldVisitWithFlags), // the same copy
        page("IV_ILStep1", "State", {2, 1, 1}),                        // the removed state's page
        page("IV_USInterview", "Now"),
    });
    auto nav = navigator();
    // Back from Now at 5 skips entries 4 through 1 and lands on Start at 0, opened without
    // keepTop. Forward skips the same entries and opens Now with keepTop.
    nav.Back();
    EXPECT_EQ(0, history.index());
    EXPECT_EQ(std::vector<std::string>{"page Start"}, opened);
    nav.Forward();
    EXPECT_EQ(5, history.index());
    EXPECT_EQ((std::vector<std::string>{"page Start", "page Now top"}), opened);
    // Nothing usable behind the first entry: home rather than a place that is gone.
    HistoryList gone;
    // Assigning an empty list resets the history. Now the only earlier entry is unusable, so Back
    // runs home.
    history = gone;
    opened.clear();
    fill({form(2, 1, 1, "IL"), page("IV_USInterview", "Now")});
    auto again = navigator();
    again.Back();
    EXPECT_EQ(std::vector<std::string>{"home"}, opened);
}

TEST_F(HistoryNavigatorTest, LeavingAndReturningToTheInterview) {
    const std::uint16_t w2 = std::uint16_t(fm->FindForm("USDW2"));
    fill({form(1, f1040, 1, "FEDERAL"), page("IV_USInterview", "Step1"),
          form(1, w2, 55, "FEDERAL", HistoryEntry::FieldVisitWithFlags),
          page("IV_USInterview", "Step2")});
    auto nav = navigator();
    // LeaveInterview steps back to an earlier form that still exists, here the 1040 at 0.
    // ReturnToInterview then goes to the newest page, Step2 at 3.
    nav.LeaveInterview(); // the flagged W-2 copy does not exist: Form 1040 it is
    EXPECT_EQ(0, history.index());
    EXPECT_TRUE(nav.ReturnToInterview());
    EXPECT_EQ(3, history.index());
    EXPECT_EQ((std::vector<std::string>{"form " + std::to_string(f1040) + "/0", "page Step2 top"}),
              opened);
    HistoryList onlyPages;
    history = onlyPages;
    opened.clear();
    fill({page("IV_USInterview", "Step1")});
    // With no form entry to go to, LeaveInterview runs home.
    navigator().LeaveInterview();
    EXPECT_EQ(std::vector<std::string>{"home"}, opened);
}

TEST_F(HistoryNavigatorTest, RestoringTheLastPlace) {
    const struct {
        std::vector<HistoryEntry> entries;
        std::vector<std::string> opened;
        std::size_t sizeAfter;
    } cases[] = {
        // Fewer than three entries: nothing.
        {{form(1, f1040, 1, "FEDERAL"), page("IV_USInterview", "A")}, {}, 2},
        // The second newest place again, without recording.
        {{page("IV_USInterview", "A"), page("IV_USInterview", "B"), page("IV_USInterview", "C")},
         {"page B"},
         3},
        // The finished return's exit page: the home page instead.
        {{page("IV_USInterview", "A"), page("IV_USSTEP7", "EXIT"), page("IV_USInterview", "C")},
         {"home"},
         3},
        // Module 1 is now another module: the whole history goes.
        {{page("IV_USInterview", "A"), form(1, f1040, 1, "XX"), page("IV_USInterview", "C")},
         {},
         0},
        // A state that is not loaded: nothing, the list is kept.
        {{page("IV_USInterview", "A"), form(2, 1, 1, "IL"), page("IV_USInterview", "C")}, {}, 3},
    };
    // Each case starts from an empty list. sizeAfter shows whether RestoreLastPlace kept the list
    // or cleared it because a module number now holds another module.
    for (const auto& c : cases) {
        history.clear();
        opened.clear();
        fill(c.entries);
        navigator().RestoreLastPlace();
        EXPECT_EQ(c.opened, opened);
        EXPECT_EQ(c.sizeAfter, history.size());
    }
}

} // namespace
