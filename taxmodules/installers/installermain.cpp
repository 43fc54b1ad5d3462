// The reference state installer. Built once as a template; `--pack OUT FILE...` writes a copy
// of itself with the files appended (statepackage.h), which is the installer a customer
// downloads as qv02<st>.exe. Run without arguments, that copy puts its files into the program
// directory the program last recorded (Maindir of QUORVA02.INI) and registers every state
// module among them. Exit status 0 on success; 1 with a line on standard error otherwise.
#include "statepackage.h"
#include "stateregistration.h"

#include "platform/inifile.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

int fail(const std::string& error) {
    std::fprintf(stderr, "qv02install: %s\n", error.c_str());
    return 1;
}

int pack(int argc, char** argv) {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(self)),
                              std::istreambuf_iterator<char>());
    std::vector<qvpkg::PackageFile> files;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in)
            return fail(std::string("cannot read ") + argv[i]);
        files.push_back(
            {std::filesystem::path(argv[i]).filename().string(),
             std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
    }
    std::string error;
    if (program.empty() || !qvpkg::WritePackage(argv[2], program, files, error))
        return fail(error.empty() ? "cannot read the installer itself" : error);
    ::chmod(argv[2], 0755);
    return 0;
}

// "<ST>CALC.so" → "ST" for a state's calculation library, else "".
std::string stateOf(const std::string& name) {
    if (name.size() == 9 && name.compare(2, 7, "CALC.so") == 0 && name.rfind("FED", 0) != 0)
        return pf::upper(name.substr(0, 2));
    return {};
}

int install() {
    std::vector<qvpkg::PackageFile> files;
    std::string error;
    if (!qvpkg::ReadPackage("/proc/self/exe", files, error) || files.empty())
        return fail("this installer carries no state module");
    const std::string progDir =
        pf::IniFile::inWinDir("QUORVA02.INI").getString("Quorva02", "Maindir");
    if (progDir.empty() || !std::filesystem::is_directory(progDir))
        return fail("Quorva 2002 is not installed (no program folder in QUORVA02.INI)");
    if (!qvpkg::InstallFiles(files, progDir, error))
        return fail(error);
    for (const qvpkg::PackageFile& file : files) {
        const std::string state = stateOf(file.name);
        if (!state.empty() && RegisterStateModule(progDir, state, error).empty())
            return fail(error);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--pack")
        return pack(argc, argv);
    if (argc != 1)
        return fail("usage: qv02install --pack OUT FILE...  (a packed copy runs without "
                    "arguments)");
    return install();
}
