#include "online/efileservers.h"

#include "core/appsettings.h"
#include "core/config.h"
#include "platform/text.h"

namespace qv::efile {
namespace {

struct Centre {
    const char* name;
    int server;
    const char* folder;
};

constexpr Centre kCentres[] = {
    {"ANDOVER", 1, "ANDOVER_02_FNL"},
    {"AUSTIN", 2, "AUSTIN_02_FNL"},
    {"CINCINNATI", 1, "CINCINNATI_02_FNL"},
    {"MEMPHIS", 1, "MEMPHIS_02_FNL"},
};

// An empty entry in the settings means the default, not "no host".
std::string setting(const char* entry) {
    std::string value = settings::getString("Online", entry);
    return value.empty() ? settings::defaultString("Online", entry) : value;
}

} // namespace

UploadRoute RouteForServiceCenter(const std::string& centre) {
    const std::string key = pf::upper(centre);
    for (const Centre& c : kCentres) {
        if (key == c.name)
            return {c.server, c.folder};
    }
    return {2, "OGDEN_02_FNL"};
}

UploadServers UploadServers::FromSettings() {
    UploadServers s;
    s.httpHost[0] = setting("EFileHttpHost1");
    s.httpHost[1] = setting("EFileHttpHost2");
    s.ftpHost[0] = setting("EFileFtpHost1");
    s.ftpHost[1] = setting("EFileFtpHost2");
    s.account = config::kEfileAccount;
    s.password = setting("EFilePassword");
    return s;
}

} // namespace qv::efile
