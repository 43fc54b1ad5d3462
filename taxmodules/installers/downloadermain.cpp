// The reference state downloader, 2002StDl: started by the program with
// "1040,CONS,<region>,<ST>", it fetches the state's installer qv02<st>.exe from the download
// service over HTTPS (s_state_download/packages/), runs it, and closes once the state module
// is installed. A failure stays on screen with its reason.
#include "outsidewindow.h"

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
    Download(OutsideWindow& window, std::string state) : m_window(window), m_state(state) {}

    void run() {
        if (!m_folder.isValid())
            return m_window.say("No folder for the download could be made.");
        const std::string name = "qv02" + pf::lower(m_state) + ".exe";
        const std::string path = m_folder.path().toStdString() + "/" + name;
        m_window.say("Downloading the " + m_state + " state module...");
        int status = 0;
        std::string error;
        if (!FetchToFile("https://" + DownloadServiceHost() + "/s_state_download/packages/" + name,
                         path, status, error))
            return m_window.say("The " + m_state + " state module could not be downloaded. " +
                                error);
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
            m_window.say("The installer could not be started.");
    }

private:
    void installed(int code, QProcess::ExitStatus how) {
        if (how != QProcess::NormalExit || code != 0)
            return m_window.say("The " + m_state + " state module could not be installed.");
        m_window.say("The " + m_state + " state module has been installed.");
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    OutsideWindow& m_window;
    std::string m_state;
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_installer;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TrustConfiguredCa();
    OutsideWindow window(QStringLiteral("Quorva State Download"));
    window.show();
    std::string region, state;
    if (argc != 2 || !ReadProgramParameters(argv[1], region, state) || state.size() != 2) {
        window.say("Start the state download from Quorva 2002.");
        return app.exec();
    }
    Download download(window, pf::upper(state));
    QTimer::singleShot(0, &window, [&download] { download.run(); });
    return app.exec();
}
