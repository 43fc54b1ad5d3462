#include "uploadconfig.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace qv::transmit {
namespace {

std::string trimmed(const std::string& s) {
    const std::size_t from = s.find_first_not_of(" \t\r");
    const std::size_t to = s.find_last_not_of(" \t\r");
    return from == std::string::npos ? std::string() : s.substr(from, to - from + 1);
}

bool sameText(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && !b[i];
}

// The program directory the library serves, with a trailing '/': QUORVA_PROGDIR when the
// program runs with one, else the folder the library was loaded from. (A library loaded again
// from another folder may keep the name of its first load, so that name comes second.)
std::string libraryFolder() {
    if (const char* dir = std::getenv("QUORVA_PROGDIR"); dir && *dir) {
        std::string folder = dir;
        return folder.back() == '/' ? folder : folder + '/';
    }
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&UploadConfig::Load), &info) || !info.dli_fname)
        return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

long seconds(const std::string& text, long fallback) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && value > 0 ? value : fallback;
}

} // namespace

UploadConfig UploadConfig::Load() {
    UploadConfig config;
#ifdef QV_TEST_CA_HOOK
    // Test builds only: the test services' own CA. A settings file never widens trust.
    if (const char* ca = std::getenv("QUORVA_TEST_CA"); ca && *ca)
        config.caFile = ca;
#endif
    std::ifstream in(libraryFolder() + "Transmit.ini");
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            inSection = sameText(line, "[Transmit]");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, eq));
        const std::string value = trimmed(line.substr(eq + 1));
        if (sameText(key, "TimeoutSeconds"))
            config.timeoutSeconds = seconds(value, config.timeoutSeconds);
        else if (sameText(key, "ConnectTimeoutSeconds"))
            config.connectTimeoutSeconds = seconds(value, config.connectTimeoutSeconds);
    }
    return config;
}

} // namespace qv::transmit
