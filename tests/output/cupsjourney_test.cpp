// Printing through a real system print queue: a CUPS server of the test's own with a
// cups-pdf queue, the print dialog listing that printer, and the queue writing the PDF.
#include "pdf417decode.h"
#include "returntest.h"

#include "output/formcastdialog.h"
#include "output/printselection.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr const char* kQueue = "QuorvaPDF";

std::string run(const QString& program, const QStringList& args, int* status = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
}

// cupsd in the foreground on a socket of the test's folder, its files there too.
class CupsServer {
public:
    // The filters run as the spooler's own user: the folders must be open to it, so they
    // live in a folder of their own under /tmp rather than in the test's private one.
    CupsServer() : m_root(makeRoot()) {
        const std::string& root = m_root;
        for (const char* dir : {"spool", "cache", "state", "log", "tmp", "ppd"}) {
            std::filesystem::create_directories(root + dir);
            std::filesystem::permissions(root + dir, std::filesystem::perms::all);
        }
        socket = root + "cups.sock";
        qvtest::writeFile(root + "cupsd.conf",
                          "Listen " + socket +
                              "\nLogLevel warn\nWebInterface No\n<Location />\n  Order "
                              "allow,deny\n  Allow all\n</Location>\n<Location /admin>\n  Order "
                              "allow,deny\n  Allow all\n</Location>\n<Policy default>\n  <Limit "
                              "All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        qvtest::writeFile(root + "cups-files.conf",
                          "ServerRoot " + root + "\nRequestRoot " + root + "spool\nTempDir " +
                              root + "tmp\nStateDir " + root + "state\nCacheDir " + root +
                              "cache\nErrorLog " + root + "log/error_log\nAccessLog " + root +
                              "log/access_log\nPageLog " + root +
                              "log/page_log\nSystemGroup root\n");
        m_process.start("/usr/sbin/cupsd",
                        {"-f", "-c", QString::fromStdString(root + "cupsd.conf"), "-s",
                         QString::fromStdString(root + "cups-files.conf")});
        m_process.waitForStarted(10000);
        // The server is up once its socket answers.
        for (int i = 0; i < 100 && !answers(); ++i)
            QThread::msleep(100);
    }
    ~CupsServer() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        std::filesystem::remove_all(m_root);
    }
    bool answers() const {
        int status = 0;
        run("lpstat", {"-h", QString::fromStdString(socket), "-r"}, &status);
        return status == 0 && std::filesystem::exists(socket);
    }
    std::string log() const { return qvtest::readFile(m_root + "log/error_log"); }
    std::string socket;

private:
    static std::string makeRoot() {
        char pattern[] = "/tmp/qvcups-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            return qvtest::env().root + "cups/";
        std::filesystem::permissions(made, std::filesystem::perms::owner_all |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_exec);
        return std::string(made) + "/";
    }

    std::string m_root;
    QProcess m_process;
};

// cups-pdf writes into the PDF folder of the job's user.
std::string outputFolder() {
    const passwd* pw = getpwuid(getuid());
    return std::string(pw ? pw->pw_dir : "/root") + "/PDF/";
}

class CupsJourney : public ReturnTest {};

TEST_F(CupsJourney, ThePrintDialogListsTheQueueAndTheQueueWritesThePdf) {
    if (!std::filesystem::exists("/usr/sbin/cupsd") ||
        !std::filesystem::exists("/usr/lib/cups/backend/cups-pdf"))
        GTEST_SKIP() << "cups and printer-driver-cups-pdf are not installed";
    if (geteuid() != 0)
        GTEST_SKIP() << "the cups-pdf backend runs only under a CUPS server started as root";
    CupsServer server;
    ASSERT_TRUE(server.answers()) << "cupsd did not start: " << server.log();
    int status = 0;
    const std::string added =
        run("lpadmin",
            {"-h", QString::fromStdString(server.socket), "-p", kQueue, "-E", "-v", "cups-pdf:/",
             "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"},
            &status);
    ASSERT_EQ(0, status) << added;
    setenv("CUPS_SERVER", server.socket.c_str(), 1);
    // libcups reads CUPS_SERVER once per thread: when an earlier print dialog of this process
    // has loaded it, it would go on asking the machine's own server, so tell it directly.
    if (void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD)) {
        using SetServer = void (*)(const char*);
        if (auto* setServer = reinterpret_cast<SetServer>(dlsym(cups, "cupsSetServer")))
            setServer(server.socket.c_str());
        dlclose(cups);
    }

    ASSERT_EQ(1, modules.InitEmptyReturn());
    setText("USF1040", 1, "SSN", "123-45-6789");
    setText("USF1040", 1, "LNAME", "Queue");
    const QDir out(QString::fromStdString(outputFolder()));
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);

    QStringList listed;
    pf::queueDialogCallback([&](QDialog& d) {
        auto& dialog = dynamic_cast<qv::CFormcastDialog&>(d);
        for (int i = 0; i < dialog.printerCombo()->count(); ++i)
            listed << dialog.printerCombo()->itemText(i);
        dialog.printerCombo()->setCurrentIndex(dialog.printerCombo()->findText(kQueue));
        dialog.accept();
    });
    qv::PrintSelection selection(modules, *store);
    CFormManager* fm = federal();
    selection.PrintForm(fm->GetFormCopy(fm->FindForm("USF1040"), 1), false);
    ASSERT_TRUE(listed.contains(kQueue)) << listed.join(", ").toStdString();
    EXPECT_EQ(qv::CFormcastDialog::kPdfChoice, listed.last().toStdString());

    // The spooler works on its own clock: wait for the job to leave the queue.
    std::string pending;
    for (int i = 0; i < 300; ++i) {
        pending = run("lpstat", {"-h", QString::fromStdString(server.socket), "-o", kQueue});
        if (pending.empty())
            break;
        QThread::msleep(100);
    }
    ASSERT_TRUE(pending.empty()) << pending << server.log();
    QStringList made;
    for (const QFileInfo& f : out.entryInfoList({"*.pdf"}, QDir::Files))
        if (f.lastModified() >= start)
            made << f.absoluteFilePath();
    ASSERT_EQ(1, made.size()) << "the queue wrote no PDF into " << outputFolder();
    const std::string pdf = made[0].toStdString();
    // The queue rewrites the document (through PostScript), so its text is no longer text;
    // the barcode on the page after Form 1040's two still carries the values.
    const std::string prefix = qvtest::env().root + "queued";
    run("pdftoppm", {"-r", "300", "-gray", "-f", "3", "-l", "3", QString::fromStdString(pdf),
                     QString::fromStdString(prefix)});
    std::filesystem::remove(pdf);
    if (!qvtest::pdf417DecoderInstalled())
        GTEST_SKIP() << "python3-zxing-cpp is not installed: the queued pages are not read";
    const auto symbols = qvtest::decodePdf417({prefix + "-3.pgm"});
    ASSERT_EQ(1u, symbols.size());
    EXPECT_EQ(0u, symbols[0].find("USF1040\t2002\n")) << symbols[0];
    EXPECT_NE(std::string::npos, symbols[0].find("\nSSN\t123-45-6789")) << symbols[0];
}

} // namespace
