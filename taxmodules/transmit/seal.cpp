#include "seal.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

namespace qv::transmit {
namespace {

constexpr char kMagic[] = {'Q', 'V', 'E', 'F', 1};
constexpr std::size_t kHead = sizeof kMagic + 4;
constexpr std::size_t kMacSize = 32; // HMAC-SHA256

std::string mac(const std::string& key, const char* data, std::size_t size) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()),
              reinterpret_cast<const unsigned char*>(data), size, out, &length) ||
        length != kMacSize)
        return {};
    return std::string(reinterpret_cast<const char*>(out), length);
}

} // namespace

bool Seal(const std::string& key, const std::string& document, std::string& sealed) {
    if (key.empty() || document.size() > 0xFFFFFFFFu)
        return false;
    uLongf packedSize = compressBound(uLong(document.size()));
    std::string out(kHead + packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data() + kHead), &packedSize,
                  reinterpret_cast<const Bytef*>(document.data()), uLong(document.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    out.resize(kHead + packedSize);
    out.replace(0, sizeof kMagic, kMagic, sizeof kMagic);
    const auto n = std::uint32_t(document.size());
    for (int i = 0; i < 4; ++i)
        out[sizeof kMagic + std::size_t(i)] = char((n >> (24 - 8 * i)) & 0xFF);
    const std::string tag = mac(key, out.data(), out.size());
    if (tag.empty())
        return false;
    sealed = out + tag;
    return true;
}

} // namespace qv::transmit
