/*
 * Starts the application, both inside the test process and as a separate program, to check which
 * return it opens at startup. That is the file named under LAST FILE OPENED in the profile, or a
 * new untitled return when that file is gone. When the last return is password-protected and the
 * program runs off-screen, it is also a new return. The returns are made with the qvreturn tool,
 * and the profile entry points the program at them before each start.
 */
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "core/commandids.h"
#include "document/taxdoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "storage/memdatafile.h"
#include "testenv.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qv::CTaxApp;

// Makes the file with one W-2 through qvreturn, discarding the ordinal that add prints.
std::string makeReturn(const std::string& name) {
    const std::string path = qvtest::env().root + name;
    const std::string tool = "'" + qvtest::binDir() + "qvreturn'";
    EXPECT_EQ(0, std::system((tool + " new '" + path + "'").c_str()));
    EXPECT_EQ(0, std::system((tool + " add '" + path + "' USDW2 >/dev/null").c_str()));
    return path;
}

TEST(ReturnStartup, TheLastReturnOpensAndAMissingOneGivesANewReturn) {
    const std::string path = makeReturn("Last.ta2");
    pf::Profile::app().writeString("DATA", "LAST FILE OPENED", path);
    {
        CTaxApp app;
        // The arguments hold only the program name, so the return to open comes from the profile.
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
        ASSERT_NE(nullptr, app.document());
        EXPECT_EQ(path, app.document()->pathName());
        // The window title is the file name without its extension, followed by the program name.
        EXPECT_EQ("Last - Quorva 2002", app.mainFrame()->windowTitle().toStdString());
        EXPECT_FALSE(app.document()->isModified());

        qv::CommandTable& commands = app.mainFrame()->commands();
        for (int id : {qv::cmd::NewReturn, qv::cmd::OpenReturn, qv::cmd::SaveReturn,
                       qv::cmd::SaveReturnAs, qv::cmd::Backup, qv::cmd::RestoreBackup,
                       qv::cmd::ImportPriorYear, qv::cmd::PasswordAdd})
            EXPECT_TRUE(commands.isEnabled(id)) << id;
        // Change and Delete need a password, Add needs none.
        EXPECT_FALSE(commands.isEnabled(qv::cmd::PasswordChange));
        EXPECT_FALSE(commands.isEnabled(qv::cmd::PasswordDelete));
        // Putting an AppPassword entry in the open return changes which password commands are
        // enabled straight away, with no restart.
        app.returnFile().Put("AppPassword", "pw", 2);
        EXPECT_FALSE(commands.isEnabled(qv::cmd::PasswordAdd));
        EXPECT_TRUE(commands.isEnabled(qv::cmd::PasswordChange));
        EXPECT_TRUE(commands.isEnabled(qv::cmd::PasswordDelete));
    }
    // With the last file deleted, the second start falls back to a new untitled return.
    std::remove(path.c_str());
    {
        CTaxApp app;
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
        EXPECT_EQ(CTaxDoc::ScratchPath(), app.document()->pathName());
        EXPECT_EQ("Untitled", app.document()->title());
    }
}

// Off-screen nobody can answer the password question of the last return: the program cancels
// it on its own, says so, and goes on with a new return instead of waiting for ever.
TEST(ReturnStartup, OffScreenAPasswordQuestionIsCancelledAndANewReturnFollows) {
    const std::string path = makeReturn("Locked.ta2");
    {
        CMemDataFile file;
        ASSERT_EQ(1, file.Open(path));
        // The password is stored as 6 bytes with no terminating zero, the length checked at the
        // end.
        file.Put("AppPassword", "secret", 6);
        ASSERT_EQ(1, file.Save());
    }
    pf::Profile::app().writeString("DATA", "LAST FILE OPENED", path);
    const std::string shot = qvtest::env().root + "shot.png";
    // The program runs twice: once with no file argument, so the profile's last file is used, and
    // once with the file named.
    for (const QStringList& args : {QStringList{"--screenshot", QString::fromStdString(shot)},
                                    QStringList{"--screenshot", QString::fromStdString(shot),
                                                QString::fromStdString(path)}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // The old screenshot is deleted so the image check can only see this run's output.
        std::remove(shot.c_str());
        QProcess program;
        program.start(QString::fromStdString(qvtest::buildProgDir() + "quorva02"), args);
        // Only a guard against the hang this test is about; the start takes seconds.
        ASSERT_TRUE(program.waitForFinished(120000));
        const std::string err = program.readAllStandardError().toStdString();
        // Exit code 0 and a screenshot that loads show the start went on to completion after the
        // question was cancelled.
        EXPECT_EQ(0, program.exitCode()) << err;
        EXPECT_NE(std::string::npos, err.find("the dialog \"Password\" was answered Cancel"))
            << err;
        EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
    }
    // The protected return is untouched.
    CMemDataFile after;
    ASSERT_EQ(1, after.Open(path));
    // The AppPassword entry still holds its 6 bytes.
    EXPECT_EQ(6u, after.GetLength("AppPassword"));
}

} // namespace
