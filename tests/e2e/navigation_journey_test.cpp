// Going back over the interview as a person does: Back and Forward on the toolbar, a line of the
// history pane double-clicked, the forms explorer and back again. Every page reopened must show
// the copy it was shown on the first time (the W-2 or the dependent typed on it), and no way of
// getting there may add or lose a copy.
#include "app/commands/navigationcommands.h"
#include "app/frame/historypane.h"
#include "app/frame/maintoolbar.h"
#include "app/frame/stripbutton.h"
#include "app/frame/windowview.h"
#include "core/commandids.h"
#include "core/historylist.h"
#include "fields/fieldedit.h"
#include "fields/fieldformat.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "referencejourney.h"
#include "script/interviewflow.h"
#include "views/formpagewnd.h"
#include "views/formsexpview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

// Copy contexts in failure messages.
inline void PrintTo(const CopyContext& c, std::ostream* out) {
    *out << "{module " << int(c.module) << ", form " << c.form << ", copy " << c.copy << "}";
}

namespace {

class NavigationJourney : public ReferenceJourney {
protected:
    struct Visit {
        std::string page;
        CopyContext copy;
    };

    qv::HistoryList& history() const { return app->history(); }
    CFormManager* federal() const { return app->modules().federal()->formManager(); }
    const CopyContext& shownCopy() const { return app->interview()->flow().copyContext(); }

    // The page just shown, remembered under its history visit as the copy it works on.
    void remember() {
        m_visits[history().index()] = Visit{at(), shownCopy()};
        expectBackForward(at());
        expectNothingCut();
        // Each page as it first looks, at the window's smallest size.
        char n[8];
        std::snprintf(n, sizeof n, "%02d-", ++m_shots);
        shot(std::string("nav-page-") + n + at());
    }
    // Back and Forward are offered exactly when there is a place behind or ahead, however the
    // place was reached (Continue and page buttons included).
    void expectBackForward(const std::string& step) {
        QApplication::processEvents();
        const int index = history().index();
        EXPECT_EQ(index > 0, toolbarButton(qv::cmd::Back)->isEnabled()) << step;
        EXPECT_EQ(index + 1 < int(history().size()), toolbarButton(qv::cmd::Forward)->isEnabled())
            << step;
    }
    void go(const std::string& expected) {
        next(expected);
        remember();
    }
    void press(const std::string& scriptOrCommand, const std::string& expected) {
        button(scriptOrCommand);
        expectAt(expected);
        remember();
    }
    void enter(const char* field, const char* text) {
        type(field, text);
        m_typed[{shownCopy().form, shownCopy().copy}] = text;
    }

    // Clicks into the box of FORM.FIELD, selects what it holds, types over it and leaves it.
    void replace(const char* field, const char* text) {
        QWidget* box = control(qv::att::FIELD, field);
        ASSERT_NE(nullptr, box) << at() << " has no box for " << field;
        clickOn(box);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(nullptr, focus);
        QTest::keyClick(focus, Qt::Key_Home);
        QTest::keyClick(focus, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(focus, QString::fromLatin1(text));
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
    }

    int copies(const char* form) const {
        return federal()->GetCopyCount(federal()->FindForm(form));
    }
    std::string value(const CopyContext& at, const char* name) const {
        CFormCopy* copy = federal()->FindFormCopy(at.form, at.copy);
        CField* field = copy ? copy->GetField(federal()->FindField(at.form, name, 0)) : nullptr;
        char buffer[128] = {};
        if (field)
            field->GetText(buffer, sizeof buffer);
        return buffer;
    }
    // What the box of FORM.FIELD on the shown page says, if the page has one.
    std::optional<std::string> box(const char* field) const {
        auto* edit = qobject_cast<QLineEdit*>(control(qv::att::FIELD, field));
        if (!edit)
            return std::nullopt;
        return edit->text().toStdString();
    }

    qv::StripButton* toolbarButton(int command) const {
        return app->mainFrame()->mainToolbar()->button(command);
    }
    void click(int command) {
        qv::StripButton* b = toolbarButton(command);
        ASSERT_TRUE(b->isEnabled()) << at() << ": toolbar command " << command << " is greyed";
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The page shown is the one of the current visit, on the copy it was shown on, with that
    // copy's name in its box; no copy came or went; Back and Forward are offered exactly when
    // there is a place behind or ahead.
    void expectVisit(const std::string& step) {
        QApplication::processEvents();
        const int index = history().index();
        ASSERT_TRUE(m_visits.count(index)) << step << ": no page was shown at visit " << index;
        const Visit& visit = m_visits.at(index);
        EXPECT_EQ(visit.page, at()) << step;
        EXPECT_EQ(visit.copy, shownCopy()) << step << " on " << visit.page;
        EXPECT_EQ(2, copies("USDW2")) << step << " on " << visit.page;
        EXPECT_EQ(2, copies("USDDEP")) << step << " on " << visit.page;
        for (const char* field : {"USDW2.EMPLOYER", "USDDEP.FNAME"}) {
            const auto typed = m_typed.find({visit.copy.form, visit.copy.copy});
            const std::optional<std::string> shown = box(field);
            if (shown && typed != m_typed.end()) {
                EXPECT_EQ(pf::upper(typed->second), pf::upper(*shown)) << step << " " << field;
            }
        }
        expectBackForward(step);
    }

    // The form pane below the page shows what was just typed on the page: its box being
    // edited holds its field's value, not the one it held when the pane opened.
    void expectFormPaneFollows(const std::string& step) {
        qv::CFormPageWnd* pane = app->windowView()->formPane();
        CFieldEdit* edit = pane->editor();
        ASSERT_TRUE(pane->isVisible() && edit->isVisible() && edit->Field()) << step;
        EXPECT_FALSE(edit->text().isEmpty()) << step;
        EXPECT_EQ(qv::FieldValueText(*edit->Field()), edit->text().toStdString()) << step;
    }

    // Opens the history pane from the toolbar and double-clicks the line of visit `index`.
    void chooseInHistory(int index) {
        click(qv::cmd::History);
        qv::CHistoryPane* pane = app->windowView()->historyPane();
        ASSERT_TRUE(pane->isVisible());
        const std::vector<int> listed = pane->listedIndexes();
        const auto row = std::find(listed.begin(), listed.end(), index);
        ASSERT_NE(listed.end(), row) << "visit " << index << " is not in the history pane";
        QListWidget* list = pane->list();
        QListWidgetItem* item = list->item(int(row - listed.begin()));
        list->scrollToItem(item);
        const QPoint centre = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        QApplication::processEvents();
    }

    // The visits of a page, oldest first.
    std::vector<int> visitsOf(const std::string& page) const {
        std::vector<int> found;
        for (const auto& [index, visit] : m_visits) {
            if (visit.page == page)
                found.push_back(index);
        }
        return found;
    }

    // Two children and two W-2s on a joint return, every page remembered as it is shown.
    void enterTwoDependentsAndTwoW2s() {
        start();
        // The window opens at its smallest size, where every page must still fit (on a screen
        // of 800 by 600 or less, the offscreen one, it opens maximized instead).
        if (!app->mainFrame()->isMaximized()) {
            EXPECT_EQ(app->mainFrame()->minimumWidth(), app->mainFrame()->width());
        }
        remember();
        go("IV_USINTERVIEW_STEP1");
        go("IV_USINTERVIEW_TPNAME");
        type("USF1040.FNAME", "Chris");
        type("USF1040.LNAME", "Sample");
        go("IV_USINTERVIEW_ADDRESS");
        go("IV_USINTERVIEW_STATERES");
        go("IV_USINTERVIEW_MARRIED");
        press("IV_USInterview_Spouse", "IV_USINTERVIEW_SPOUSE");
        type("USF1040.SPFNAME", "Dana");
        go("IV_USINTERVIEW_FSMARRIED");
        type("USF1040.FS", "Married filing jointly");
        go("IV_USINTERVIEW_DEPENDENTS");
        for (const char* child : {"Robin", "Sky"}) {
            press("NewForm", "IV_USINTERVIEW_DEPINFO");
            enter("USDDEP.FNAME", child);
            type("USDDEP.RELATION", "Son");
            go("IV_USINTERVIEW_DEPENDENTS");
        }
        go("IV_USINTERVIEW_STEP1DONE");
        go("IV_USINTERVIEW_STEP2");
        go("IV_USINTERVIEW_STEP2A");
        go("IV_USINTERVIEW_STEP2DONE");
        go("IV_USINTERVIEW_STEP3");
        go("IV_USSTEP3_INTRO");
        go("IV_USSTEP3_NEWWAGES");
        press("IV_USStep3_W2New", "IV_USSTEP3_W2NEW");
        w2Pages("Acme Tools", "123456789", "24000");
        press("IV_USStep3_W2Emp", "IV_USSTEP3_W2EMP");
        w2Pages("Bolt Supply", "987654321", "8000");
    }
    void w2Pages(const char* employer, const char* ein, const char* wages) {
        enter("USDW2.EMPLOYER", employer);
        type("USDW2.EIN", ein);
        expectFormPaneFollows(at());
        go("IV_USSTEP3_W2WHOSE"); // a joint return: the taxpayer's W-2s
        go("IV_USSTEP3_W2AMOUNTS");
        type("USDW2.WAGES", wages);
        go("IV_USSTEP3_W2STATE");
        type("USDW2.STATE", "IL");
        go("IV_USSTEP3_W2MORE");
        go("IV_USSTEP3_REVIEWWAGES");
    }

    int m_shots = 0;
    std::map<int, Visit> m_visits;
    std::map<std::pair<int, int>, std::string> m_typed; // (form, copy) -> name typed on it
};

TEST_F(NavigationJourney, EveryPageReopensOnItsOwnCopyAndNavigationAddsNoCopy) {
    enterTwoDependentsAndTwoW2s();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(2, copies("USDW2"));
    ASSERT_EQ(2, copies("USDDEP"));
    // Each W-2 and dependent page worked on a copy of its own form.
    for (const char* page : {"IV_USSTEP3_W2AMOUNTS", "IV_USINTERVIEW_DEPINFO"}) {
        const std::vector<int> visits = visitsOf(page);
        ASSERT_EQ(2u, visits.size()) << page;
        EXPECT_NE(m_visits[visits[0]].copy, m_visits[visits[1]].copy) << page;
    }
    expectVisit("after entering");

    // Back to the home page, one visit at a time, and Forward to the end again.
    const int newest = history().index();
    for (int guard = 0; guard < 100 && history().index() > 0 && !HasFailure(); ++guard) {
        click(qv::cmd::Back);
        expectVisit("Back");
    }
    EXPECT_EQ(0, history().index());
    while (history().index() < newest && !HasFailure()) {
        click(qv::cmd::Forward);
        expectVisit("Forward");
    }
    EXPECT_EQ(newest, history().index());
    shot("nav-01-forward-to-the-end");

    // The second W-2's amounts from the history pane: its wages are changed there.
    const std::vector<int> amounts = visitsOf("IV_USSTEP3_W2AMOUNTS");
    chooseInHistory(amounts[1]);
    expectVisit("history: second W-2");
    ASSERT_EQ("8000.00", value(shownCopy(), "WAGES").substr(0, 7));
    replace("USDW2.WAGES", "8100");
    EXPECT_EQ("8100.00", value(shownCopy(), "WAGES").substr(0, 7));
    chooseInHistory(amounts[0]);
    expectVisit("history: first W-2");
    EXPECT_EQ("24000.00", value(shownCopy(), "WAGES").substr(0, 8));
    shot("nav-02-first-w2-from-history");

    // The forms explorer and Back from it with the keyboard; its Close returns to the page.
    const int beforeExplorer = history().index();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    auto* explorer = qobject_cast<qv::CFormsExpView*>(app->mainFrame()->mainView());
    ASSERT_NE(nullptr, explorer);
    shot("nav-03-the-explorer");
    const int explorerVisit = history().index();
    EXPECT_GT(explorerVisit, beforeExplorer);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(beforeExplorer, history().index());
    expectVisit("Back from the explorer");
    click(qv::cmd::Forward);
    EXPECT_EQ(explorerVisit, history().index());
    explorer = qobject_cast<qv::CFormsExpView*>(app->mainFrame()->mainView());
    ASSERT_NE(nullptr, explorer);
    QTest::mouseClick(explorer->button(qv::CFormsExpView::IdClose), Qt::LeftButton);
    QApplication::processEvents();
    expectVisit("the explorer's Close");
    click(qv::cmd::Forward);
    ASSERT_NE(nullptr, qobject_cast<qv::CFormsExpView*>(app->mainFrame()->mainView()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier);
    QApplication::processEvents();
    expectVisit("Back from the explorer again");
    click(qv::cmd::Back);
    expectVisit("Back past the explorer");
    shot("nav-04-back-past-the-explorer");

    // Saved and read back: every value on the copy it was typed on, no further copy.
    const std::string path = qvtest::env().root + "Navigated.ta2";
    pf::setFileDialogHandler([&](const pf::FileDialogSpec&) { return path; });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::pair<const char*, const char*> kept[] = {
        {"USDW2.EMPLOYER,1", "ACME TOOLS"},  {"USDW2.WAGES,1", "24,000.00"},
        {"USDW2.EMPLOYER,2", "BOLT SUPPLY"}, {"USDW2.WAGES,2", "8,100.00"},
        {"USDDEP.FNAME,1", "ROBIN"},         {"USDDEP.FNAME,2", "SKY"},
    };
    for (const auto& [ref, expected] : kept)
        EXPECT_EQ(expected, pf::upper(saved(path, ref))) << ref;
    for (const char* absent : {"USDW2.EMPLOYER,3", "USDDEP.FNAME,3"})
        EXPECT_NE(0, qvtest::runTool("qvreturn", {"get", path, absent}).status) << absent;
}

} // namespace
