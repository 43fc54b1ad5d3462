#include "efileservice.h"

#include "online/efilefile.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

std::unique_ptr<EfileService>& running() {
    static std::unique_ptr<EfileService> service;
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

EfileService& EfileService::instance() {
    if (!running())
        running().reset(new EfileService);
    return *running();
}

EfileService::EfileService() : m_process(std::make_unique<QProcess>()) {
    char pattern[] = "/tmp/qv-efileservice-XXXXXX";
    m_folder = mkdtemp(pattern) ? pattern : "";
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start("python3",
                     {QString::fromStdString(qvtest::sourceDir() + "tests/peers/efileservice.py"),
                      "--dir", QString::fromStdString(m_folder), "--key", qv::efile::kPackKey,
                      "--password", kPassword});
    // Bounded: four keys and certificates take well under a second.
    QByteArray first;
    if (!m_process->waitForStarted(10000) || !readLine(first, 30000)) {
        m_failure = "the filing test service did not start";
        return;
    }
    const QJsonObject info = QJsonDocument::fromJson(first).object();
    m_https = info.value("https").toInt();
    m_otherHttps = info.value("otherCaHttps").toInt();
    m_ftps = info.value("ftps").toInt();
    m_otherFtps = info.value("otherCaFtps").toInt();
    m_ca = info.value("ca").toString().toStdString();
    m_store = info.value("store").toString().toStdString() + "/";
    if (m_https == 0 || m_ftps == 0 || m_ca.empty())
        m_failure = "the filing test service said nothing useful";
}

EfileService::~EfileService() {
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000))
        m_process->kill();
    m_process->waitForFinished(5000);
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

bool EfileService::command(const std::string& line) {
    // waitForBytesWritten answers false when the line went out at once, so it is not asked.
    if (m_process->write(QByteArray::fromStdString(line + "\n")) < 0)
        return false;
    QByteArray answer;
    return readLine(answer, 10000) && answer == "ok";
}

bool EfileService::readLine(QByteArray& line, int timeoutMs) {
    // A line may arrive in pieces: wait until it is whole.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(timeoutMs))
            return false;
    }
    line = m_process->readLine().trimmed();
    return true;
}

bool EfileService::reset() {
    for (const char* kind : {"http", "ftp"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_store + kind, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }
    std::filesystem::remove(m_store + "http-attempts.log");
    return command("http normal") && command("ftp normal");
}
