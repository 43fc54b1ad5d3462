#include "app/commands/returnoffers.h"
#include "app/frame/autosaver.h"
#include "app/frame/fieldstatus.h"
#include "app/frame/lockkeypanes.h"
#include "app/frame/mainframe.h"
#include "app/frame/maintoolbar.h"
#include "app/frame/stripbutton.h"
#include "app/frame/taxapp.h"
#include "app/frame/viewmanager.h"
#include "app/frame/windowview.h"
#include "app/hosts/formviewhost.h"
#include "app/hosts/interviewviewhost.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/pagestack.h"
#include "core/programbitmaps.h"
#include "core/question.h"
#include "document/taxdoc.h"
#include "fields/fieldedit.h"
#include "modules/fieldhelpers.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/lockkeys.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "testenv.h"
#include "views/formpagewnd.h"
#include "views/formsexpview.h"
#include "views/refundindicator.h"
#include "views/stepspanel.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using qv::AutoSaver;
using qv::CTaxApp;

TEST(FieldStatus, TextsByFlags) {
    const std::pair<unsigned, const char*> cases[] = {
        {FF_OVERRIDDEN | FF_ESTIMATED, "Overridden field"},
        {FF_OVERRIDDEN | FF_PROTECTED, "Overridden field"},
        {FF_PROTECTED | FF_CALCULATED, "Protected field"},
        {FF_CALCULATED, "Calculated field"},
        {FF_CALCULATED | FF_ENTERABLE, "User entered field"},
        {FF_CALCULATED | FF_ENTERABLE | FF_ESTIMATED, "Estimated field"},
        {FF_ESTIMATED, "Estimated field"},
        {0, "User entered field"},
    };
    for (const auto& [flags, text] : cases)
        EXPECT_EQ(text, qv::FieldStatusText(flags)) << std::hex << flags;
}

// The autosave timer with its program side replaced by switches the test sets.
struct AutoSaveRig {
    bool modified = true;
    bool untitled = false;
    bool autoSaveOn = true;
    bool canOffer = true;
    qint64 sinceInput = AutoSaver::kQuietMs; // the user stopped typing long enough ago
    int saves = 0;
    AutoSaver saver;
    AutoSaveRig() {
        saver.setHooks({[this] { return modified; }, [this] { return untitled; },
                        [this] { return autoSaveOn; }, [this] { return canOffer; },
                        [this] {
                            ++saves;
                            modified = false;
                        },
                        [this] { return sinceInput; }});
    }
};

void answerOffer(bool yes, bool automatically) {
    pf::queueDialogCallback([yes, automatically](QDialog& dialog) {
        EXPECT_EQ("Save your data", dialog.windowTitle().toStdString());
        pf::dlgItemAs<QCheckBox>(&dialog, 1018)->setChecked(automatically);
        yes ? dialog.accept() : dialog.reject();
    });
}

TEST(AutoSave, OffersEveryThreeMinutesAndRemembersTheChoice) {
    AutoSaveRig rig;
    EXPECT_EQ(AutoSaver::kPeriodMs, rig.saver.interval());
    answerOffer(false, false);
    rig.saver.tick();
    EXPECT_EQ(0, rig.saves);
    EXPECT_EQ(AutoSaver::kPeriodMs, rig.saver.interval());
    answerOffer(true, true);
    rig.saver.tick();
    EXPECT_EQ(1, rig.saves);
    EXPECT_EQ(1, rig.saver.autoSaveDialogChoice());
    EXPECT_EQ(1, qv::settings::getInt("DATA", "AUTOSAVEDLG"));
    // From now on it saves without asking; nothing to save, nothing happens.
    rig.saver.tick();
    EXPECT_EQ(1, rig.saves);
    rig.modified = true;
    rig.saver.tick();
    EXPECT_EQ(2, rig.saves);
}

TEST(AutoSave, WaitsTenSecondsWhileADialogIsOpen) {
    AutoSaveRig rig;
    rig.canOffer = false;
    rig.saver.tick();
    EXPECT_EQ(AutoSaver::kRetryMs, rig.saver.interval());
    EXPECT_EQ(0, rig.saves);
    rig.canOffer = true;
    answerOffer(true, false);
    rig.saver.tick();
    EXPECT_EQ(1, rig.saves);
    EXPECT_EQ(AutoSaver::kPeriodMs, rig.saver.interval());
    EXPECT_EQ(0, rig.saver.autoSaveDialogChoice());
}

TEST(AutoSave, SavingAutomaticallyNeedsTheSwitchOn) {
    pf::Profile::app().writeInt("DATA", "AUTOSAVEDLG", 1);
    AutoSaveRig rig;
    EXPECT_EQ(1, rig.saver.autoSaveDialogChoice());
    rig.autoSaveOn = false;
    for (int i = 0; i < 3; ++i)
        rig.saver.tick();
    EXPECT_EQ(0, rig.saves);
    // On, but untitled: the user is told before Save asks for a name.
    rig.autoSaveOn = true;
    rig.untitled = true;
    qvtest::expectBox(
        "AutoSave is turned on.\n\nHowever, the currently open return has not been given a "
        "filename. In the next dialog that appears, please specify a filename for the currently "
        "open return.",
        pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    rig.saver.tick();
    EXPECT_EQ(1, rig.saves);
}

TEST(AutoSave, CancellingSaveAsLeavesTheChoiceUnwritten) {
    AutoSaveRig rig;
    rig.untitled = true;
    answerOffer(true, true);
    rig.saver.tick();
    EXPECT_EQ(1, rig.saves);
    EXPECT_EQ(0, rig.saver.autoSaveDialogChoice());
    EXPECT_EQ(0, qv::settings::getInt("DATA", "AUTOSAVEDLG"));
}

// Neither the offer nor the name asked for an untitled return opens while the user types: the
// timer waits for a pause instead, and the keys stay in the field they were meant for.
TEST(AutoSave, WindowsWaitForTheUserToPause) {
    struct Case {
        const char* what;
        int choice; // 0: the offer; 1: saving automatically
        bool untitled;
    };
    for (const Case& c : {Case{"offer", 0, false}, Case{"offer, untitled", 0, true},
                          Case{"automatic save of an untitled return", 1, true}}) {
        AutoSaveRig rig;
        rig.saver.setAutoSaveDialogChoice(c.choice);
        rig.untitled = c.untitled;
        rig.sinceInput = AutoSaver::kQuietMs - 1;
        rig.saver.tick(); // an unexpected window fails the test
        EXPECT_EQ(0, rig.saves) << c.what;
        EXPECT_EQ(AutoSaver::kRetryMs, rig.saver.interval()) << c.what;
        rig.sinceInput = AutoSaver::kQuietMs;
        if (c.choice == 0)
            answerOffer(true, false);
        else
            qvtest::expectBox("AutoSave is turned on.\n\nHowever, the currently open return has "
                              "not been given a filename. In the next dialog that appears, please "
                              "specify a filename for the currently open return.",
                              pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
        rig.saver.tick();
        EXPECT_EQ(1, rig.saves) << c.what;
        EXPECT_EQ(AutoSaver::kPeriodMs, rig.saver.interval()) << c.what;
    }
    // A named return the user chose to save automatically is saved mid-typing: no window.
    AutoSaveRig rig;
    rig.saver.setAutoSaveDialogChoice(1);
    rig.sinceInput = 0;
    rig.saver.tick();
    EXPECT_EQ(1, rig.saves);
}

// The saver's own watch of the keyboard: a key just typed into a box holds the offer back.
TEST(AutoSave, AKeyTypedIntoABoxHoldsTheOfferBack) {
    AutoSaver saver;
    bool modified = true;
    int saves = 0;
    saver.setHooks({[&] { return modified; },
                    [] { return false; },
                    [] { return true; },
                    [] { return true; },
                    [&] { ++saves; },
                    {}});
    QLineEdit box;
    box.show();
    QTest::keyClicks(&box, "3000");
    saver.tick();
    EXPECT_EQ(0, saves);
    EXPECT_EQ(AutoSaver::kRetryMs, saver.interval());
    EXPECT_EQ("3000", box.text().toStdString());
}

TEST(MainFrame, CannotShrinkBelowItsFirstSize) {
    qv::CMainFrame frame;
    const QSize first = frame.size();
    EXPECT_EQ(first, frame.minimumTrackingSize());
    EXPECT_EQ(std::min(6 * 96 + 120, first.width()), first.width());
    frame.resize(first.width() - 100, first.height() - 100);
    EXPECT_EQ(first, frame.size());
    frame.resize(first.width() + 50, first.height());
    EXPECT_EQ(first.width() + 50, frame.size().width());
}

TEST(MainFrame, ToolbarButtonsFollowTheirCommands) {
    qv::CMainFrame frame;
    frame.show();
    qv::CMainToolbar* bar = frame.mainToolbar();
    ASSERT_EQ(13u, qv::CMainToolbar::buttons().size());
    int ran = 0;
    bool enabled = false;
    frame.commands().setHandler(
        32855, [&ran] { ++ran; }, [&enabled] { return enabled; });
    frame.commands().refreshNow();
    qv::StripButton* summary = bar->button(32855);
    ASSERT_NE(nullptr, summary);
    EXPECT_FALSE(summary->isEnabled());
    EXPECT_EQ(qv::StripButton::Disabled, summary->currentImage());
    enabled = true;
    frame.commands().refreshNow();
    EXPECT_TRUE(summary->isEnabled());
    summary->click();
    EXPECT_EQ(1, ran);
    // One row, five pixels apart, ten after Forward and twenty after Forms.
    const auto x = [bar](int id) { return bar->button(id)->geometry(); };
    EXPECT_EQ(5, x(32861).left());
    EXPECT_EQ(5, x(32861).top());
    EXPECT_EQ(x(32861).right() + 1 + 5, x(32862).left());
    EXPECT_EQ(x(32862).right() + 1 + 10, x(57603).left());
    EXPECT_EQ(x(103).right() + 1 + 20, x(32855).left());
}

TEST(MainFrame, LockKeyPanesShowTheKeysThatAreOn) {
    std::map<pf::LockKey, bool> on;
    pf::setLockKeySource([&on](pf::LockKey key) { return on[key]; });
    {
        qv::CMainFrame frame;
        frame.show();
        qv::CLockKeyPanes& panes = frame.lockKeyPanes();
        const auto texts = [&panes] {
            return panes.text(pf::LockKey::Caps).toStdString() + "|" +
                   panes.text(pf::LockKey::Num).toStdString() + "|" +
                   panes.text(pf::LockKey::Scroll).toStdString();
        };
        EXPECT_EQ("||", texts());
        // A key released anywhere in the window reads the locks again.
        on[pf::LockKey::Caps] = on[pf::LockKey::Scroll] = true;
        QTest::keyRelease(&frame, Qt::Key_CapsLock);
        EXPECT_EQ("CAP||SCRL", texts());
        on[pf::LockKey::Caps] = false;
        on[pf::LockKey::Num] = true;
        QTest::keyRelease(&frame, Qt::Key_NumLock);
        EXPECT_EQ("|NUM|SCRL", texts());
    }
    pf::setLockKeySource({});
    // Without an X server (the tests' off-screen platform) every lock reads as off.
    EXPECT_FALSE(pf::lockKeyOn(pf::LockKey::Caps));
}

TEST(MainFrame, MainToolbarTileRunsTheFullWidth) {
    qv::CMainFrame frame;
    frame.resize(frame.minimumTrackingSize().width() + 700, frame.minimumTrackingSize().height());
    frame.show();
    QApplication::processEvents();
    QToolBar* bar = frame.mainBar();
    EXPECT_EQ(frame.width(), bar->width());
    const QImage shot = frame.grab().toImage();
    shot.save(QString::fromStdString(qvtest::artifactDir() + "mainbar-wide.png"));
    // Below the buttons, every column of the bar is the tile's green, to the window's edge.
    const int y = bar->geometry().bottom() - 1;
    for (int x = 0; x < frame.width(); x += 7) {
        const QColor c = shot.pixelColor(x, y);
        EXPECT_LT(c.red(), c.green()) << x;
    }
}

TEST(MainFrame, QuestionShownGoesToTheInterviewBar) {
    qv::CMainFrame frame;
    struct Bar : pf::MsgTarget {
        std::vector<const void*> heard;
        pf::LRESULT onMessage(unsigned msg, pf::WPARAM, pf::LPARAM lparam) override {
            if (msg == pf::UM_QUESTION_SHOWN)
                heard.push_back(reinterpret_cast<const void*>(lparam));
            return 1;
        }
    } bar;
    frame.setInterviewBarContent(&bar);
    Question q;
    EXPECT_EQ(1,
              pf::sendMessage(&frame, pf::UM_QUESTION_SHOWN, 1, reinterpret_cast<pf::LPARAM>(&q)));
    EXPECT_EQ(1,
              pf::sendMessage(&frame, pf::UM_QUESTION_SHOWN, 0, reinterpret_cast<pf::LPARAM>(&q)));
    EXPECT_EQ(std::vector<const void*>{&q}, bar.heard);
}

TEST(ProgramBitmaps, EveryNamedBitmapRendersCrispAtEachPixelRatio) {
    const char* names[] = {"IDB_MTBACK", "IDB_GTILE3",  "407",          "IDB_XCLOSE",
                           "IDB_SPLASH", "IDB_INTRO_M", "IDB_REDALERT", "IDB_HTMLROUND",
                           "303",        "128"};
    for (const char* name : names) {
        const QImage one = qv::programImage(name, 1.0);
        const QImage two = qv::programImage(name, 2.0);
        ASSERT_FALSE(one.isNull()) << name;
        EXPECT_EQ(one.size() * 2, two.size()) << name;
        EXPECT_EQ(one.deviceIndependentSize(), two.deviceIndependentSize()) << name;
        // Drawn, not blank.
        EXPECT_NE(one.pixel(one.width() / 2, one.height() / 2) >> 24, 0u) << name;
    }
    EXPECT_TRUE(qv::programImage("idb_mtback").size() == qv::programImage("IDB_MTBACK").size());
    EXPECT_TRUE(qv::programImage("IDB_NO_SUCH").isNull());
    const QImage strip = qv::programButtonStrip("IDB_MTSAVE", 2.0);
    EXPECT_EQ(qv::programImage("IDB_MTSAVE", 2.0).height() * qv::kButtonStripImages,
              strip.height());
}

// The build ships the pictures drawn for the usual scales; the program takes a shipped picture
// as it is and draws afresh when one is damaged. Scale 3 is drawn by no other test, so that
// nothing in this process has kept these pictures yet.
TEST(ProgramBitmaps, ShippedPicturesAreUsedAndDamagedOnesDrawnAfresh) {
    const QString shipped = QString::fromStdString(qvtest::env().progDir) + "bitmaps";
    QFile::remove(shipped); // the link to the build's own pictures, which stay untouched
    ASSERT_FALSE(QFileInfo(shipped).isSymLink());
    ASSERT_FALSE(QFileInfo::exists(shipped));
    const int drawn = qv::writeProgramBitmaps(shipped.toStdString(), 3.0);
    EXPECT_EQ(drawn, int(QDir(":/bitmaps").entryList({"*.svg"}).size()));
    const auto fileOf = [&](const char* name) {
        const QStringList files = QDir(shipped).entryList({QString(name) + "@300-*.argb"});
        return files.size() == 1 ? shipped + "/" + files.front() : QString();
    };
    // A shipped picture recoloured: what the program shows comes from the file.
    const QString owed = fileOf("IDB_BTNOWED");
    QFile file(owed);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pixels = (file.size() - 8) / 4;
    file.seek(8);
    const QRgb red = qRgba(255, 0, 0, 255);
    for (qint64 i = 0; i < pixels; ++i)
        file.write(reinterpret_cast<const char*>(&red), 4);
    file.close();
    const QImage shown = qv::programImage("IDB_BTNOWED", 3.0);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), red);
    // A cut-off file is no picture: drawn from its source instead, at its full size.
    const QString refund = fileOf("IDB_BTNREFUND");
    ASSERT_TRUE(QFile::resize(refund, 100));
    const QImage redrawn = qv::programImage("IDB_BTNREFUND", 3.0);
    ASSERT_FALSE(redrawn.isNull());
    EXPECT_EQ(redrawn.size(), qv::programImage("IDB_BTNREFUND", 1.0).size() * 3);
}

// A toolbar button's strip comes composed from the build; without it the program composes
// the same strip from the picture.
TEST(ProgramBitmaps, ShippedButtonStripsAreTheComposedOnes) {
    const QString shipped = QString::fromStdString(qvtest::env().progDir) + "bitmaps";
    QFile::remove(shipped); // the link to the build's own pictures, which stay untouched
    ASSERT_FALSE(QFileInfo::exists(shipped));
    ASSERT_GT(qv::writeProgramBitmaps(shipped.toStdString(), 2.0), 0);
    const QStringList strips = QDir(shipped).entryList({"IDB_MTSAVE-STRIP@200-*.argb"});
    ASSERT_EQ(strips.size(), 1);
    const QImage fromTheBuild = qv::programButtonStrip("IDB_MTSAVE", 2.0);
    ASSERT_EQ(fromTheBuild.height(),
              qv::programImage("IDB_MTSAVE", 2.0).height() * qv::kButtonStripImages);
    ASSERT_TRUE(QFile::remove(shipped + "/" + strips.front()));
    const QImage composed = qv::programButtonStrip("IDB_MTSAVE", 2.0);
    EXPECT_EQ(composed.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              fromTheBuild.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(composed.devicePixelRatio(), fromTheBuild.devicePixelRatio());
}

// The whole program with its modules; the offers after an open switched on.
class FrameAppTest : public ::testing::Test {
protected:
    void start() {
        qv::ReturnOffers::setEnabled(true);
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    }
    void TearDown() override { app.ExitInstance(); }
    static void closeNext(const char* title, int result = QDialog::Rejected) {
        const std::string expected = title;
        pf::queueDialogCallback([expected, result](QDialog& dialog) {
            EXPECT_EQ(expected, dialog.windowTitle().toStdString());
            dialog.done(result);
        });
    }
    CTaxApp app;
};

TEST_F(FrameAppTest, OneInstalledStateIsOfferedOnceAndNoLeavesTheReturnAlone) {
    pf::Profile::app().writeString("Modules", "IL", "1");
    start();
    CTaxModule* il = app.modules().GetByNumber(2);
    ASSERT_NE(nullptr, il);
    ASSERT_FALSE(il->IsActive());
    qvtest::expectBox("The " + il->GetModuleTitle() +
                          " state module has been installed, would you like to include it in "
                          "this return?",
                      pf::IDNO, pf::MB_YESNO | pf::MB_ICONQUESTION);
    closeNext("Import Quorva 2001 Return");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(il->IsActive());
    EXPECT_FALSE(app.document()->isModified());
    EXPECT_EQ(1u, qvtest::shownBoxes().size());
}

TEST_F(FrameAppTest, AReturnOpenedWhileABackupIsRestoredGetsNoStateOffer) {
    pf::Profile::app().writeString("Modules", "IL", "1");
    start();
    const std::string offer = "The " + app.modules().GetByNumber(2)->GetModuleTitle() +
                              " state module has been installed, would you like to include it "
                              "in this return?";
    qvtest::expectBox(offer, pf::IDNO, pf::MB_YESNO | pf::MB_ICONQUESTION);
    closeNext("Import Quorva 2001 Return");
    QApplication::processEvents();
    ASSERT_EQ(1u, qvtest::shownBoxes().size());
    // The document's notice for a restored backup (lparam 1) makes no offer; an open does.
    EXPECT_EQ(1, pf::sendMessage(app.mainFrame(), pf::UM_RETURN_OPENED, 0, 1));
    EXPECT_EQ(1u, qvtest::shownBoxes().size());
    qvtest::expectBox(offer, pf::IDNO, pf::MB_YESNO | pf::MB_ICONQUESTION);
    EXPECT_EQ(1, pf::sendMessage(app.mainFrame(), pf::UM_RETURN_OPENED, 0, 0));
    EXPECT_EQ(2u, qvtest::shownBoxes().size());
}

TEST_F(FrameAppTest, NoStatePromptUnlessTheClientLivesWithoutAStateTax) {
    for (const bool texas : {true, false}) {
        SCOPED_TRACE(texas);
        start();
        if (texas)
            ASSERT_TRUE(SetFieldByName(*app.modules().federal(), "LivesInTX", true));
        else
            closeNext("No State Program");
        closeNext("Import Quorva 2001 Return");
        QApplication::processEvents();
        EXPECT_EQ(0u, pf::pendingDialogCallbacks());
        app.ExitInstance();
    }
}

// The explorer's Add State with no state module installed offers the state download (it used
// to do nothing at all).
TEST_F(FrameAppTest, AddStateWithoutAStateModuleOffersTheDownload) {
    start();
    ASSERT_EQ(1, app.modules().GetCount());
    int offered = 0;
    app.seams().installStateModule = [&offered] { ++offered; };
    app.mainFrame()->commands().execute(103); // Federal > Forms
    auto* explorer = qobject_cast<qv::CFormsExpView*>(app.mainFrame()->mainView());
    ASSERT_NE(nullptr, explorer);
    QTest::mouseClick(explorer->button(qv::CFormsExpView::IdAddState), Qt::LeftButton);
    EXPECT_EQ(1, offered);
}

TEST_F(FrameAppTest, FieldStatusAndBarsFollowTheMainView) {
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    qv::CMainFrame* frame = app.mainFrame();
    frame->show();
    app.forms()->ShowDefaultForm();
    QApplication::processEvents();
    // Start-up hides the status bar; the form view shows its own bar.
    EXPECT_TRUE(frame->isBarShown(qv::CMainFrame::Bar::Form));
    EXPECT_FALSE(frame->isBarShown(qv::CMainFrame::Bar::Interview));
    EXPECT_FALSE(frame->isBarShown(qv::CMainFrame::Bar::Explorer));
    auto* explorer = new QWidget;
    explorer->setProperty("qvBar", qv::CMainFrame::kExplorerBarId);
    frame->setMainView(explorer);
    EXPECT_TRUE(frame->isBarShown(qv::CMainFrame::Bar::Explorer));
    EXPECT_FALSE(frame->isBarShown(qv::CMainFrame::Bar::Form));
    EXPECT_EQ(explorer, frame->mainView());
    // The panes view: the history command shows it at 45 % and its history pane.
    qv::CWindowView* panes = app.windowView();
    frame->commands().execute(32878);
    EXPECT_EQ(qv::CWindowView::HistoryPane, panes->visiblePane());
    EXPECT_DOUBLE_EQ(0.45, frame->views().upperShare());
    panes->RunCommand(137);
    EXPECT_TRUE(panes->zoomed());
    EXPECT_DOUBLE_EQ(0.0, frame->views().upperShare());
    panes->RunCommand(137);
    EXPECT_DOUBLE_EQ(0.45, frame->views().upperShare());
    panes->RunCommand(136);
    EXPECT_DOUBLE_EQ(1.0, frame->views().upperShare());
    QApplication::processEvents();
}

TEST_F(FrameAppTest, EditCommandsActOnTheLowerFormPaneWhileItHasTheFocus) {
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    qv::CMainFrame* frame = app.mainFrame();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CFormManager* fm = app.modules().federal()->formManager();
    const int form = fm->FindForm("USF1040");
    const qv::FieldRef ref{1, std::uint16_t(form), 1,
                           std::uint16_t(fm->FindField(form, "FNAME", 0))};
    qv::CWindowView* panes = app.windowView();
    pf::sendMessage(panes, qv::CWindowView::UM_SET_REF, 0, CFieldEdit::PackFieldRef(ref));
    pf::sendMessage(panes, qv::CWindowView::UM_SHOW_VIEW, 1);
    pf::sendMessage(panes, qv::CWindowView::UM_SHOW_FORM_PANE, 5);
    pf::sendMessage(panes, qv::CWindowView::UM_SHOW_REF, 1);
    QApplication::processEvents();
    CFieldEdit* edit = panes->formPane()->editor();
    ASSERT_TRUE(edit->isVisibleTo(panes->formPane()->viewport()));
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit, QStringLiteral("Avery"));
    edit->selectAll();
    qv::CommandTable& commands = frame->commands();
    // The interview above has nothing selected; the pane's field is what the commands see.
    ASSERT_TRUE(commands.isEnabled(qv::cmd::EditCut));
    ASSERT_TRUE(commands.execute(qv::cmd::EditCut));
    EXPECT_EQ("", edit->text().toStdString());
    EXPECT_EQ("Avery", QApplication::clipboard()->text().toStdString());
    EXPECT_FALSE(commands.isEnabled(qv::cmd::EditCopy)); // nothing selected now
    ASSERT_TRUE(commands.execute(qv::cmd::EditPaste));
    ASSERT_TRUE(commands.execute(qv::cmd::EditPaste));
    EXPECT_EQ("AveryAvery", edit->text().toStdString());
    edit->selectAll();
    QApplication::clipboard()->clear();
    ASSERT_TRUE(commands.execute(qv::cmd::EditCopy));
    EXPECT_EQ("AveryAvery", QApplication::clipboard()->text().toStdString());
}

TEST_F(FrameAppTest, InterviewKeepsItsBranchStackInTheReturnsPageStack) {
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    ASSERT_NE(nullptr, app.interview());
    EXPECT_EQ(&app.pageStack().entries(), &app.interview()->engine().branchStack());
    ASSERT_FALSE(app.pageStack().empty());
    EXPECT_EQ("HomePage", app.pageStack().at(app.pageStack().size() - 1).name);
}

// A page's windows line decides the lower panes: the form pane on the question's copy, the
// help and history panes together, or none, when the upper row takes the whole window.
TEST_F(FrameAppTest, InterviewPagesOpenTheLowerPanesTheyAskFor) {
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    qv::CMainFrame* frame = app.mainFrame();
    frame->show();
    QApplication::processEvents();
    qv::CWindowView* panes = app.windowView();
    const auto* splitter = frame->findChild<QSplitter*>(QStringLiteral("MainSplitter"));
    ASSERT_NE(nullptr, splitter);
    EXPECT_FALSE(panes->isVisible()); // the home page asks for none
    // Tall enough that the interview's own minimum height does not bend the split.
    frame->resize(frame->width(), 1400);
    QApplication::processEvents();
    CFormManager* fm = app.modules().federal()->formManager();
    const auto show = [&](const char* script, const char* question) {
        app.seams().openInterview(script, question);
        QApplication::processEvents();
    };

    show("IV_USStep3", "W2New");
    ASSERT_TRUE(panes->isVisible());
    EXPECT_EQ(qv::CWindowView::FormPane, panes->visiblePane());
    EXPECT_TRUE(panes->formPane()->isVisible());
    const CopyContext context = app.interview()->flow().copyContext();
    EXPECT_EQ(fm->FindForm("USDW2"), context.form);
    EXPECT_EQ(context.form, panes->shownRef().form);
    EXPECT_EQ(context.copy, panes->shownRef().copy);
    EXPECT_EQ(fm->FindFormCopy(context.form, context.copy), panes->formPane()->copy());
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(2, sizes.size());
    EXPECT_NEAR(0.45, double(sizes[0]) / (sizes[0] + sizes[1]), 0.01);
    EXPECT_TRUE(panes->button(32782)->isEnabled());
    EXPECT_FALSE(panes->button(32831)->isEnabled());
    EXPECT_FALSE(panes->button(108)->isEnabled());

    // Alert pages ask for every pane: the pane the user picked stays from page to page, and a
    // page with the form pane alone brings the form back.
    const qv::FieldRef shown = panes->shownRef();
    panes->ShowQuestionPanes(true, true, shown);
    EXPECT_EQ(qv::CWindowView::FormPane, panes->visiblePane());
    EXPECT_TRUE(panes->button(32831)->isEnabled());
    EXPECT_TRUE(panes->button(108)->isEnabled());
    panes->button(32831)->click();
    panes->ShowQuestionPanes(true, true, shown);
    EXPECT_EQ(qv::CWindowView::HelpPane, panes->visiblePane());
    show("IV_USStep3", "W2New");
    EXPECT_EQ(qv::CWindowView::FormPane, panes->visiblePane());

    // An alert about the return as a whole asks for the form pane but works on no copy: help
    // stands in for the empty form; asking for the form alone shows no pane at all.
    panes->button(32782)->click();
    panes->ShowQuestionPanes(true, true, qv::FieldRef{});
    EXPECT_EQ(qv::CWindowView::HelpPane, panes->visiblePane());
    EXPECT_FALSE(panes->button(32782)->isEnabled());
    panes->ShowQuestionPanes(true, false, qv::FieldRef{});
    EXPECT_FALSE(panes->isVisible());

    show("IV_USInterview", "HomePage");
    EXPECT_FALSE(panes->isVisible());
    EXPECT_DOUBLE_EQ(1.0, frame->views().upperShare());
}

// The steps panel's refund indicator follows every change of the amount: a value stored in
// the lower form pane, and a recalculation made anywhere before the next question is shown.
TEST_F(FrameAppTest, RefundIndicatorFollowsValuesStoredOutsideThePage) {
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    qv::CMainFrame* frame = app.mainFrame();
    frame->show();
    app.seams().openInterview("IV_USStep3", "W2New");
    QApplication::processEvents();
    const qv::CRefundIndicator* indicator =
        app.interview()->currentView()->stepsPanel()->indicator();
    EXPECT_EQ("$0.00", indicator->amountText().toStdString());

    qv::CWindowView* panes = app.windowView();
    CFormManager* fm = app.modules().federal()->formManager();
    const int w2 = fm->FindForm("USDW2");
    ASSERT_EQ(1, pf::sendMessage(panes, pf::UM_GOTO_FIELD, fm->FindField(w2, "FEDWH", 0), w2));
    CFieldEdit* edit = panes->formPane()->editor();
    ASSERT_TRUE(edit->isVisibleTo(panes->formPane()->viewport()));
    QTest::keyClicks(edit, QStringLiteral("1234.56"));
    ASSERT_EQ(1, pf::sendMessage(panes, pf::UM_COMMIT_FIELD, 0, 0));
    EXPECT_FALSE(indicator->showsOwed());
    EXPECT_EQ("$1,234.56", indicator->amountText().toStdString());

    // Wages set by another part of the program: the next question shows the tax owed.
    CFormCopy* copy = fm->FindFormCopy(w2, panes->shownRef().copy);
    CField* wages = copy->GetField(fm->FindField(w2, "WAGES", 0));
    wages->SetMoney(5000000);
    wages->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
    wages->Refresh();
    app.seams().openInterview("IV_USInterview", "HomePage");
    EXPECT_TRUE(indicator->showsOwed());
    EXPECT_NE("$1,234.56", indicator->amountText().toStdString());
}

// A document update with hint 1 reaches the lower form pane whichever main view gets it: the
// form view and the forms explorer pass it on, so the pane shows values changed elsewhere.
TEST_F(FrameAppTest, HintOneFromTheFormViewOrExplorerRefreshesTheLowerPane) {
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    qv::CMainFrame* frame = app.mainFrame();
    frame->show();
    CFormManager* fm = app.modules().federal()->formManager();
    const int f1040 = fm->FindForm("USF1040");
    const int fname = fm->FindField(f1040, "FNAME", 0);
    CField* field = fm->GetFormCopy(f1040, 1)->GetField(fname);
    // The interview view refreshes the pane on any update of its own: off the document, only
    // the main view shown can pass the update on.
    app.document()->removeView(app.interview()->currentView());
    const auto mainViews = std::vector<std::function<void()>>{
        [&] {
            app.forms()->OpenForm({1, std::uint16_t(fm->FindForm("USDW4")), 1, 0}, 0, false);
        },
        [&] { app.seams().showFormsExplorer(0); },
    };
    int round = 0;
    for (const auto& showMainView : mainViews) {
        SCOPED_TRACE(round);
        showMainView();
        QApplication::processEvents();
        qv::CWindowView* panes = app.windowView();
        pf::sendMessage(
            panes, qv::CWindowView::UM_SET_REF, 0,
            CFieldEdit::PackFieldRef({1, std::uint16_t(f1040), 1, std::uint16_t(fname)}));
        pf::sendMessage(panes, qv::CWindowView::UM_SHOW_VIEW, 1);
        pf::sendMessage(panes, qv::CWindowView::UM_SHOW_FORM_PANE, 5);
        pf::sendMessage(panes, qv::CWindowView::UM_SHOW_REF, 1);
        QApplication::processEvents();
        CFieldEdit* edit = panes->formPane()->editor();
        ASSERT_TRUE(edit->isVisibleTo(panes->formPane()->viewport()));

        const std::string name = round == 0 ? "Marlowe" : "Quentin";
        field->SetText(name.c_str());
        field->Refresh();
        EXPECT_NE(name, edit->text().toStdString());
        app.document()->updateAllViews(1);
        EXPECT_EQ(name, edit->text().toStdString());
        ++round;
    }
}

} // namespace
