#include "app/frame/historypane.h"
#include "app/frame/mainframe.h"
#include "app/frame/maintoolbar.h"
#include "app/frame/stripbutton.h"
#include "app/frame/taxapp.h"
#include "app/frame/windowview.h"
#include "app/hosts/formviewhost.h"
#include "app/hosts/interviewviewhost.h"
#include "core/appsettings.h"
#include "core/historylist.h"
#include "document/taxdoc.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "testenv.h"
#include "views/formpagewnd.h"
#include "views/formsview.h"
#include "views/taxview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using qv::CTaxApp;

constexpr const char* kSaveChanges =
    "The currently opened return has been modified. \n\nDo you wish to save the changes?";

// The program as a user starts it, driven with keys.
class FrameJourney : public ::testing::Test {
protected:
    void start(const std::string& path = {}) {
        app = std::make_unique<CTaxApp>();
        QStringList args{"quorva02"};
        if (!path.empty())
            args << QString::fromStdString(path);
        ASSERT_TRUE(app->InitInstance(CTaxApp::parseArguments(args)));
        frame()->show();
        QApplication::setActiveWindow(frame());
        QApplication::processEvents();
    }
    void TearDown() override {
        if (app)
            app->ExitInstance();
    }
    qv::CMainFrame* frame() const { return app->mainFrame(); }
    qv::CFormsView* view() const { return app->forms()->view(); }
    CField* currentField() const { return view()->page()->currentField(); }
    std::string text(CField* field) const {
        char buffer[256] = {};
        field->GetText(buffer, sizeof buffer);
        return buffer;
    }
    // Types into whatever has the keyboard focus, as a user would.
    static void type(const char* keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(nullptr, focus);
        QTest::keyClicks(focus, QString::fromLatin1(keys));
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, modifiers);
        QApplication::processEvents();
    }
    void shot(const std::string& name) {
        frame()->grab().save(QString::fromStdString(qvtest::artifactDir() + name), "PNG");
    }

    std::unique_ptr<CTaxApp> app;
};

TEST_F(FrameJourney, NoTypedValueIsLostBySaveOrByClosing) {
    start();
    // The program starts on the interview; the user opens Form 1040 from there.
    app->forms()->ShowDefaultForm();
    QApplication::processEvents();
    ASSERT_NE(nullptr, view());
    CField* first = currentField();
    ASSERT_NE(nullptr, first);
    type("Smith");
    // Ctrl+S on an untitled return: Save As asks for a name; the typed value goes with it.
    const std::string path = qvtest::env().root + "Smith.ta2";
    std::vector<std::string> asked;
    pf::setFileDialogHandler([&](const pf::FileDialogSpec& spec) {
        asked.push_back(spec.title);
        return path;
    });
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(std::vector<std::string>{"Save As"}, asked);
    EXPECT_EQ("Smith", text(first));
    EXPECT_FALSE(app->document()->isModified());
    ASSERT_TRUE(std::filesystem::exists(path));
    shot("journey-form-after-save.png");

    // Typed again and the window closed: the question comes, Yes saves, the window goes.
    type("son");
    qvtest::expectBox(kSaveChanges, pf::IDYES);
    EXPECT_TRUE(frame()->close());
    EXPECT_EQ("Smithson", text(first));
    app->ExitInstance();
    app.reset();

    start(path);
    CField* again = currentField();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("Smithson", text(again));
    // Cancel keeps the window and the value; a refused exit changes nothing.
    press(Qt::Key_End);
    type("s");
    qvtest::expectBox(kSaveChanges, pf::IDCANCEL);
    frame()->commands().execute(57665);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ("Smithsons", text(again));
    EXPECT_TRUE(app->document()->isModified());
    qvtest::expectBox(kSaveChanges, pf::IDNO);
    frame()->commands().execute(57665);
    EXPECT_FALSE(frame()->isVisible());
}

TEST_F(FrameJourney, BackForwardSaveQuitRestartRestoresTheLastPlace) {
    // A return on disk, opened from the command line.
    const std::string path = qvtest::env().root + "Jones.ta2";
    start();
    pf::setFileDialogHandler([&](const pf::FileDialogSpec&) { return path; });
    frame()->commands().execute(57603);
    app->ExitInstance();
    app.reset();

    start(path);
    CFormManager* fm = app->modules().federal()->formManager();
    const int w4 = fm->FindForm("USDW4"), f1040x = fm->FindForm("USF1040X");
    frame()->commands().execute(32790); // Federal > Update W4
    EXPECT_EQ(w4, view()->fieldRef().form);
    frame()->commands().execute(33022); // Amended Return > Amended Form
    EXPECT_EQ(f1040x, view()->fieldRef().form);
    shot("main-window-form-bar.png");
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(w4, view()->fieldRef().form);
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(f1040x, view()->fieldRef().form);
    EXPECT_FALSE(frame()->commands().isEnabled(32862));
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(w4, view()->fieldRef().form);
    EXPECT_TRUE(frame()->commands().isEnabled(32862));

    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(f1040x, view()->fieldRef().form);

    // The toolbar's buttons: the history in the lower panes, the interview, the explorer,
    // each with its own bar; Back from the explorer comes to the form again.
    qv::CMainToolbar* toolbar = frame()->mainToolbar();
    toolbar->button(32878)->click();
    QApplication::processEvents();
    EXPECT_FALSE(app->windowView()->historyPane()->listedIndexes().empty());
    shot("main-window-history-pane.png");
    ASSERT_TRUE(toolbar->button(32781)->isEnabled());
    toolbar->button(32781)->click();
    QApplication::processEvents();
    ASSERT_NE(nullptr, app->interview()->currentView());
    EXPECT_EQ(app->interview()->currentView(), frame()->mainView());
    EXPECT_FALSE(frame()->isBarShown(qv::CMainFrame::Bar::Form));
    shot("main-window-interview.png");
    press(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_NE(nullptr, view());
    EXPECT_EQ(f1040x, view()->fieldRef().form);
    ASSERT_TRUE(toolbar->button(103)->isEnabled());
    toolbar->button(103)->click();
    QApplication::processEvents();
    EXPECT_TRUE(frame()->isBarShown(qv::CMainFrame::Bar::Explorer));
    EXPECT_FALSE(frame()->isBarShown(qv::CMainFrame::Bar::Form));
    shot("main-window-explorer-bar.png");
    press(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_NE(nullptr, view());
    EXPECT_EQ(f1040x, view()->fieldRef().form);
    EXPECT_TRUE(frame()->isBarShown(qv::CMainFrame::Bar::Form));
    EXPECT_FALSE(frame()->isBarShown(qv::CMainFrame::Bar::Explorer));
    frame()->statusBar()->show();
    QApplication::processEvents();
    shot("main-window-status-bar.png");

    // Saved with Ctrl+S and quit; the next start comes back to the last place.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(app->document()->isModified());
    EXPECT_TRUE(frame()->close());
    app->ExitInstance();
    app.reset();
    start(path);
    // The second newest place, the explorer, is where the program starts.
    EXPECT_STREQ("qv::CFormsExpView", frame()->mainView()->metaObject()->className());
    EXPECT_TRUE(frame()->isBarShown(qv::CMainFrame::Bar::Explorer));
    EXPECT_FALSE(frame()->isBarShown(qv::CMainFrame::Bar::Form));
}

// Ctrl+I from Form 1040 leaves only the interview's bars; a page asking for the form pane
// shows it below; a name typed on an interview page and saved with Ctrl+S is in the file.
TEST_F(FrameJourney, InterviewFromTheFormKeepsItsOwnBarsAndItsTypedValues) {
    start();
    app->forms()->ShowDefaultForm();
    QApplication::processEvents();
    ASSERT_TRUE(frame()->isBarShown(qv::CMainFrame::Bar::Form));
    press(Qt::Key_I, Qt::ControlModifier);
    CTaxView* interview = app->interview()->currentView();
    ASSERT_NE(nullptr, interview);
    EXPECT_EQ(interview, frame()->mainView());
    EXPECT_FALSE(frame()->isBarShown(qv::CMainFrame::Bar::Form));
    EXPECT_FALSE(frame()->isBarShown(qv::CMainFrame::Bar::Explorer));

    app->seams().openInterview("IV_USStep3", "W2New");
    QApplication::processEvents();
    EXPECT_TRUE(app->windowView()->formPane()->isVisible());
    shot("main-window-interview-form-pane.png");

    app->seams().openInterview("IV_USInterview", "TPName");
    QApplication::processEvents();
    QWidget* box = nullptr;
    for (QWidget* stop : interview->page()->tabStops()) {
        if (stop->isVisible() && stop->focusPolicy() != Qt::NoFocus) {
            box = stop;
            break;
        }
    }
    ASSERT_NE(nullptr, box);
    box->setFocus();
    type("Avery");
    const std::string path = qvtest::env().root + "Avery.ta2";
    pf::setFileDialogHandler([&](const pf::FileDialogSpec&) { return path; });
    press(Qt::Key_S, Qt::ControlModifier);
    CFormManager* fm = app->modules().federal()->formManager();
    const int f1040 = fm->FindForm("USF1040");
    EXPECT_EQ("Avery", text(fm->GetFormCopy(f1040, 1)->GetField(fm->FindField(f1040, "FNAME", 0))));
    EXPECT_FALSE(app->document()->isModified());

    EXPECT_TRUE(frame()->close());
    app->ExitInstance();
    app.reset();

    start(path);
    fm = app->modules().federal()->formManager();
    EXPECT_EQ("Avery", text(fm->GetFormCopy(f1040, 1)->GetField(fm->FindField(f1040, "FNAME", 0))));
}

} // namespace
