// qvinstall-state PROGDIR [STATE ...]: registers built state modules the way their installers
// do: a value named after the state under Modules in the per-user settings, and the state's
// version under [VersionInfo] <ST>1040 in Quorva02.ini of the Windows directory. Without
// states named, every <ST>CALC.so of PROGDIR is registered.
#include "stateregistration.h"

#include "platform/profile.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> builtStates(const std::filesystem::path& dir) {
    std::vector<std::string> states;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 9 && name.compare(2, 7, "CALC.so") == 0 && name.rfind("FED", 0) != 0)
            states.push_back(name.substr(0, 2));
    }
    return states;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qvinstall-state PROGDIR [STATE ...]\n");
        return 1;
    }
    const std::filesystem::path dir(argv[1]);
    std::vector<std::string> states(argv + 2, argv + argc);
    if (states.empty())
        states = builtStates(dir);
    for (const std::string& state : states) {
        std::string error;
        const std::string version = RegisterStateModule(dir.string(), state, error);
        if (version.empty()) {
            std::fprintf(stderr, "qvinstall-state: %s\n", error.c_str());
            return 1;
        }
        std::printf("registered %s %s\n", pf::upper(state).c_str(), version.c_str());
    }
    pf::Profile::app().sync();
    return 0;
}
