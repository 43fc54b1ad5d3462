/*
 * Runs one filing test service for the whole test program. instance() starts the Python peer on
 * first use and keeps it in a function-local static, and a global gtest environment destroys it
 * after the last test. The constructor reads the peer's start-up JSON for every port, the CA file
 * and the store folder, and sets failure() when the peer gave nothing useful.
 */
#include "efileservice.h"

#include "online/efilefile.h"
#include "testenv.h"

#include <gtest/gtest.h>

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
// Registering during static initialisation puts the environment in place before any test calls
// instance().
const ::testing::Environment* const kStopService =
    ::testing::AddGlobalTestEnvironment(new StopService);

} // namespace

EfileService& EfileService::instance() {
    if (!running())
        running().reset(new EfileService);
    return *running();
}

EfileService::EfileService() : m_peer("qv-efileservice") {
    const QJsonObject info =
        m_peer.start("efileservice.py", {"--dir", QString::fromStdString(m_peer.folder()), "--key",
                                         qv::efile::kPackKey, "--password", kPassword});
    if (info.isEmpty()) {
        m_failure = "the filing test service did not start";
        return;
    }
    m_https = info.value("https").toInt();
    m_otherHttps = info.value("otherCaHttps").toInt();
    m_ftps = info.value("ftps").toInt();
    m_otherFtps = info.value("otherCaFtps").toInt();
    m_expiredHttps = info.value("expiredHttps").toInt();
    m_expiredFtps = info.value("expiredFtps").toInt();
    m_wrongHostHttps = info.value("wrongHostHttps").toInt();
    m_wrongHostFtps = info.value("wrongHostFtps").toInt();
    m_ca = info.value("ca").toString().toStdString();
    // The '/' lets callers build store paths by plain concatenation.
    m_store = info.value("store").toString().toStdString() + "/";
    if (m_https == 0 || m_ftps == 0 || m_ca.empty())
        m_failure = "the filing test service said nothing useful";
}

EfileService::~EfileService() = default;

bool EfileService::command(const std::string& line) {
    QByteArray answer;
    // Succeeds only when the peer answers exactly "ok" within ten seconds.
    return m_peer.writeLine(line) && m_peer.readLine(answer, 10000) && answer == "ok";
}

bool EfileService::reset() {
    for (const char* kind : {"http", "ftp"}) {
        std::error_code ec;
        // The error_code overloads mean a missing store folder is skipped instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(m_store + kind, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }
    std::filesystem::remove(m_store + "http-attempts.log");
    return command("http normal") && command("ftp normal");
}
