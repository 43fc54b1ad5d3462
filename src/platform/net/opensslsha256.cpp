#include "platform/net/opensslsha256.h"

namespace pf {

OpenSslSha256::OpenSslSha256() : m_context(EVP_MD_CTX_new()) {
    if (m_context && !EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr)) {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

OpenSslSha256::~OpenSslSha256() {
    EVP_MD_CTX_free(m_context);
}

void OpenSslSha256::add(const void* bytes, std::size_t size) {
    if (m_context)
        EVP_DigestUpdate(m_context, bytes, size);
}

std::string OpenSslSha256::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!m_context || !EVP_DigestFinal_ex(m_context, digest, &size))
        return {};
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

} // namespace pf
