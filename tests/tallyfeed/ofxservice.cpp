#include "ofxservice.h"

#include "testenv.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

std::unique_ptr<OfxService>& running() {
    static std::unique_ptr<OfxService> service;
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

OfxService& OfxService::instance() {
    if (!running())
        running().reset(new OfxService);
    return *running();
}

OfxService::OfxService() : m_process(std::make_unique<QProcess>()) {
    char pattern[] = "/tmp/qv-ofxservice-XXXXXX";
    m_folder = mkdtemp(pattern) ? pattern : "";
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start("python3",
                     {QString::fromStdString(qvtest::sourceDir() + "tests/peers/ofxservice.py"),
                      "--dir", QString::fromStdString(m_folder + "/certs")});
    // Bounded: making four keys and certificates takes well under a second.
    if (!m_process->waitForStarted(10000) || !m_process->waitForReadyRead(30000)) {
        m_failure = "the OFX test service did not start";
        return;
    }
    const QJsonObject info = QJsonDocument::fromJson(m_process->readLine()).object();
    m_port = info.value("port").toInt();
    m_otherCaPort = info.value("otherCaPort").toInt();
    m_ca = info.value("ca").toString().toStdString();
    if (m_port == 0 || m_ca.empty())
        m_failure = "the OFX test service said nothing useful";
}

OfxService::~OfxService() {
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000))
        m_process->kill();
    m_process->waitForFinished(5000);
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}
