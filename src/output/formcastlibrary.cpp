#include "output/formcastlibrary.h"

#include "platform/library.h"
#include "platform/paths.h"

#include <quorva/formcaster.h>

namespace qv {

std::string FormcastLibrary::path() {
    return pf::progDir() + "FORMCAST.so";
}

bool FormcastLibrary::load(CDetailsStore* host) {
    unload();
    m_library = pf::Library::load(path());
    if (!m_library)
        return false;
    const auto get = reinterpret_cast<GetFormcasterProc>(m_library->resolve("GetFormcaster"));
    m_caster = get ? get() : nullptr;
    if (!m_caster || !m_caster->Initialize()) {
        m_caster = nullptr;
        unload();
        return false;
    }
    m_caster->SetHost(host);
    return true;
}

void FormcastLibrary::unload() {
    if (m_caster)
        m_caster->Release();
    m_caster = nullptr;
    if (m_library)
        m_library->release();
    m_library = nullptr;
}

} // namespace qv
