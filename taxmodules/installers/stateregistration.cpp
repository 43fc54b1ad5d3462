#include "stateregistration.h"

#include "platform/inifile.h"
#include "platform/library.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>

std::string RegisterStateModule(const std::string& progDir, const std::string& state,
                                std::string& error) {
    const std::string code = pf::upper(state);
    const std::string library = (std::filesystem::path(progDir) / (code + "CALC.so")).string();
    const std::uint64_t version = pf::libraryFileVersion(library);
    if (version == 0) {
        error = library + " is not a state module";
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", pf::versionMajor(version),
                  pf::versionMinor(version));
    pf::Profile::app().writeString("Modules", code, "1");
    pf::Profile::app().sync();
    pf::IniFile::inWinDir("Quorva02.ini").writeString("VersionInfo", code + "1040", text);
    return text;
}
