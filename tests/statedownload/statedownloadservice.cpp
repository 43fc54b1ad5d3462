/*
 * Starts the state download test service on the first instance() call and keeps it in a
 * function-local static, which a global test environment empties before the application object
 * goes away. The constructor creates the packages and updates folders, starts the peer script on
 * them, and reads the ports, CA file and log path from the peer's JSON answer. When the service
 * fails to start it sets failure() instead of throwing, and SetUp asserts on that.
 */
#include "statedownloadservice.h"

#include "testenv.h"

#include "platform/http.h"
#include "platform/profile.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Shared by instance() and StopService, so resetting it destroys the one service.
std::unique_ptr<StateDownloadService>& running() {
    static std::unique_ptr<StateDownloadService> service;
    return service;
}

// Stops the service while the application object still exists.
class StopService final : public ::testing::Environment {
public:
    void TearDown() override { running().reset(); }
};
// Registered at namespace scope, before main, so its TearDown runs after every test; gtest owns
// the environment.
const ::testing::Environment* const kStopService =
    ::testing::AddGlobalTestEnvironment(new StopService);

} // namespace

StateDownloadService& StateDownloadService::instance() {
    if (!running())
        running().reset(new StateDownloadService);
    return *running();
}

StateDownloadService::StateDownloadService() : m_peer("qv-statedl") {
    std::filesystem::create_directories(packagesDir());
    std::filesystem::create_directories(updatesDir());
    const QJsonObject info = m_peer.start("statedownloadservice.py",
                                          {"--dir", QString::fromStdString(folder() + "/certs"),
                                           "--packages", QString::fromStdString(packagesDir()),
                                           "--updates", QString::fromStdString(updatesDir())});
    if (info.isEmpty()) {
        m_failure = "the state download test service did not start";
        return;
    }
    // A missing key reads as 0, so a bare answer fails the check below.
    m_port = info.value("port").toInt();
    m_otherCaPort = info.value("otherCaPort").toInt();
    m_expiredPort = info.value("expiredPort").toInt();
    m_wrongHostPort = info.value("wrongHostPort").toInt();
    m_ca = info.value("ca").toString().toStdString();
    m_log = info.value("log").toString().toStdString();
    if (m_port == 0 || m_ca.empty())
        m_failure = "the state download test service said nothing useful";
}

StateDownloadService::~StateDownloadService() = default;

void StateDownloadService::usePort(int port) const {
    pf::Profile::app().writeString("Online", "StateLookupHost",
                                   "127.0.0.1:" + std::to_string(port));
    pf::Profile::app().sync();
    pf::setHttpExtraCaFile(m_ca);
}

void StateDownloadService::trustInChildren() const {
    setenv("QUORVA_TEST_CA", m_ca.c_str(), 1);
}

void StateDownloadService::untrustInChildren() {
    unsetenv("QUORVA_TEST_CA");
}
