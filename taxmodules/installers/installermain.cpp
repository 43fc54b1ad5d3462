// The reference state installer. Built once as a template; `--pack OUT KEY ST FILE...` writes a
// copy of itself with the files appended as a package for state ST signed with the PEM key KEY
// (statepackage.h), which is the installer a customer downloads as qv02<st>.exe. Run without
// arguments, that copy checks its own signature and names, puts its files into the program
// directory the program last recorded (Maindir of QUORVA02.INI), all or none, and registers
// every state module among them. Exit status 0 on success; 1 with a line on standard error
// otherwise.
#include "statepackage.h"
#include "stateregistration.h"

#include "platform/inifile.h"
#include "platform/text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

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
    for (int i = 5; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in)
            return fail(std::string("cannot read ") + argv[i]);
        files.push_back(
            {std::filesystem::path(argv[i]).filename().string(),
             std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
             ::access(argv[i], X_OK) == 0});
    }
    std::string error;
    const qvpkg::PackageScope scope{pf::upper(argv[4])};
    if (program.empty() || !qvpkg::WritePackage(argv[2], program, files, scope, argv[3], error))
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
    pf::SignedPackage package;
    if (!package.open("/proc/self/exe"))
        return fail("this installer cannot be trusted: " + package.error());
    const pf::PackageManifest& manifest = package.manifest();
    if (manifest.scope.size() != 2 || manifest.files.empty())
        return fail("this installer carries no state module");
    std::string error;
    const std::string progDir =
        pf::IniFile::inWinDir("QUORVA02.INI").getString("Quorva02", "Maindir");
    if (progDir.empty() || !std::filesystem::is_directory(progDir))
        return fail("Quorva 2002 is not installed (no program folder in QUORVA02.INI)");
    if (!qvpkg::InstallPackage(package, progDir, error))
        return fail(error);
    for (const pf::PackageEntry& file : manifest.files) {
        const std::string state = stateOf(file.name);
        if (!state.empty() && RegisterStateModule(progDir, state, error).empty())
            return fail(error);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--pack")
        return pack(argc, argv);
    if (argc != 1)
        return fail("usage: qv02install --pack OUT KEY ST FILE...  (a packed copy runs without "
                    "arguments)");
    return install();
}
