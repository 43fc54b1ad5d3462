/*
 * Resolves the program's folders and settings file from environment overrides, XDG variables and
 * HOME, and wraps POSIX and Qt calls for file checks, folder creation, copying and read-only
 * handling. Private folders and files get modes 0700 and 0600 at creation, independent of the
 * umask. findFile recovers paths spelled in a different letter case by matching components, parent
 * before child, against directory listings.
 */
#include "platform/paths.h"

#include "platform/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {
namespace {

std::string withSlash(std::string path) {
    // Empty stays empty, so an unset variable is not turned into the root folder.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string homeDir() {
    std::string home = envValue("HOME");
    // An unset or empty HOME falls back to Qt's idea of the home folder.
    if (home.empty())
        home = fromQt(QDir::homePath());
    return withSlash(home);
}

std::string configRoot() {
    std::string base = envValue("XDG_CONFIG_HOME");
    if (base.empty())
        base = homeDir() + ".config";
    return withSlash(base) + "Copper Grove Software/";
}

bool statPath(const std::string& path, struct stat* st) {
    return !path.empty() && ::stat(path.c_str(), st) == 0;
}

std::string executableDir() {
    if (QCoreApplication::instance())
        return fromQt(QCoreApplication::applicationDirPath());
    // Before the application object exists Qt cannot say; ask the kernel.
    char buf[4096];
    // One byte is held back; readlink does not terminate the text, so the returned length n builds
    // the string.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    return folderOf(std::string(buf, std::size_t(n)));
}

} // namespace

std::string progDir() {
    const std::string env = envValue("QUORVA_PROGDIR");
    if (!env.empty())
        return withSlash(env);
    return withSlash(executableDir());
}

std::string writableProgDir() {
    const std::string dir = progDir();
    if (::access(dir.c_str(), W_OK) == 0)
        return dir;
    std::string data = envValue("XDG_DATA_HOME");
    if (data.empty())
        data = homeDir() + ".local/share";
    const std::string fallback = withSlash(data) + "Quorva 2002/";
    makePath(fallback);
    return fallback;
}

std::string winDir() {
    std::string dir = envValue("QUORVA_WINDIR");
    dir = dir.empty() ? configRoot() + "Windows/" : withSlash(dir);
    makePath(dir);
    return dir;
}

std::string settingsPath() {
    const std::string env = envValue("QUORVA_SETTINGS");
    if (!env.empty())
        return env;
    return configRoot() + "Quorva 2002.ini";
}

std::string findFile(const std::string& path) {
    struct stat st;
    // An exact hit, or an empty path, returns at once without listing any folder.
    if (path.empty() || statPath(path, &st))
        return path;
    std::string folder = folderOf(path);
    const std::string name = fileName(path);
    // A path ending in '/' has no name to match and is returned as given.
    if (name.empty())
        return path;
    // The folder itself may differ in case too (a data path written in upper case).
    if (!folder.empty() && folder != "/") {
        // The folder without its trailing slash is resolved the same way first, so each parent is
        // corrected before its child is looked up; e.g. /data/REPORTS/a.txt first resolves
        // /data/REPORTS.
        std::string trimmed = folder.substr(0, folder.size() - 1);
        std::string found = findFile(trimmed);
        // An unchanged result means no match was found, so the caller's spelling of the folder is
        // kept.
        if (found != trimmed)
            folder = withSlash(found);
    }
    const QDir dir(folder.empty() ? QStringLiteral(".") : toQt(folder));
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& candidate : names) {
        const std::string bytes = fromQt(candidate);
        if (iequals(bytes, name))
            return folder + bytes;
    }
    return path;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return statPath(path, &st) && S_ISREG(st.st_mode);
}

bool dirExists(const std::string& path) {
    struct stat st;
    return statPath(path, &st) && S_ISDIR(st.st_mode);
}

bool makeDir(const std::string& path, bool* alreadyExisted) {
    if (alreadyExisted)
        *alreadyExisted = false;
    if (path.empty())
        return false;
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    const int err = errno;
    // EEXIST alone could mean a file of that name; only an existing folder counts as success.
    if (err == EEXIST && dirExists(path)) {
        if (alreadyExisted)
            *alreadyExisted = true;
        return true;
    }
    // errno is restored because dirExists may have changed it.
    errno = err;
    return false;
}

bool makePath(const std::string& path) {
    if (path.empty())
        return false;
    if (dirExists(path))
        return true;
    return QDir().mkpath(toQt(path));
}

bool makePrivateDir(const std::string& path, bool* alreadyExisted) {
    if (alreadyExisted)
        *alreadyExisted = false;
    if (path.empty())
        return false;
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    const int err = errno;
    if (err == EEXIST && dirExists(path)) {
        if (alreadyExisted)
            *alreadyExisted = true;
        // Made by an older version under a lax umask; a folder of someone else's stays as is.
        ::chmod(path.c_str(), 0700);
        return true;
    }
    errno = err;
    return false;
}

std::FILE* createPrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    // When fdopen fails, the descriptor is still open and must be closed here.
    if (!f)
        ::close(fd);
    return f;
}

bool copyPrivateFile(const std::string& from, const std::string& to) {
    // Copying onto itself would truncate the source before reading it, so it is refused, as is a
    // read-only target.
    if (from == to || isReadOnly(to))
        return false;
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    ::unlink(to.c_str()); // a new file, so that an old one's wider mode does not carry over
    std::FILE* out = createPrivateFile(to);
    bool ok = out != nullptr;
    char block[64 * 1024];
    while (ok) {
        const std::size_t n = std::fread(block, 1, sizeof block, in);
        // A zero-byte read is either end of file or an error; ferror tells them apart.
        if (n == 0) {
            ok = !std::ferror(in);
            break;
        }
        ok = std::fwrite(block, 1, n, out) == n;
    }
    std::fclose(in);
    // fclose is checked because buffered writes may only fail when flushed.
    ok = out && std::fclose(out) == 0 && ok;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

bool isReadOnly(const std::string& path) {
    struct stat st;
    // Only the owner's write bit is tested; a missing path counts as not read-only.
    return statPath(path, &st) && !(st.st_mode & S_IWUSR);
}

bool setReadOnly(const std::string& path, bool readOnly) {
    struct stat st;
    if (!statPath(path, &st))
        return false;
    // Only permission, setuid, setgid and sticky bits are kept; the file type bits are dropped
    // before chmod.
    mode_t mode = st.st_mode & 07777;
    // Read-only takes every write bit away; writable gives the owner's back only.
    mode = readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(path.c_str(), mode) == 0;
}

bool removeFile(const std::string& path) {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool copyFile(const std::string& from, const std::string& to) {
    if (from == to)
        return fileExists(from);
    // A read-only target is refused, as the system the program was designed for does.
    if (isReadOnly(to))
        return false;
    const QString dest = toQt(to);
    // QFile::copy refuses to overwrite; replacing the target is what callers expect.
    if (QFile::exists(dest) && !QFile::remove(dest))
        return false;
    return QFile::copy(toQt(from), dest);
}

std::string fileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // E.g. "a/b.txt" gives "a/", and a bare name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace pf
