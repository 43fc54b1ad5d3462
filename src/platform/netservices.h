#pragma once

#include "platform/http.h"
#include "platform/pfexport.h"

#include <cstddef>
#include <memory>
#include <string>

namespace pf {

// The network and signature services live in a library of their own, libqvnet.so beside
// libqvplatform.so, loaded the first time one of them is used: Qt Network, OpenSSL and the
// Kerberos and proxy libraries they bring would otherwise be mapped and relocated by every
// start of the program, which seldom goes online. pf::Http and pf::SignedPackage are their
// users; nothing else reaches these interfaces.

// One HTTP exchange, as pf::Http offers it.
class HttpExchange {
public:
    virtual ~HttpExchange() = default;
    virtual bool post(const HttpRequest& request) = 0;
    virtual int status() const = 0;
    virtual std::string header(const std::string& name) const = 0;
    virtual std::string rawHeaders() const = 0;
    virtual std::int64_t contentLength() const = 0;
    virtual bool readLine(std::string& line) = 0;
    virtual bool read(std::string& piece) = 0;
    virtual void close() = 0;
    virtual HttpFailure failure() const = 0;
    virtual std::string failureText() const = 0;
};

// A SHA-256 of bytes given in pieces.
class Sha256 {
public:
    virtual ~Sha256() = default;
    virtual void add(const void* bytes, std::size_t size) = 0;
    // The digest in lower-case hex; empty on a failure. Nothing may be added afterwards.
    virtual std::string hex() = 0;
};

class NetServices {
public:
    virtual ~NetServices() = default;
    virtual std::unique_ptr<HttpExchange> newExchange() = 0;
    // Null when the digest cannot be made.
    virtual std::unique_ptr<Sha256> newSha256() = 0;
    // Whether `signature` (64 bytes) is the Ed25519 signature of `message` by `key` (32 bytes).
    virtual bool verifyEd25519(const unsigned char* key, const std::string& message,
                               const std::string& signature) = 0;
};

// The services, their library loaded on first use (from any thread); null when it cannot be
// loaded, and netServicesError() says why.
PF_EXPORT NetServices* netServices();
PF_EXPORT std::string netServicesError();

// The authorities trusted besides the system's (see setHttpExtraCaFile); empty for none.
PF_EXPORT std::string httpTestCaFile();

} // namespace pf
