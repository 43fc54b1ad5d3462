#pragma once

#include "peerprocess.h"

#include <memory>
#include <string>

// The filing service of tests/peers/efileservice.py, run as a child process for the whole
// test program: an HTTPS receiver and an FTPS server, each also listening with a certificate
// of a CA the program does not trust. Modes are switched through its standard input.
class EfileService final {
public:
    static EfileService& instance();
    ~EfileService();

    static constexpr const char* kPassword = "t3st-Upl0ad";

    int httpsPort() const { return m_https; }
    int otherCaHttpsPort() const { return m_otherHttps; }
    int ftpsPort() const { return m_ftps; }
    int otherCaFtpsPort() const { return m_otherFtps; }
    // Servers with certificates of the trusted CA that must still be refused.
    int expiredHttpsPort() const { return m_expiredHttps; }
    int expiredFtpsPort() const { return m_expiredFtps; }
    int wrongHostHttpsPort() const { return m_wrongHostHttps; }
    int wrongHostFtpsPort() const { return m_wrongHostFtps; }
    const std::string& caFile() const { return m_ca; }
    const std::string& store() const { return m_store; } // trailing '/'
    const std::string& failure() const { return m_failure; }

    // "http normal|down|slow|truncate|oversize|malformed", "ftp normal|down"; true once the
    // service has taken the command.
    bool command(const std::string& line);
    // Both servers up and answering normally, nothing stored.
    bool reset();

private:
    EfileService();
    PeerProcess m_peer;
    int m_https = 0, m_otherHttps = 0, m_ftps = 0, m_otherFtps = 0;
    int m_expiredHttps = 0, m_expiredFtps = 0, m_wrongHostHttps = 0, m_wrongHostFtps = 0;
    std::string m_ca, m_store, m_failure;
};
