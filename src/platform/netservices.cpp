#include "platform/netservices.h"

#include <dlfcn.h>

#include <string>

namespace pf {
namespace {

struct Loaded {
    NetServices* services = nullptr;
    std::string error;
};

// The library sits beside this one, wherever the program or a test was started from.
std::string libraryPath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&netServices), &info) || !info.dli_fname)
        return "libqvnet.so";
    const std::string self = info.dli_fname;
    const std::size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + "libqvnet.so";
}

Loaded load() {
    const std::string path = libraryPath();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {nullptr, dlerror()};
    using Entry = NetServices* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "qvnetServices"));
    if (!entry)
        return {nullptr, path + " has no network services"};
    NetServices* services = entry();
    return {services, services ? std::string() : path + " gave no network services"};
}

const Loaded& loaded() {
    // Kept for the whole run: exchanges may still be open while the program ends.
    static const Loaded once = load();
    return once;
}

} // namespace

NetServices* netServices() {
    return loaded().services;
}

std::string netServicesError() {
    return loaded().error;
}

} // namespace pf
