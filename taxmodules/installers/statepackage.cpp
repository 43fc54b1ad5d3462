#include "statepackage.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qvpkg {
namespace {

namespace fs = std::filesystem;

void putInt(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool plainName(const std::string& name) {
    return !name.empty() && name.size() <= 0xFFFF && name[0] != '.' &&
           name.find_first_of(std::string("/\n\0", 3)) == std::string::npos;
}

// The program's executables and shared libraries.
bool programFile(const std::string& name) {
    const std::string n = lower(name);
    return n == "quorva02" || n == "2002stdl" || n == "2002upd" || n == "qv02install" ||
           endsWith(n, ".exe") || (n.rfind("lib", 0) == 0 && endsWith(n, ".so"));
}

// "<ST>CALC.so", "<ST>.DAT", "<ST>PRINT.DAT", "<ST> INSTRUCTIONS.DAT" → "st"; else "".
std::string stateModuleOf(const std::string& name) {
    const std::string n = lower(name);
    if (n.size() < 3 || !std::isalpha(static_cast<unsigned char>(n[0])) ||
        !std::isalpha(static_cast<unsigned char>(n[1])))
        return {};
    const std::string rest = n.substr(2);
    if (rest == "calc.so" || rest == ".dat" || rest == "print.dat" || rest == " instructions.dat")
        return n.substr(0, 2);
    return {};
}

std::string signManifest(const std::string& text, const std::string& keyPath, std::string& error) {
    std::FILE* f = std::fopen(keyPath.c_str(), "rb");
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        f ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (f)
        std::fclose(f);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string signature(pf::SignedPackage::kSignatureBytes, '\0');
    std::size_t size = signature.size();
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1 ||
        size != signature.size()) {
        error = "cannot sign with the key " + keyPath;
        return {};
    }
    return signature;
}

bool writeAll(const std::string& path, const std::string& bytes, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = ::fchmod(fd, mode) == 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? std::size_t(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

std::string makeTempDir(const std::string& folder, const char* prefix) {
    std::string name = folder + "/" + prefix + "XXXXXX";
    return ::mkdtemp(name.data()) ? name : std::string();
}

// The old files moved aside and the new ones moved in, undone on the first failure.
class Swap final {
public:
    Swap(std::string folder, std::string staged, std::string aside)
        : m_folder(std::move(folder)), m_staged(std::move(staged)), m_aside(std::move(aside)) {}

    bool put(const std::string& name, std::string& error) {
        const std::string target = m_folder + "/" + name;
        struct stat st;
        const bool old = ::lstat(target.c_str(), &st) == 0;
        if (old && S_ISDIR(st.st_mode)) {
            error = "cannot replace " + target + ": it is a folder";
            return false;
        }
        if (old && std::rename(target.c_str(), (m_aside + "/" + name).c_str()) != 0) {
            error = "cannot move " + target + " aside";
            return false;
        }
        m_done.push_back({name, old});
        if (std::rename((m_staged + "/" + name).c_str(), target.c_str()) != 0) {
            error = "cannot put " + target + " in place";
            return false;
        }
        return true;
    }
    void undo() {
        for (auto it = m_done.rbegin(); it != m_done.rend(); ++it) {
            const std::string target = m_folder + "/" + it->first;
            if (it->second)
                std::rename((m_aside + "/" + it->first).c_str(), target.c_str());
            else
                ::unlink(target.c_str());
        }
        m_done.clear();
    }

private:
    std::string m_folder, m_staged, m_aside;
    std::vector<std::pair<std::string, bool>> m_done; // name, whether an old file was moved
};

bool stageFiles(const pf::SignedPackage& package, const std::string& staged, std::string& error) {
    for (const pf::PackageEntry& file : package.manifest().files) {
        std::string bytes;
        if (!package.readFile(file, bytes)) {
            error = "the package changed while it was installed";
            return false;
        }
        if (!writeAll(staged + "/" + file.name, bytes, file.executable ? 0755 : 0644)) {
            error = "cannot write " + file.name + " into " + staged;
            return false;
        }
    }
    return true;
}

} // namespace

bool WritePackage(const std::string& path, const std::string& prefix,
                  const std::vector<PackageFile>& files, const PackageScope& scope,
                  const std::string& keyPath, std::string& error) {
    std::string out = prefix;
    pf::PackageManifest manifest{scope.module, scope.program, scope.settings, {}};
    for (const PackageFile& file : files) {
        if (file.name.empty() || file.name.size() > 0xFFFF ||
            file.name.find_first_of(std::string("\n\0", 2)) != std::string::npos) {
            error = "a file name cannot be packed: " + file.name;
            return false;
        }
        putInt(out, file.name.size(), 2);
        out += file.name;
        putInt(out, file.bytes.size(), 8);
        out += file.bytes;
        manifest.files.push_back({file.name, file.bytes.size(),
                                  pf::SignedPackage::sha256Hex(file.bytes), file.executable, 0});
    }
    const std::string text =
        pf::SignedPackage::manifestText(manifest, out.size(), pf::SignedPackage::sha256Hex(out));
    const std::string signature = signManifest(text, keyPath, error);
    if (signature.empty())
        return false;
    const std::uint64_t manifestAt = out.size();
    out += text + signature;
    out.append(pf::SignedPackage::kMagic, 8);
    putInt(out, prefix.size(), 8);
    putInt(out, manifestAt, 8);
    putInt(out, text.size(), 8);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(out.data(), std::streamsize(out.size())) || !file.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool CheckNames(const pf::PackageManifest& manifest, std::string& error) {
    const std::string own = lower(manifest.scope);
    for (const pf::PackageEntry& file : manifest.files) {
        const std::string state = stateModuleOf(file.name);
        if (!plainName(file.name))
            error = "the package names a file outside the program folder: " + file.name;
        else if (programFile(file.name) && !manifest.mayWriteProgram)
            error = "the package may not replace the program file " + file.name;
        else if (endsWith(lower(file.name), ".ini") && !manifest.mayWriteSettings)
            error = "the package may not replace the settings file " + file.name;
        else if (!state.empty() && state != own)
            error = "the package may not replace another module's file " + file.name;
        else
            continue;
        return false;
    }
    return true;
}

bool InstallPackage(const pf::SignedPackage& package, const std::string& folder,
                    std::string& error) {
    if (!CheckNames(package.manifest(), error))
        return false;
    const std::string staged = makeTempDir(folder, ".qvstage-");
    const std::string aside = staged.empty() ? std::string() : makeTempDir(folder, ".qvold-");
    bool ok = !aside.empty();
    if (!ok)
        error = "cannot make a staging folder in " + folder;
    ok = ok && stageFiles(package, staged, error);
    Swap swap(folder, staged, aside);
    for (const pf::PackageEntry& file : package.manifest().files) {
        if (!ok)
            break;
        ok = swap.put(file.name, error);
    }
    if (!ok)
        swap.undo();
    std::error_code ec;
    if (!staged.empty())
        fs::remove_all(staged, ec);
    if (!aside.empty())
        fs::remove_all(aside, ec);
    return ok;
}

} // namespace qvpkg
