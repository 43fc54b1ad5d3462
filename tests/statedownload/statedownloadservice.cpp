#include "statedownloadservice.h"

#include "testenv.h"

#include "platform/http.h"
#include "platform/profile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::unique_ptr<StateDownloadService>& running() {
    static std::unique_ptr<StateDownloadService> service;
    return service;
}

// Stops the service while the application object still exists.
class StopService final : public ::testing::Environment {
public:
    void TearDown() override { running().reset(); }
};
const ::testing::Environment* const kStopService =
    ::testing::AddGlobalTestEnvironment(new StopService);

} // namespace

StateDownloadService& StateDownloadService::instance() {
    if (!running())
        running().reset(new StateDownloadService);
    return *running();
}

StateDownloadService::StateDownloadService() : m_process(std::make_unique<QProcess>()) {
    char pattern[] = "/tmp/qv-statedl-XXXXXX";
    m_folder = mkdtemp(pattern) ? pattern : "";
    std::filesystem::create_directories(packagesDir());
    std::filesystem::create_directories(updatesDir());
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(
        "python3",
        {QString::fromStdString(qvtest::sourceDir() + "tests/peers/statedownloadservice.py"),
         "--dir", QString::fromStdString(m_folder + "/certs"), "--packages",
         QString::fromStdString(packagesDir()), "--updates", QString::fromStdString(updatesDir())});
    // Bounded: making four keys and certificates takes well under a second.
    if (!m_process->waitForStarted(10000) || !m_process->waitForReadyRead(30000)) {
        m_failure = "the state download test service did not start";
        return;
    }
    const QJsonObject info = QJsonDocument::fromJson(m_process->readLine()).object();
    m_port = info.value("port").toInt();
    m_otherCaPort = info.value("otherCaPort").toInt();
    m_ca = info.value("ca").toString().toStdString();
    m_log = info.value("log").toString().toStdString();
    if (m_port == 0 || m_ca.empty())
        m_failure = "the state download test service said nothing useful";
}

StateDownloadService::~StateDownloadService() {
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000))
        m_process->kill();
    m_process->waitForFinished(5000);
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

void StateDownloadService::usePort(int port) const {
    pf::Profile::app().writeString("Online", "StateLookupHost",
                                   "127.0.0.1:" + std::to_string(port));
    pf::Profile::app().sync();
    pf::setHttpExtraCaFile(m_ca);
    setenv("QUORVA_EXTRA_CA", m_ca.c_str(), 1);
}
