#pragma once

#include "platform/netservices.h"

#include <openssl/evp.h>

namespace pf {

// pf::Sha256 over OpenSSL's digest.
class OpenSslSha256 final : public Sha256 {
public:
    OpenSslSha256();
    ~OpenSslSha256() override;
    OpenSslSha256(const OpenSslSha256&) = delete;
    OpenSslSha256& operator=(const OpenSslSha256&) = delete;

    // False when OpenSSL could not start the digest.
    bool ready() const { return m_context != nullptr; }
    void add(const void* bytes, std::size_t size) override;
    std::string hex() override;

private:
    EVP_MD_CTX* m_context = nullptr;
};

} // namespace pf
