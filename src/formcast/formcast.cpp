// FORMCAST.so: the form printing library. Its one object lives from load to unload and
// finds the barcode library beside itself.
#include "formcast/formcaster.h"

#include <dlfcn.h>

#include <string>

namespace {

std::string ownFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ownFolder), &info) || !info.dli_fname)
        return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

QUORVA_EXPORT CFormcaster* GetFormcaster() {
    static qv::formcast::Formcaster caster(ownFolder() + "TAXPDF.so");
    return &caster;
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(1, 0, 0, 1);
}
