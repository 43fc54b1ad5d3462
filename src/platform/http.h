#pragma once

#include "platform/pfexport.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace pf {

// What goes out: a POST of `body` to `url` (https://host[:port]/path).
struct HttpRequest {
    std::string url;
    std::string user; // with a user, the login goes as basic authentication
    std::string password;
    std::string accept;
    std::string contentType;
    std::string body;
    int timeoutMs = 60000;   // longest wait for the next sign of progress
    int deadlineMs = 120000; // longest time for the whole exchange (see networkDeadlineMs)
    std::int64_t maxAnswerBytes = 16ll << 20; // a longer answer is refused
    // Set by another thread (a Cancel button) to end the exchange at once; may be null.
    const std::atomic<bool>* stop = nullptr;
};

// The overall deadline of a network exchange the user may set: Online/NetworkDeadlineSeconds,
// 120 seconds by default. Read on the window's thread (the settings are not shared across
// threads) and put into the request.
PF_EXPORT int networkDeadlineMs();

enum class HttpFailure {
    None,
    Connect,     // no connection (refused, unknown host, network down)
    Certificate, // the service's certificate could not be verified
    Timeout,     // no progress within the request's timeout
    Deadline,    // progress, but the whole exchange took longer than its deadline
    Cancelled,   // the request's stop flag was set
    Closed,      // the connection ended before the answer was whole
    TooLarge,    // the answer is longer than the request allows
    Other,
};

// One HTTP(S) request, waited on with a local event loop. Meant to run on a worker thread
// (pf::NetworkTask), so that the window stays responsive; on the window's thread it holds user
// input back while it waits. Certificates are verified against the system's authorities (and
// any the tests add); the system's proxy settings apply; redirects are not followed.
class PF_EXPORT Http final {
public:
    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Sends the request and waits until the status and headers are in; false on failure.
    bool post(const HttpRequest& request);
    int status() const;
    std::string header(const std::string& name) const;
    // Every header line of the answer as "Name: value", joined by CR LF.
    std::string rawHeaders() const;
    // Content-Length, or -1 when the answer gives none.
    std::int64_t contentLength() const;
    // The next line of the answer without its line end; false at the end of the answer or on
    // a failure (failure() tells which).
    bool readLine(std::string& line);
    // The next bytes of the answer as they arrive, line ends and all; false at the end of the
    // answer or on a failure.
    bool read(std::string& piece);
    void close();

    HttpFailure failure() const;
    // A sentence for the user saying what went wrong; empty without a failure.
    std::string failureText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Test hook: certificates of this PEM file are trusted as well as the system's ("" clears).
PF_EXPORT void setHttpExtraCaFile(const std::string& pemPath);

} // namespace pf
