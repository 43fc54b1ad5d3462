/*
 * Exercises the help viewer: the back and forward history of help pages, reading text, links and
 * anchors out of a page, and the link opener that routes topic, archive page, tax form, web, mail,
 * update and publication links. The fixture starts the application on the reference modules and
 * replaces the platform launcher with a recorder, so external links land in `launches` instead of
 * opening anything. Viewer tests drive the shared CHelpDialog through OpenLink, the app's help
 * seams and posted UM_LINK_CLICKED messages, then check its history, archive list and page. A last
 * test runs the help packing tool's link check on the built archives and on a page with a dead
 * link.
 */
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/frame/viewmanager.h"
#include "app/help/helpdialog.h"
#include "app/help/helphistory.h"
#include "app/help/openlink.h"
#include "app/help/searchhelpdlg.h"
#include "app/hosts/formviewhost.h"
#include "core/appseams.h"
#include "core/appsettings.h"
#include "core/commandtable.h"
#include "html/help/helpsearchindex.h"
#include "html/layout/pagetext.h"
#include "html/window/htmlwindow.h"
#include "output/formcastdialog.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "testenv.h"
#include "views/formsview.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qv::CHelpDialog;
using qv::CTaxApp;

// Three visits leave a, b and c with c current. Two Backs reach b and then a, and a third Back at
// the start returns an empty string without moving. latestOf ignores case and still sees c while c
// is only ahead. Visiting d from a drops b and c, which leaves a and d: size 2, no forward, and no
// PROGRAM HELP entry at all.
TEST(HelpHistory, BackTwiceThenANewLinkDropsForward) {
    qv::HelpHistory h;
    for (const char* link : {"TAX GUIDE/a.htm", "TAX GUIDE/b.htm", "PROGRAM HELP/c.htm"})
        h.visit(link);
    EXPECT_EQ(h.back(), "TAX GUIDE/b.htm");
    EXPECT_EQ(h.back(), "TAX GUIDE/a.htm");
    EXPECT_FALSE(h.canBack());
    EXPECT_EQ(h.back(), "");
    EXPECT_TRUE(h.canForward());
    EXPECT_EQ(h.latestOf("program help"), "PROGRAM HELP/c.htm");
    h.visit("TAX GUIDE/d.htm");
    EXPECT_FALSE(h.canForward());
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.back(), "TAX GUIDE/a.htm");
    EXPECT_EQ(h.latestOf("PROGRAM HELP"), "");
}

// Read takes raw HTML. The title's entity is decoded, and text runs on across inline links and
// table cells. Each HREF is kept as written, and anchor names are stored upper-cased, so NAME
// "top" is found as "TOP".
TEST(PageText, ReadsTextLinksAndAnchorsOfAPage) {
    const qv::PageText page = qv::PageText::Read(
        "<HTML><HEAD><TITLE>T &amp; C</TITLE></HEAD><BODY><A NAME=\"top\"></A>One "
        "<A HREF=\"x.htm#top\">link</A><TABLE><TR><TD>in a cell</TD></TR></TABLE></BODY></HTML>");
    EXPECT_EQ(page.title, "T & C");
    EXPECT_NE(page.text.find("One link"), std::string::npos);
    EXPECT_NE(page.text.find("in a cell"), std::string::npos);
    EXPECT_EQ(page.links, std::vector<std::string>{"x.htm#top"});
    EXPECT_EQ(page.anchors.count("TOP"), 1u);
    // A word counts where a word begins, so "dependent" is not found in "independent".
    EXPECT_EQ(qv::PageText::CountWord("dependents, independent; dependent", "dependent"), 2);
}

// The program on the reference modules with the help archives the build made.
class HelpViewerTest : public ::testing::Test {
protected:
    // Starts the program from a parsed one-item argument list and lets startup events run. It then
    // installs a recorder that stores each launch target and reports success, so web and mail
    // links can be checked without leaving the test.
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
        QApplication::processEvents();
        pf::setLaunchRecorder([this](const pf::Launch& launch) {
            launches.push_back(launch.target);
            return true;
        });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it is removed before the application exits and
        // before the fixture is destroyed.
        pf::setLaunchRecorder({});
        app.ExitInstance();
    }
    CHelpDialog* viewer() { return CHelpDialog::instance(); }
    // Turns the shown archive's file path back into its archive name, such as TAX GUIDE.
    std::string shownArchive() { return qv::HelpArchiveName(viewer()->archivePath()); }
    // Clicks a link in the viewer's page as the page window reports it.
    void click(const std::string& url) {
        // The URL travels as a raw pointer in WPARAM, so the handler must be done with it before
        // this call returns and url goes out of scope.
        pf::sendMessage(viewer(), pf::UM_LINK_CLICKED, reinterpret_cast<pf::WPARAM>(url.c_str()));
    }

    // The application under test, started in SetUp and stopped in TearDown.
    CTaxApp app;
    // Launch targets in the order the recorder saw them; tests read them by index.
    std::vector<std::string> launches;
};

// A topic link names an archive and a key. The key Dependents resolves through the archive's topic
// table to dependents.htm, row 1 of the archive list is selected, and the window title joins the
// page title with the product name.
TEST_F(HelpViewerTest, TopicLinkOpensTheKeyOfTheArchive) {
    int kind = 0;
    qv::OpenLink("topic:TAX GUIDE/Dependents", &kind);
    EXPECT_EQ(kind, qv::kLinkHelpTopic);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_TRUE(viewer()->isVisible());
    EXPECT_EQ(shownArchive(), "TAX GUIDE");
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/dependents.htm");
    EXPECT_EQ(viewer()->page()->title(), "Tax Guide");
    EXPECT_EQ(viewer()->windowTitle().toStdString(), "Tax Guide - Quorva 2002");
    EXPECT_EQ(viewer()->archives()->currentIndex(), 1);
    EXPECT_NE(qv::PageText::Of(viewer()->page()->document()).text.find("five tests"),
              std::string::npos);
    // A key the table does not have opens nothing.
    qv::OpenLink("topic:TAX GUIDE/No Such Key");
    // History still holds one entry, so the unknown key neither showed nor recorded a page.
    EXPECT_EQ(viewer()->history().size(), 1u);
}

TEST_F(HelpViewerTest, LinkWithoutSlashStaysInTheArchive) {
    qv::OpenLink("EXPERT HELP/default.htm");
    // A bare page name resolves against the archive now shown, so refund.htm becomes EXPERT
    // HELP/refund.htm.
    click("refund.htm");
    EXPECT_EQ(shownArchive(), "EXPERT HELP");
    EXPECT_EQ(viewer()->history().current(), "EXPERT HELP/refund.htm");
    EXPECT_EQ(viewer()->archives()->currentIndex(), 2);
    // An archive-qualified link moves to that archive, and the list follows.
    click("PROGRAM HELP/license.htm");
    EXPECT_EQ(shownArchive(), "PROGRAM HELP");
    EXPECT_EQ(viewer()->archives()->currentIndex(), 0);
}

// The trail is default, taxrates, keydates. Two Backs reach default, with Back off and Forward on,
// and Forward shows taxrates. Back followed by a click on filingstatus drops taxrates and
// keydates, which leaves default and filingstatus: size 2 and Forward off.
TEST_F(HelpViewerTest, BackTwiceThenANewLinkDisablesForward) {
    qv::OpenLink("TAX GUIDE/default.htm");
    click("taxrates.htm");
    click("keydates.htm");
    auto* back = pf::dlgItem(viewer(), CHelpDialog::IdBack);
    auto* forward = pf::dlgItem(viewer(), CHelpDialog::IdForward);
    viewer()->Back();
    viewer()->Back();
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/default.htm");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    viewer()->Forward();
    EXPECT_EQ(viewer()->page()->document().title, "2002 tax rates");
    viewer()->Back();
    click("filingstatus.htm");
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_TRUE(back->isEnabled());
    EXPECT_EQ(viewer()->history().size(), 2u);
}

// Copy 0 never opens a form, and an unknown form name opens nothing. The lower-case usf1040 still
// opens copy 1, and the forms view becomes the frame's main view.
TEST_F(HelpViewerTest, TaxFormLinkOpensTheCopyAndCopyZeroDoesNothing) {
    int kind = 0;
    qv::OpenLink("taxform:USDW2,0", &kind);
    EXPECT_EQ(kind, qv::kLinkTaxForm);
    EXPECT_EQ(app.forms()->view(), nullptr);
    qv::OpenLink("taxform:XXNOFORM,1", &kind);
    EXPECT_EQ(app.forms()->view(), nullptr);
    qv::OpenLink("taxform:usf1040,1", &kind);
    ASSERT_NE(app.forms()->view(), nullptr);
    EXPECT_EQ(app.mainFrame()->views().mainView(), app.forms()->view());
}

// Each link reports its kind through the out parameter, and scheme matching ignores case, as HTTPS
// shows. The update link calls the checkForUpdates seam exactly once and is reported as a web
// page. Only the two web links and the mail link reach the recorder, so there are three launches
// with mail last, and the first publication link adds none.
TEST_F(HelpViewerTest, WebMailUpdateAndPublicationLinks) {
    int updates = 0;
    app.seams().checkForUpdates = [&updates] { ++updates; };
    const struct {
        const char* url;
        int kind;
    } cases[] = {{"http://www.irs.gov/", qv::kLinkWebPage},
                 {"HTTPS://www.irs.gov/x", qv::kLinkWebPage},
                 {"mailto:help@example.com", qv::kLinkMail},
                 {"update:", qv::kLinkWebPage},
                 {"irspub:p17.pdf", qv::kLinkIrsPublication}};
    for (const auto& c : cases) {
        int kind = 0;
        qv::OpenLink(c.url, &kind);
        EXPECT_EQ(kind, c.kind) << c.url;
    }
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[2], "mailto:help@example.com");
    // With a publications location and no disc holding the file, the user is asked to insert
    // it until Cancel.
    qv::settings::writeString("IRS Pubs", "Location", "D:\\IRSPUBS");
    qvtest::expectBox("Please insert CD-ROM for Quorva 2002.", pf::IDRETRY);
    qvtest::expectBox("Please insert CD-ROM for Quorva 2002.", pf::IDCANCEL);
    qv::OpenLink("irspub:p17.pdf");
    EXPECT_EQ(launches.size(), 3u);
}

// FindText fills the dialog's topic list and returns the hit count. The list must match the shared
// index's Search row by row, with scores never rising down the list.
TEST_F(HelpViewerTest, SearchForDependentListsRankedTopicsAndOpensTheFirst) {
    qv::CSearchHelpDlg probe(qv::HelpArchivePath("TAX GUIDE"));
    const int found = probe.FindText("dependent");
    ASSERT_GT(found, 3);
    const qv::HelpSearchIndex& index =
        qv::CSearchHelpDlg::indexOf(qv::HelpArchivePath("TAX GUIDE"));
    const auto hits = index.Search("dependent");
    ASSERT_EQ(int(hits.size()), found);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(probe.topics()->item(int(i))->text().toStdString(), hits[i].key);
        if (i > 0) {
            EXPECT_GE(hits[i - 1].score, hits[i].score);
        }
    }
    // Titles weigh most: the two topics named for dependents come first.
    EXPECT_EQ(hits[0].key, "Dependents");
    EXPECT_EQ(hits[1].key, "Dependent");
    // One word that no page has empties the result, even though "dependent" alone finds many
    // topics.
    EXPECT_EQ(index.Search("dependent zzzunknown").size(), 0u);

    // Runs on the next dialog shown, the search opened by showHelp below. It types the word, runs
    // Find, saves a screenshot and presses Display, which must leave the top hit shown in the
    // viewer.
    pf::queueDialogCallback([](QDialog& dialog) {
        auto& search = dynamic_cast<qv::CSearchHelpDlg&>(dialog);
        search.edit()->setText(QStringLiteral("dependent"));
        pf::dlgItemAs<QPushButton>(&search, qv::CSearchHelpDlg::IdFind)->click();
        QApplication::processEvents();
        search.grab().save(
            QString::fromStdString(qvtest::artifactDir() + "help_search_dependent.png"));
        pf::dlgItemAs<QPushButton>(&search, qv::CSearchHelpDlg::IdDisplay)->click();
    });
    // The ?search suffix opens the search for the Tax Guide instead of a page, and the archive
    // name may come in mixed case.
    app.seams().showHelp("Tax Guide/?search");
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/dependents.htm");
    viewer()->resize(620, 440);
    QApplication::processEvents();
    viewer()->grab().save(
        QString::fromStdString(qvtest::artifactDir() + "help_viewer_search_result.png"));
}

TEST_F(HelpViewerTest, TypingSelectsTheFirstKeyWithThatBeginning) {
    qv::CSearchHelpDlg search(qv::HelpArchivePath("PROGRAM HELP"));
    // Letters are typed one at a time. No key begins with "Licq", yet License Agreement is still
    // the current item afterwards.
    QTest::keyClicks(search.edit(), QStringLiteral("Licq"));
    ASSERT_NE(search.topics()->currentItem(), nullptr);
    EXPECT_EQ(search.topics()->currentItem()->text(), QStringLiteral("License Agreement"));
    search.edit()->setText({});
    QTest::keyClicks(search.edit(), QStringLiteral("#"));
    // After the edit is cleared, "#" begins no key, and row -1 means nothing is selected.
    EXPECT_EQ(search.topics()->currentRow(), -1);
}

// The viewer by keys: Tab walks its enabled buttons, the archive list and the page in
// reading order and comes round again; Space on Back goes back; Escape puts the viewer away.
TEST_F(HelpViewerTest, KeysAloneWalkTheViewer) {
    qv::OpenLink("TAX GUIDE/default.htm");
    click("taxrates.htm");
    CHelpDialog* v = viewer();
    QApplication::setActiveWindow(v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    QWidget* back = pf::dlgItem(v, CHelpDialog::IdBack);
    back->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked;
    // Presses Tab until focus comes back to Back. The cap of 80 makes a focus cycle that never
    // returns fail instead of hanging.
    for (int i = 0; i < 80 && (walked.empty() || walked.back() != back); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    ASSERT_EQ(back, walked.back());
    // Forward is disabled and skipped; then the list and the page (or its links).
    ASSERT_GE(walked.size(), 6u);
    const std::vector<QWidget*> first(walked.begin(), walked.begin() + 4);
    const std::vector<QWidget*> expected = {pf::dlgItem(v, CHelpDialog::IdIndex),
                                            pf::dlgItem(v, CHelpDialog::IdSearch),
                                            pf::dlgItem(v, CHelpDialog::IdPrint), v->archives()};
    EXPECT_EQ(expected, first);
    // Every stop between the archive list and the final Back is the page or a widget inside it,
    // such as a link.
    for (std::size_t i = 4; i + 1 < walked.size(); ++i)
        EXPECT_TRUE(walked[i] == v->page() || v->page()->isAncestorOf(walked[i])) << i;
    // Space activates the focused Back button, which moves from taxrates back to default.
    QTest::keyClick(back, Qt::Key_Space);
    EXPECT_EQ(v->history().current(), "TAX GUIDE/default.htm");
    // The viewer may go away altogether (it is deleted when closed).
    const QPointer<CHelpDialog> viewerLeft(v);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // A QPointer turns null when its object is deleted, so this passes whether Escape hid the
    // viewer or destroyed it.
    EXPECT_TRUE(!viewerLeft || !viewerLeft->isVisible());
}

// The search by keys: the text box has the focus, typing picks the topic, Enter shows it.
TEST_F(HelpViewerTest, SearchByKeysAlone) {
    std::string focused;
    // The focus widget is read before any typing and compared by class name. Return then acts as
    // Display for the selected Dependents topic.
    pf::queueDialogCallback([&focused](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        QWidget* first = dialog.focusWidget();
        focused = first ? first->metaObject()->className() : "(none)";
        QTest::keyClicks(first, QStringLiteral("Dependents"));
        QTest::keyClick(first, Qt::Key_Return);
    });
    app.seams().showHelp("Tax Guide/?search");
    EXPECT_EQ("QLineEdit", focused);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/dependents.htm");
}

TEST_F(HelpViewerTest, HelpSeamOpensKeysContextAndPages) {
    // A bare key with no archive given opens PROGRAM HELP/license.htm.
    app.seams().showHelp("License Agreement");
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->history().current(), "PROGRAM HELP/license.htm");
    // F2 on a question the tax guide knows opens that question's topic.
    app.seams().setHelpContext("IV_USStep3_NewChildTax", "TAX GUIDE", "default");
    // An archive with no page named uses the help context set just above, which maps that question
    // to childtax.htm.
    app.seams().showHelp("Tax Guide/");
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/childtax.htm");
    // A form's page by name, and the instructions of a state.
    app.seams().showHelp("Tax Guide/USSchD");
    // A name that is not a topic key is recorded just as given, with no extension added.
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/USSchD");
    app.seams().showHelp("IL Instructions/ILFilingInst.htm");
    EXPECT_EQ(shownArchive(), "IL INSTRUCTIONS");
    EXPECT_NE(qv::PageText::Of(viewer()->page()->document()).text.find("Springfield"),
              std::string::npos);
    // Choosing row 1 of the list, TAX GUIDE, goes back to that archive's latest page, USSchD, and
    // not to its start. Index then opens default.htm.
    viewer()->chooseArchive(1);
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/USSchD");
    viewer()->Index();
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/default.htm");
    viewer()->resize(620, 440);
    QApplication::processEvents();
    viewer()->grab().save(
        QString::fromStdString(qvtest::artifactDir() + "help_viewer_tax_guide.png"));
}

// Command 150 runs twice. With no interview open it only opens TAX GUIDE; once Step3 of
// IV_USInterview is open, it opens federalqna.htm.
TEST_F(HelpViewerTest, F2OpensTheTaxGuideAtTheQuestionOnScreen) {
    ASSERT_TRUE(app.mainFrame()->commands().execute(150));
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(shownArchive(), "TAX GUIDE");
    app.seams().openInterview("IV_USInterview", "Step3");
    ASSERT_TRUE(app.mainFrame()->commands().execute(150));
    EXPECT_EQ(viewer()->history().current(), "TAX GUIDE/federalqna.htm");
}

TEST_F(HelpViewerTest, PrintsTheTopicAsADocument) {
    const std::string pdf = qvtest::env().root + "topic.pdf";
    // This variable makes the print dialog offer the PDF path. It is cleared after Print so that
    // later tests print normally.
    qputenv("QUORVA_PRINT_PDF", QByteArray::fromStdString(pdf));
    qv::OpenLink("TAX GUIDE/contents.htm");
    // The program's print dialog comes first, set to the PDF file.
    bool pdfOffered = false;
    pf::queueDialogCallback([&](QDialog& d) {
        auto& dialog = dynamic_cast<qv::CFormcastDialog&>(d);
        pdfOffered = dialog.pdfFileEdit()->text().toStdString() == pdf;
        dialog.accept();
    });
    // Print returns the number of pages printed. The contents topic needs at least 2, and the file
    // must be larger than 1000 bytes.
    const int pages = viewer()->Print();
    EXPECT_TRUE(pdfOffered);
    qunsetenv("QUORVA_PRINT_PDF");
    EXPECT_GE(pages, 2);
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

// The build's link check passes on the archives it built and fails on a page with a dead link.
TEST(HelpLinkCheck, FailsOnADeadLink) {
    const std::string prog = qvtest::buildProgDir();
    std::vector<std::string> args = {"check-help"};
    for (const char* a :
         {"TAX GUIDE", "PROGRAM HELP", "EXPERT HELP", "IL INSTRUCTIONS", "NH INSTRUCTIONS"})
        args.push_back(prog + a + ".DAT");
    // All five built archives are checked together and must pass with status 0.
    EXPECT_EQ(qvtest::runTool("qvdat", args).status, 0);

    const std::string src = qvtest::env().root + "dead/";
    std::filesystem::create_directories(src);
    qvtest::writeFile(src + "title.txt", "Dead Help\n");
    qvtest::writeFile(src + "topics.txt", "default\tdefault.htm\n");
    // The page links to itself, to a missing gone.htm, and to a TAX GUIDE topic, which resolves
    // because TAX GUIDE.DAT is passed to the check as well.
    qvtest::writeFile(src + "default.htm",
                      "<HTML><BODY><A HREF=\"default.htm\">me</A> <A HREF=\"gone.htm\">gone</A> "
                      "<A HREF=\"topic:TAX GUIDE/Dependents\">ok</A></BODY></HTML>");
    const std::string dat = qvtest::env().root + "DEAD HELP.DAT";
    ASSERT_EQ(qvtest::runTool("qvdat", {"pack-help", src, dat}).status, 0);
    const qvtest::ToolRun run =
        qvtest::runTool("qvdat", {"check-help", dat, prog + "TAX GUIDE.DAT"});
    // Only gone.htm is reported. Status is 1, and the page and target names are upper-cased in the
    // message.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "qvdat: DEAD HELP/DEFAULT: dead link 'gone.htm': no page GONE in DEAD HELP\n");
}

} // namespace
