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
    // The password of the customer "hostile": the characters a URL gives meaning to.
    static constexpr const char* kHostilePassword = "a#b%41&State=TX+ c";

    int port() const { return m_port; }
    int otherCaPort() const { return m_otherCaPort; }
    // Certificates of the trusted CA that must still be refused: expired, another host's.
    int expiredPort() const { return m_expiredPort; }
    int wrongHostPort() const { return m_wrongHostPort; }
    const std::string& caFile() const { return m_ca; }
    const std::string& logFile() const { return m_log; }
    // Everything the service keeps: certificates, its log, the files it serves.
    const std::string& folder() const { return m_peer.folder(); }
    std::string packagesDir() const { return m_peer.folder() + "/packages/"; }
    std::string updatesDir() const { return m_peer.folder() + "/updates/"; }
    const std::string& failure() const { return m_failure; }

    // Points the program at the service on `port` and trusts the service's CA in this process.
    void usePort(int port) const;
    // Trusts the service's CA in the outside programs the test starts too (QUORVA_TEST_CA, read
    // by test builds only); until untrustInChildren().
    void trustInChildren() const;
    static void untrustInChildren();

private:
    StateDownloadService();
    PeerProcess m_peer;
    int m_port = 0;
    int m_otherCaPort = 0;
    int m_expiredPort = 0;
    int m_wrongHostPort = 0;
    std::string m_ca;
    std::string m_log;
    std::string m_failure;
};
