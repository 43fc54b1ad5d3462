#include "ofxservice.h"

#include "testenv.h"

#include <gtest/gtest.h>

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

OfxService::OfxService() : m_peer("qv-ofxservice") {
    const QJsonObject info = m_peer.start(
        "ofxservice.py", {"--dir", QString::fromStdString(m_peer.folder() + "/certs")});
    if (info.isEmpty()) {
        m_failure = "the OFX test service did not start";
        return;
    }
    m_port = info.value("port").toInt();
    m_otherCaPort = info.value("otherCaPort").toInt();
    m_ca = info.value("ca").toString().toStdString();
    if (m_port == 0 || m_ca.empty())
        m_failure = "the OFX test service said nothing useful";
}

OfxService::~OfxService() = default;
