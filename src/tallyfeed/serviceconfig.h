#pragma once

#include <string>

namespace tf {

// Where the gains service is reached. The host is a fixed default that the settings entry
// Online/GainsKeeperHost ("host" or "host:port") overrides, which is how tests point the
// import at a service on 127.0.0.1; Online/GainsKeeperTimeout (milliseconds) bounds every
// wait for the service.
struct ServiceConfig {
    std::string host;
    int timeoutMs = 0;

    static ServiceConfig fromSettings();
    std::string url() const; // https://host/ofx2.aspx
};

inline constexpr const char* kDefaultServiceHost = "ofx.gainskeeper.example";
inline constexpr const char* kRequestPath = "/ofx2.aspx";
inline constexpr int kDefaultTimeoutMs = 60000;

} // namespace tf
