#pragma once

#include <string>

struct CDetailsStore;
struct CFormcaster;

namespace pf {
class Library;
}

namespace qv {

// The form printing library for one print job: FORMCAST.so from the program directory,
// initialised and given the details store; released and unloaded again at the job's end.
class FormcastLibrary final {
public:
    FormcastLibrary() = default;
    ~FormcastLibrary() { unload(); }
    FormcastLibrary(const FormcastLibrary&) = delete;
    FormcastLibrary& operator=(const FormcastLibrary&) = delete;

    // False (and nothing loaded) when the library, its export or its initialisation fails.
    bool load(CDetailsStore* host);
    void unload();
    CFormcaster* caster() const { return m_caster; }

    static std::string path();
    static constexpr const char* kLoadFailed =
        "Unable to load Formcast module.\n\nPlease reinstall the application.";

private:
    pf::Library* m_library = nullptr;
    CFormcaster* m_caster = nullptr;
};

} // namespace qv
