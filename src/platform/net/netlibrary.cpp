// libqvnet.so: the network and signature services (see platform/netservices.h), found by
// libqvplatform.so through the one symbol it exports.
#include "platform/net/opensslsha256.h"
#include "platform/net/qthttpexchange.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace pf {
namespace {

class NetLibrary final : public NetServices {
public:
    // OpenSSL's exit handler frees the state of every thread that used it, from the exiting
    // thread, while Qt's network thread, whose wait() returns before its own exit handlers
    // have run, may still be freeing the same state: a double free when a program ends right
    // after its last HTTPS exchange (the updater, the downloader). Without the exit handler
    // each thread frees only its own state and the rest goes with the process. Only the first
    // initialisation in a process decides; the programs load this library before anything
    // else of theirs uses OpenSSL.
    NetLibrary() { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); }

    std::unique_ptr<HttpExchange> newExchange() override {
        return std::make_unique<QtHttpExchange>();
    }

    std::unique_ptr<Sha256> newSha256() override {
        auto digest = std::make_unique<OpenSslSha256>();
        return digest->ready() ? std::move(digest) : nullptr;
    }

    bool verifyEd25519(const unsigned char* key, const std::string& message,
                       const std::string& signature) override {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
            EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, 32), &EVP_PKEY_free);
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
        if (!pkey || !ctx ||
            EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
            return false;
        return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                signature.size(),
                                reinterpret_cast<const unsigned char*>(message.data()),
                                message.size()) == 1;
    }
};

} // namespace
} // namespace pf

extern "C" __attribute__((visibility("default"))) pf::NetServices* qvnetServices() {
    static pf::NetLibrary library;
    return &library;
}
