// The reference state downloader, 2002StDl: started by the program with
// "1040,CONS,<region>,<ST>", it fetches the state's installer qv02<st>.exe from the download
// service over HTTPS (s_state_download/packages/), checks that it is an installer signed for
// that state, runs it, and closes once the state module is installed. A failure stays on
// screen with its reason (`--close-when-done` closes it then too, with exit status 1).
#include "outsidewindow.h"
#include "statepackage.h"

#include "platform/text.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

class Download final {
public:
    Download(OutsideWindow& window, std::string state, bool closeWhenDone)
        : m_window(window), m_state(std::move(state)), m_closeWhenDone(closeWhenDone) {}

    void run() {
        if (!m_folder.isValid())
            return fail("No folder for the download could be made.");
        const std::string name = "qv02" + pf::lower(m_state) + ".exe";
        const std::string path = m_folder.path().toStdString() + "/" + name;
        m_window.say("Downloading the " + m_state + " state module...");
        int status = 0;
        std::string error;
        if (!FetchToFile("https://" + DownloadServiceHost() + "/s_state_download/packages/" + name,
                         path, status, error))
            return fail("The " + m_state + " state module could not be downloaded. " + error);
        // Nothing downloaded runs before its signature and names are checked.
        std::string why;
        if (!trusted(path, why))
            return fail("The " + m_state + " state module could not be installed: the download " +
                        "is not a trustworthy installer (" + why + ").");
        // A download is not executable until it is made so; the installer is a program.
        QFile::setPermissions(QString::fromStdString(path),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_window.say("Installing the " + m_state + " state module...");
        m_installer = std::make_unique<QProcess>();
        QObject::connect(m_installer.get(), &QProcess::finished, &m_window,
                         [this](int code, QProcess::ExitStatus how) { installed(code, how); });
        m_installer->setProcessChannelMode(QProcess::ForwardedChannels);
        m_installer->start(QString::fromStdString(path), {});
        if (!m_installer->waitForStarted(30000))
            fail("The installer could not be started.");
    }

private:
    bool trusted(const std::string& path, std::string& why) const {
        pf::SignedPackage package;
        if (!package.open(path)) {
            why = package.error();
            return false;
        }
        if (package.manifest().scope != m_state) {
            why = "it is signed for the module " + package.manifest().scope;
            return false;
        }
        return qvpkg::CheckNames(package.manifest(), why);
    }

    void installed(int code, QProcess::ExitStatus how) {
        if (how != QProcess::NormalExit || code != 0)
            return fail("The " + m_state + " state module could not be installed.");
        m_window.say("The " + m_state + " state module has been installed.");
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    // A failure stays on screen with its reason, unless the caller asked for the window to
    // close when the work is done (exit status 1 then).
    void fail(const std::string& text) {
        m_window.say(text);
        if (m_closeWhenDone)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    }

    OutsideWindow& m_window;
    std::string m_state;
    bool m_closeWhenDone;
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_installer;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    OutsideWindow window(QStringLiteral("Quorva State Download"));
    window.show();
    const bool closeWhenDone = argc == 3 && std::string(argv[2]) == "--close-when-done";
    if (closeWhenDone)
        window.echoToStandardError();
    std::string region, state;
    if ((argc != 2 && !closeWhenDone) || !ReadProgramParameters(argv[1], region, state) ||
        state.size() != 2) {
        window.say("Start the state download from Quorva 2002.");
        return closeWhenDone ? 1 : app.exec();
    }
    Download download(window, pf::upper(state), closeWhenDone);
    QTimer::singleShot(0, &window, [&download] { download.run(); });
    return app.exec();
}
