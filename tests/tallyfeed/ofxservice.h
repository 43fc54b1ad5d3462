#pragma once

#include "peerprocess.h"

#include <memory>
#include <string>

// The OFX test service of tests/peers, run as a child process for the whole test program:
// it makes its certificates (a test CA and a second, untrusted one) in a folder of its own and
// answers on two ports of 127.0.0.1. It ends when the test program closes its input.
class OfxService final {
public:
    static OfxService& instance();
    ~OfxService();

    int port() const { return m_port; }
    int otherCaPort() const { return m_otherCaPort; }
    const std::string& caFile() const { return m_ca; }
    const std::string& failure() const { return m_failure; }

private:
    OfxService();
    PeerProcess m_peer;
    int m_port = 0;
    int m_otherCaPort = 0;
    std::string m_ca;
    std::string m_failure;
};
