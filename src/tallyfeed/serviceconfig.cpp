/*
 * Reads the service host and timeout from the application profile, putting the built-in defaults
 * back when an entry is empty or not positive, and builds the https request URL from the host.
 */
#include "tallyfeed/serviceconfig.h"

#include "platform/profile.h"

namespace tf {

ServiceConfig ServiceConfig::fromSettings() {
    const pf::Profile& settings = pf::Profile::app();
    ServiceConfig config;
    config.host = settings.getString("Online", "GainsKeeperHost", kDefaultServiceHost);
    if (config.host.empty())
        config.host = kDefaultServiceHost;
    config.timeoutMs = settings.getInt("Online", "GainsKeeperTimeout", kDefaultTimeoutMs);
    if (config.timeoutMs <= 0)
        config.timeoutMs = kDefaultTimeoutMs;
    return config;
}

std::string ServiceConfig::url() const {
    return "https://" + host + kRequestPath;
}

} // namespace tf
