// The Install dialog: Easy Find over the fixed drives (QUORVA_DRIVES here), Browse, and the
// installer started through the launcher.
#include "testenv.h"

#include "online/downloadstatedlg.h"
#include "online/installdialog.h"
#include "online/pathstatusline.h"
#include "online/stateproducts.h"
#include "online/updatenoticedlg.h"
#include "platform/dialogs.h"
#include "platform/drives.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using qv::CInstallDialog;
namespace fs = std::filesystem;

// Builds a small drive tree under the test root and points QUORVA_DRIVES at it, so the drive list
// contains only that tree. Installer starts are recorded instead of run.
class InstallDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        drive = qvtest::env().root + "drive/";
        // State installer names in several folders and letter cases, mixed with near misses: a
        // state without an installer, a .bak suffix, a longer name and a plain setup.exe.
        for (const char* file :
             {"Downloads/qv02oh.exe", "Downloads/qv02tx.exe", "Downloads/setup.exe",
              "a/b/c/QV02IL.EXE", "a/qv02oh.exe.bak", "a/qv02ohio.exe", "qv02wv.exe"}) {
            fs::create_directories(fs::path(drive + file).parent_path());
            qvtest::writeFile(drive + file, "x");
        }
        // The two the tests run are genuine signed installers; the others are not.
        for (const char* file : {"Downloads/qv02oh.exe", "Downloads/setup.exe"})
            fs::copy_file(qvtest::binDir() + "packages/qv02nh.exe", drive + file,
                          fs::copy_options::overwrite_existing);
        // A link back up the tree must not make the walk go round.
        fs::create_directory_symlink(drive, drive + "a/loop");
        // The last argument 1 overwrites any value left in the variable.
        setenv("QUORVA_DRIVES", drive.c_str(), 1);
        // Each launch is stored and reported as started, so no installer actually runs.
        pf::setLaunchRecorder([this](const pf::Launch& launch) {
            launches.push_back(launch);
            return true;
        });
    }
    // Only the variable is cleared, and the files stay under the test root.
    void TearDown() override { unsetenv("QUORVA_DRIVES"); }

    // Returns the rows of the result list as shown.
    static QStringList listed(QDialog& dialog) {
        QStringList lines;
        auto* list = pf::dlgItemAs<QListWidget>(&dialog, CInstallDialog::IdList);
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    static void click(QDialog& dialog, int id) { pf::dlgItemAs<QPushButton>(&dialog, id)->click(); }

    std::string drive;
    std::vector<pf::Launch> launches;
};

TEST(StateProductsTest, InstallerNamesAndRegions) {
    // Names match in either letter case, and TX and FL have no installer name. Unknown or empty
    // codes fall to region 0004.
    EXPECT_EQ(43u, qv::InstallerStates().size());
    EXPECT_TRUE(qv::IsStateInstallerName("qv02oh.exe"));
    EXPECT_TRUE(qv::IsStateInstallerName("QV02DC.EXE"));
    EXPECT_FALSE(qv::IsStateInstallerName("qv02tx.exe"));
    EXPECT_FALSE(qv::IsStateInstallerName("qv02fl.exe"));
    EXPECT_FALSE(qv::IsStateInstallerName("setup.exe"));
    const std::pair<const char*, const char*> regions[] = {
        {"CA", "0001"}, {"wy", "0001"}, {"TX", "0002"}, {"OH", "0003"},
        {"fl", "0003"}, {"NY", "0004"}, {"", "0004"},   {"XX", "0004"},
    };
    for (const auto& [code, region] : regions)
        EXPECT_EQ(region, qv::RegionCode(code)) << code;
    // The parameters join 1040, CONS, the region of the first argument and the second argument
    // with commas. An empty first argument gives region 0004.
    EXPECT_EQ("1040,CONS,0003,OH", qv::OutsideProgramParameters("oh", "OH"));
    EXPECT_EQ("1040,CONS,0004,FED", qv::OutsideProgramParameters("", "FED"));
}

// Without the variable, the drives are the mounted disks with / first, each ending in a slash.
// With it, the colon-separated list is used, the empty entry is skipped and a missing trailing
// slash is added.
TEST(FixedDrivesTest, MountedDisksOrTheConfiguredList) {
    unsetenv("QUORVA_DRIVES");
    const std::vector<std::string> mounted = pf::fixedDrives();
    ASSERT_FALSE(mounted.empty());
    EXPECT_EQ("/", mounted[0]);
    for (const std::string& drive : mounted)
        EXPECT_EQ('/', drive.back()) << drive;
    setenv("QUORVA_DRIVES", "/data::/home/u/", 1);
    EXPECT_EQ((std::vector<std::string>{"/data/", "/home/u/"}), pf::fixedDrives());
    unsetenv("QUORVA_DRIVES");
    EXPECT_TRUE(pf::sameFileSystem("/", "/"));
    // A path that does not exist does not count as the same file system.
    EXPECT_FALSE(pf::sameFileSystem("/", "/no/such/folder"));
}

TEST_F(InstallDialogTest, EasyFindListsOnlyStateInstallersAndInstallRunsTheChosenOne) {
    CInstallDialog dialog;
    click(dialog, CInstallDialog::IdEasyFind);
    // Only the three installer names show, each once, even though the loop link leads back to
    // a/b/c.
    EXPECT_EQ(QStringList({QString::fromStdString(drive + "qv02wv.exe"),
                           QString::fromStdString(drive + "Downloads/qv02oh.exe"),
                           QString::fromStdString(drive + "a/b/c/QV02IL.EXE")}),
              listed(dialog));
    // After the search the button reads &Find again and the status line is empty.
    EXPECT_EQ(
        "&Find",
        pf::dlgItemAs<QPushButton>(&dialog, CInstallDialog::IdEasyFind)->text().toStdString());
    EXPECT_EQ("", pf::dlgItemAs<qv::CPathStatusLine>(&dialog, CInstallDialog::IdStatus)
                      ->text()
                      .toStdString());
    EXPECT_TRUE(qvtest::shownBoxes().empty());

    // Row 1 is Downloads/qv02oh.exe, one of the two signed copies, so accepting starts it with no
    // arguments.
    pf::dlgItemAs<QListWidget>(&dialog, CInstallDialog::IdList)->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    ASSERT_EQ(1u, launches.size());
    EXPECT_EQ(pf::Launch::Start, launches[0].kind);
    EXPECT_EQ(drive + "Downloads/qv02oh.exe", launches[0].target);
    EXPECT_TRUE(launches[0].args.empty());
}

TEST_F(InstallDialogTest, NothingFoundAndNothingChosenAreSaid) {
    // Pointing the drives at a folder that does not exist makes the search empty. One box reports
    // that, a second box comes when accepting with nothing chosen, and the result stays 0.
    setenv("QUORVA_DRIVES", (drive + "Downloads/empty").c_str(), 1);
    CInstallDialog dialog;
    qvtest::expectBox("No install files have been found.\n\nIf an install file exists, use the "
                      "Browse Method to browse for the appropriate filename.",
                      pf::IDOK);
    click(dialog, CInstallDialog::IdEasyFind);
    qvtest::expectBox("An install file has not been specified.\n\nUse either the Easy Find or "
                      "Browse Method to identify an install file.",
                      pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    dialog.accept();
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(0, dialog.result());
}

TEST_F(InstallDialogTest, StopEndsTheSearchAndBrowseChoiceWins) {
    CInstallDialog dialog;
    // Stop pressed from inside the search, on its first dispatch of messages.
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_TRUE(dialog.searching());
        EXPECT_EQ(
            "&Stop",
            pf::dlgItemAs<QPushButton>(&dialog, CInstallDialog::IdEasyFind)->text().toStdString());
        click(dialog, CInstallDialog::IdEasyFind);
    });
    // The click returns only when the search has ended, and fewer than three results show it
    // stopped early.
    click(dialog, CInstallDialog::IdEasyFind);
    EXPECT_FALSE(dialog.searching());
    EXPECT_LT(listed(dialog).size(), 3);

    const std::string chosen = drive + "Downloads/setup.exe";
    // Browse offers .exe files, and the file it returns replaces any list choice, so accepting
    // starts setup.exe, a signed copy.
    pf::setFileDialogHandler([&chosen](const pf::FileDialogSpec& spec) {
        EXPECT_EQ("Quorva Install Files (*.exe)|*.exe||", spec.filter);
        return chosen;
    });
    click(dialog, CInstallDialog::IdBrowse);
    dialog.accept();
    ASSERT_EQ(1u, launches.size());
    EXPECT_EQ(chosen, launches[0].target);
}

// A file that is not an installer we signed is not run, whichever way it was chosen.
TEST_F(InstallDialogTest, UnsignedInstallersAreNotRun) {
    CInstallDialog dialog;
    // qv02wv.exe passes the name check, but it is the plain "x" file, so the signature check
    // refuses to run it.
    const std::string chosen = drive + "qv02wv.exe";
    pf::setFileDialogHandler([&chosen](const pf::FileDialogSpec&) { return chosen; });
    click(dialog, CInstallDialog::IdBrowse);
    qvtest::expectBox("The install file " + chosen + " was not run: it is not a signed package.",
                      pf::IDOK, pf::MB_OK | pf::MB_ICONEXCLAMATION);
    dialog.accept();
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(0, dialog.result());
}

// The three windows as a person sees them, for a look at the layout.
TEST_F(InstallDialogTest, ScreenshotsOfTheDialogs) {
    CInstallDialog install;
    click(install, CInstallDialog::IdEasyFind);
    // Selects a row so the picture shows the list with a choice made.
    pf::dlgItemAs<QListWidget>(&install, CInstallDialog::IdList)->setCurrentRow(1);
    qv::CDownloadState download;
    qv::CUpdateNoticeDlg notice;
    const std::pair<QWidget*, const char*> shots[] = {
        {&install, "install-dialog.png"},
        {&download, "install-state-module.png"},
        {&notice, "update-notice.png"},
    };
    for (const auto& [window, name] : shots) {
        // Each window is shown and events are processed before grab, so the image holds the
        // laid-out window. Images are saved to the artifact directory.
        window->show();
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(image.save(QString::fromStdString(qvtest::artifactDir() + name))) << name;
        window->hide();
    }
}

} // namespace
