#pragma once

#include "peerprocess.h"

#include <memory>
#include <string>

// The state download test service of tests/peers, run as a child process for the whole test
// program: the lookup, the installers of packagesDir() and the updates of updatesDir() over
// HTTPS on 127.0.0.1, with certificates of its own test CA (and a second CA's on
// otherCaPort()). It ends when the test program closes its input.
class StateDownloadService final {
public:
    static StateDownloadService& instance();
    ~StateDownloadService();

    static constexpr const char* kPassword = "Sn0w-Owl&7";

    int port() const { return m_port; }
    int otherCaPort() const { return m_otherCaPort; }
    const std::string& caFile() const { return m_ca; }
    const std::string& logFile() const { return m_log; }
    // Everything the service keeps: certificates, its log, the files it serves.
    const std::string& folder() const { return m_peer.folder(); }
    std::string packagesDir() const { return m_peer.folder() + "/packages/"; }
    std::string updatesDir() const { return m_peer.folder() + "/updates/"; }
    const std::string& failure() const { return m_failure; }

    // Points the program (and the outside programs it starts) at the service on `port`.
    void usePort(int port) const;

private:
    StateDownloadService();
    PeerProcess m_peer;
    int m_port = 0;
    int m_otherCaPort = 0;
    std::string m_ca;
    std::string m_log;
    std::string m_failure;
};
