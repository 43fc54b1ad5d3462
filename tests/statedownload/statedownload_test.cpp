// The program's side of the state install and the updates, on the whole program: the
// downloader's and updater's command lines, the one-window rule, the notice at start, and the
// journey from the lookup to a New Hampshire module in the Select State dialog without a
// restart.
#include "outsidewindow.h"
#include "statedownloadservice.h"
#include "statepackage.h"
#include "testenv.h"

#include "app/commands/returnoffers.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "core/commandtable.h"
#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "online/downloadstatedlg.h"
#include "online/updatemodulesdlg.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/profile.h"
#include "platform/shell.h"

#include <quorva/field.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using qv::CDownloadState;
using qv::CTaxApp;
namespace fs = std::filesystem;

constexpr int kInstallStateProgram = 32953;
constexpr int kUpdatesFederal = 3355;
constexpr int kUpdatesFirstState = 33171;
constexpr const char* kPassword = StateDownloadService::kPassword;

// Processes whose command line starts with `program` (the programs a test started).
std::vector<pid_t> processesOf(const std::string& program) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "cmdline");
        std::string first;
        std::getline(in, first, '\0');
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t paren = line.rfind(')');
        const bool zombie =
            paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z';
        if (first == program && !zombie)
            found.push_back(pid_t(std::stoi(name)));
    }
    return found;
}

class StateDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const StateDownloadService& service = StateDownloadService::instance();
        ASSERT_EQ("", service.failure());
        service.usePort(service.port());
        service.trustInChildren();
    }
    void TearDown() override {
        app.ExitInstance();
        pf::setHttpExtraCaFile("");
        StateDownloadService::untrustInChildren();
    }
    void start() {
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
        QApplication::processEvents();
    }
    void recordLaunches(bool found = true) {
        pf::setLaunchRecorder([this, found](const pf::Launch& launch) {
            launches.push_back(launch);
            return found;
        });
    }
    // Fills in the Auto Install part and presses its Install button, then closes the dialog.
    static void autoInstall(const std::string& customer, const std::string& password,
                            const std::string& state) {
        pf::queueDialogCallback([=](QDialog& dialog) {
            EXPECT_EQ("Install State Module", dialog.windowTitle().toStdString());
            pf::dlgItemAs<QLineEdit>(&dialog, CDownloadState::IdCustomer)
                ->setText(QString::fromStdString(customer));
            pf::dlgItemAs<QLineEdit>(&dialog, CDownloadState::IdPassword)
                ->setText(QString::fromStdString(password));
            auto* states = pf::dlgItemAs<QComboBox>(&dialog, CDownloadState::IdState);
            EXPECT_EQ(43, states->count());
            EXPECT_EQ("Alabama", states->itemText(0).toStdString());
            states->setCurrentText(QString::fromStdString(state));
            pf::dlgItemAs<QPushButton>(&dialog, CDownloadState::IdAutoInstall)->click();
            dialog.reject();
        });
    }
    std::string program(const char* name) const { return qvtest::env().progDir + name; }

    CTaxApp app;
    std::vector<pf::Launch> launches;
};

TEST_F(StateDownloadTest, OhioStartsTheDownloaderWithItsParameters) {
    qvtest::writeFile(StateDownloadService::instance().packagesDir() + "qv02oh.exe", "x");
    start();
    recordLaunches();
    autoInstall("cust01", kPassword, "Ohio");
    ASSERT_TRUE(app.mainFrame()->commands().execute(kInstallStateProgram));
    ASSERT_EQ(1u, launches.size());
    EXPECT_EQ(pf::Launch::Start, launches[0].kind);
    EXPECT_EQ(program("2002StDl.exe"), launches[0].target);
    EXPECT_EQ(std::vector<std::string>{"1040,CONS,0003,OH"}, launches[0].args);
}

TEST_F(StateDownloadTest, MissingLoginOrDownloaderIsSaid) {
    start();
    recordLaunches(false);
    qvtest::expectBox(
        "If using the Auto Install Method, you must enter your Customer ID and Password.", pf::IDOK,
        pf::MB_OK | pf::MB_ICONEXCLAMATION);
    autoInstall("cust01", "", "Ohio");
    app.seams().installStateModule();
    qvtest::writeFile(StateDownloadService::instance().packagesDir() + "qv02oh.exe", "x");
    qvtest::expectBox("Unable to find file: " + program("2002StDl.exe") +
                          ".\r\n\r\nPlease re-install Quorva.",
                      pf::IDOK, pf::MB_OK | pf::MB_ICONEXCLAMATION);
    autoInstall("cust01", kPassword, "Ohio");
    app.seams().installStateModule();
    EXPECT_EQ(1u, launches.size());
}

TEST_F(StateDownloadTest, ProgramUpdateParametersForTheFederalModuleAndAState) {
    pf::Profile::app().writeString("Modules", "IL", "1");
    start();
    recordLaunches();
    // A new return is untitled: the save question comes first, and the return counts as
    // unchanged afterwards whatever the answer.
    app.document()->SetReturnModified(true);
    qvtest::expectBox("Quorva may need to shut down during the update process. \n\nDo you want "
                      "to save your current changes?",
                      pf::IDNO, pf::MB_YESNO | pf::MB_ICONQUESTION);
    ASSERT_TRUE(app.mainFrame()->commands().execute(kUpdatesFederal));
    EXPECT_FALSE(app.document()->isModified());
    ASSERT_EQ(1u, launches.size());
    EXPECT_EQ(program("2002Upd.exe"), launches[0].target);
    EXPECT_EQ(std::vector<std::string>{"1040,CONS,0004,FED"}, launches[0].args);

    // With Illinois in the return the user picks the module; the region follows ClientState.
    CTaxModule* il = app.modules().FindByName("IL");
    ASSERT_NE(nullptr, il);
    il->SetActive(true);
    app.modules().RebuildStateMenus();
    CField* clientState = app.modules().federal()->formManager()->GetFieldByName("ClientState");
    ASSERT_NE(nullptr, clientState);
    clientState->SetText("il");
    clientState->Refresh();
    ASSERT_EQ("il", app.modules().federal()->GetFieldText("ClientState"));
    pf::queueDialogCallback([](QDialog& dialog) {
        auto* list = pf::dlgItemAs<QListWidget>(&dialog, qv::CUpdateModulesDlg::IdModules);
        ASSERT_EQ(2, list->count());
        EXPECT_EQ("Federal", list->item(0)->text().toStdString());
        list->clearSelection();
        qvtest::expectBox(
            "If checking for Quorva updates, you must select a module from the list provided.",
            pf::IDOK, pf::MB_OK | pf::MB_ICONEXCLAMATION);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        list->setCurrentRow(1);
        dialog.accept();
    });
    qvtest::expectBox("Quorva may need to shut down during the update process. \n\nDo you want "
                      "to save your current changes?",
                      pf::IDNO);
    app.seams().checkForUpdates();
    ASSERT_EQ(2u, launches.size());
    EXPECT_EQ(std::vector<std::string>{"1040,CONS,0003,IL"}, launches[1].args);
    // Program Updates > State > Illinois names the module itself.
    qvtest::expectBox("Quorva may need to shut down during the update process. \n\nDo you want "
                      "to save your current changes?",
                      pf::IDNO);
    ASSERT_TRUE(app.mainFrame()->commands().execute(kUpdatesFirstState));
    ASSERT_EQ(3u, launches.size());
    EXPECT_EQ(std::vector<std::string>{"1040,CONS,0003,IL"}, launches[2].args);
    // Close in the module choice starts nothing.
    pf::queueDialogCallback([](QDialog& dialog) { dialog.reject(); });
    qvtest::expectBox("Quorva may need to shut down during the update process. \n\nDo you want "
                      "to save your current changes?",
                      pf::IDNO);
    app.seams().checkForUpdates();
    EXPECT_EQ(3u, launches.size());
}

TEST_F(StateDownloadTest, StartupNoticeClearsItsEntryWhateverTheChoice) {
    for (const int choice : {3340, 1}) {
        SCOPED_TRACE(choice);
        pf::Profile::app().writeInt("DATA", "DW_ISCDVERSION", 1);
        recordLaunches();
        launches.clear();
        pf::queueDialogCallback([choice](QDialog& dialog) {
            EXPECT_EQ("Quorva Update", dialog.windowTitle().toStdString());
            pf::dlgItemAs<QPushButton>(&dialog, choice)->click();
        });
        if (choice == 3340)
            qvtest::expectBox("Quorva may need to shut down during the update process. \n\nDo "
                              "you want to save your current changes?",
                              pf::IDNO);
        start();
        EXPECT_EQ(0, pf::Profile::app().getInt("DATA", "DW_ISCDVERSION", 7));
        EXPECT_EQ(choice == 3340 ? 1u : 0u, launches.size());
        app.ExitInstance();
    }
}

// A second update while the updater's window is open brings that window forward and starts
// nothing new.
TEST_F(StateDownloadTest, OneUpdaterWindowAtATime) {
    start();
    app.document()->setModifiedFlag(false);
    const std::string updater = program("2002Upd.exe");
    // The return is untitled: the save question comes each time.
    for (int i = 0; i < 2; ++i)
        qvtest::expectBox("Quorva may need to shut down during the update process. \n\nDo you "
                          "want to save your current changes?",
                          pf::IDNO);
    app.seams().checkForUpdates();
    EXPECT_TRUE(pf::startedProgramRunning("Check for Quorva Updates"));
    app.seams().checkForUpdates();
    const std::vector<pid_t> running = processesOf(program("2002Upd"));
    EXPECT_EQ(1u, running.size());
    for (pid_t pid : running)
        ::kill(pid, SIGTERM);
}

// Runs an outside program of the program folder as the program would, closing when done;
// answers its exit status (-1 when it did not end). What it says, and any sanitizer report,
// goes to the test's log.
int runOutside(const std::string& path, const std::string& parameters) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString(path),
                  {QString::fromStdString(parameters), "--close-when-done"});
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A key the program does not trust, made the way the build makes its own.
std::string strangerKey() {
    const std::string path = qvtest::env().root + "stranger.pem";
    const std::string command = "openssl genpkey -algorithm ed25519 -out '" + path + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
    return path;
}

void writeUpdate(const std::string& path, const std::vector<qvpkg::PackageFile>& files,
                 const qvpkg::PackageScope& scope, const std::string& key = QV_TEST_SIGNING_KEY) {
    std::string error;
    ASSERT_TRUE(qvpkg::WritePackage(path, "", files, scope, key, error)) << error;
}

// The reference updater, run as the program runs it, fetches the module's update package from
// the service and puts its files into the program directory; without a package nothing
// changes.
TEST_F(StateDownloadTest, UpdaterAppliesTheModulesUpdatePackage) {
    const std::string fed = StateDownloadService::instance().updatesDir() + "FED.qvu";
    writeUpdate(fed, {{"UPDATE.TXT", "federal update 2"}}, {"FED"});
    const std::string target = qvtest::env().progDir + "UPDATE.TXT";
    for (const char* module : {"IL", "FED"}) {
        SCOPED_TRACE(module);
        EXPECT_EQ(0, runOutside(program("2002Upd"), std::string("1040,CONS,0003,") + module));
        EXPECT_EQ(std::string(module) == "FED", fs::exists(target));
    }
    EXPECT_EQ("federal update 2", qvtest::readFile(target));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read,
              fs::status(target).permissions() & fs::perms::all);
}

// What a hostile download service could serve as the federal update: nothing of it is
// installed, not even the harmless file it carries beside the harmful one.
TEST_F(StateDownloadTest, UpdaterRefusesPackagesNotSignedForWhatTheyWrite) {
    const std::string fed = StateDownloadService::instance().updatesDir() + "FED.qvu";
    const std::string progDir = qvtest::env().progDir;
    qvtest::writeFile(progDir + "UPDATE.TXT", "as it was");
    const std::string programBytes = qvtest::readFile(progDir + "quorva02");
    const qvpkg::PackageFile harmless{"UPDATE.TXT", "hostile"};
    const std::string stranger = strangerKey();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"unsigned", [&] { qvtest::writeFile(fed, "MZ not a package at all"); }},
        {"signed by another key", [&] { writeUpdate(fed, {harmless}, {"FED"}, stranger); }},
        {"signed for another module", [&] { writeUpdate(fed, {harmless}, {"IL"}); }},
        {"replacing the program",
         [&] {
             writeUpdate(fed, {harmless, {"quorva02", "#!/bin/sh\n", true}}, {"FED"});
         }},
        {"widening trust",
         [&] {
             writeUpdate(fed, {harmless, {"Transmit.ini", "[Transmit]\n"}}, {"FED"});
         }},
        {"another state's module",
         [&] {
             writeUpdate(fed, {harmless, {"ILCALC.so", "x"}}, {"FED"});
         }},
    };
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        arrange();
        EXPECT_EQ(1, runOutside(program("2002Upd"), "1040,CONS,0003,FED"));
        EXPECT_EQ("as it was", qvtest::readFile(progDir + "UPDATE.TXT"));
        EXPECT_EQ(programBytes, qvtest::readFile(progDir + "quorva02"));
        EXPECT_FALSE(fs::exists(progDir + "Transmit.ini"));
    }
}

// The variable that once widened the outside programs' trust is read no more: without the test
// build's own hook the service's CA is not trusted, and nothing is fetched.
TEST_F(StateDownloadTest, NoEnvironmentVariableWidensTheOutsideProgramsTrust) {
    const std::string fed = StateDownloadService::instance().updatesDir() + "FED.qvu";
    writeUpdate(fed, {{"UPDATE.TXT", "federal update 3"}}, {"FED"});
    StateDownloadService::untrustInChildren();
    setenv("QUORVA_EXTRA_CA", StateDownloadService::instance().caFile().c_str(), 1);
    EXPECT_EQ(1, runOutside(program("2002Upd"), "1040,CONS,0003,FED"));
    unsetenv("QUORVA_EXTRA_CA");
    EXPECT_FALSE(fs::exists(qvtest::env().progDir + "UPDATE.TXT"));
}

// A service that trickles the update one byte at a time is given up at the overall deadline
// instead of holding the updater for as long as it likes.
TEST_F(StateDownloadTest, UpdaterGivesUpOnATricklingServiceAtTheDeadline) {
    const std::string fed = StateDownloadService::instance().updatesDir() + "FED.qvu";
    writeUpdate(fed, {{"UPDATE.TXT", "trickled"}}, {"FED"});
    qvtest::writeFile(fed + ".trickle", "");
    pf::Profile::app().writeInt("Online", "NetworkDeadlineSeconds", 2);
    pf::Profile::app().sync();
    EXPECT_EQ(1, runOutside(program("2002Upd"), "1040,CONS,0003,FED"));
    fs::remove(fed + ".trickle");
    EXPECT_FALSE(fs::exists(qvtest::env().progDir + "UPDATE.TXT"));
    EXPECT_NE(std::string::npos,
              qvtest::readFile(StateDownloadService::instance().logFile()).find("trickle FED.qvu"));
}

// The downloader runs only an installer signed for the state it was asked for.
TEST_F(StateDownloadTest, DownloaderRunsNoAlteredOrForeignInstaller) {
    const StateDownloadService& service = StateDownloadService::instance();
    const std::string installer = service.packagesDir() + "qv02nh.exe";
    std::string bytes = qvtest::readFile(qvtest::binDir() + "packages/qv02nh.exe");
    ASSERT_FALSE(bytes.empty());
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    const std::string progDir = qvtest::env().progDir;
    for (const char* file : {"NHCALC.so", "NH.DAT", "NHPRINT.DAT"})
        fs::remove(progDir + file);
    qvtest::writeFile(installer, bytes);
    EXPECT_EQ(1, runOutside(program("2002StDl"), "1040,CONS,0004,NH"));
    // The genuine New Hampshire installer asked for as Ohio's.
    fs::copy_file(qvtest::binDir() + "packages/qv02nh.exe", service.packagesDir() + "qv02oh.exe",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(1, runOutside(program("2002StDl"), "1040,CONS,0003,OH"));
    EXPECT_FALSE(fs::exists(progDir + "NHCALC.so"));
    EXPECT_FALSE(fs::exists(progDir + "NH.DAT"));
    fs::remove(service.packagesDir() + "qv02oh.exe");
}

bool waitFor(const std::function<bool()>& done, std::uint32_t ms) {
    const std::uint32_t start = pf::tickCount();
    while (!done()) {
        if (pf::tickCount() - start > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

bool fileHolds(const fs::path& path, const std::string& text) {
    return qvtest::readFile(path.string()).find(text) != std::string::npos;
}

TEST_F(StateDownloadTest, ReleasedStateIsDownloadedInstalledAndOfferedWithoutARestart) {
    const StateDownloadService& service = StateDownloadService::instance();
    fs::copy_file(qvtest::binDir() + "packages/qv02nh.exe", service.packagesDir() + "qv02nh.exe",
                  fs::copy_options::overwrite_existing);
    const std::string progDir = qvtest::env().progDir;
    for (const char* file : {"NHCALC.so", "NH.DAT", "NHPRINT.DAT"})
        fs::remove(progDir + file);
    start();
    ASSERT_EQ(nullptr, app.modules().FindByName("NH"));

    autoInstall("cust01", kPassword, "New Hampshire");
    ASSERT_TRUE(app.mainFrame()->commands().execute(kInstallStateProgram));
    ASSERT_TRUE(waitFor([] { return !pf::startedProgramRunning("Quorva State Download"); }, 90000))
        << "the downloader did not finish";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(progDir + "NHCALC.so")));
    EXPECT_TRUE(fs::is_regular_file(progDir + "NHPRINT.DAT"));
    EXPECT_EQ("1.00", pf::IniFile::inWinDir("Quorva02.ini").getString("VersionInfo", "NH1040"));

    // The program becomes active again: the scan finds the state and offers it.
    qv::ReturnOffers::setEnabled(true);
    pf::queueDialogCallback([](QDialog& dialog) {
        EXPECT_EQ("Selecting a State", dialog.windowTitle().toStdString());
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_NE(nullptr, list);
        QStringList titles;
        for (int i = 0; i < list->count(); ++i)
            titles << list->item(i)->text();
        EXPECT_TRUE(titles.contains("New Hampshire")) << titles.join(", ").toStdString();
        dialog.reject();
    });
    app.mainFrame()->applicationStateChanged(false);
    app.mainFrame()->applicationStateChanged(true);
    EXPECT_NE(nullptr, app.modules().FindByName("NH"));

    // The password went to the service and nowhere else: no file of the program's, the
    // outside programs' or the service's holds it.
    for (const std::string& root : {qvtest::env().root, service.folder()}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && !entry.is_symlink()) {
                EXPECT_FALSE(fileHolds(entry.path(), kPassword)) << entry.path();
            }
        }
    }
}

} // namespace

// The downloader's and updater's window grows with a message that wraps onto more lines, so
// that a failure is read whole.
TEST(OutsideWindowTest, ALongerMessageIsShownWhole) {
    OutsideWindow window(QStringLiteral("Check for Quorva Updates"));
    window.say("Checking for updates...");
    window.show();
    QApplication::processEvents();
    window.say("The update could not be downloaded. The service could not be reached: the "
               "connection was refused. Check your connection to the Internet, then try again.");
    QApplication::processEvents();
    EXPECT_GE(window.height(), window.layout()->totalHeightForWidth(window.width()));
}
