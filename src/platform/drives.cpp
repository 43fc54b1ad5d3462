#include "platform/drives.h"

#include <QStorageInfo>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace pf {
namespace {

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

bool isFixed(const QStorageInfo& volume) {
    const std::string root = volume.rootPath().toStdString();
    const std::string type = volume.fileSystemType().toStdString();
    if (!volume.isValid() || !volume.device().startsWith("/dev/"))
        return false;
    if (type == "squashfs" || type == "iso9660" || type == "udf")
        return false;
    return root.rfind("/media/", 0) != 0 && root.rfind("/run/media/", 0) != 0;
}

std::vector<std::string> fromEnvironment(const char* value) {
    std::vector<std::string> roots;
    std::string text(value);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(':', start), text.size());
        if (end > start)
            roots.push_back(withSlash(text.substr(start, end - start)));
        start = end + 1;
    }
    return roots;
}

} // namespace

std::vector<std::string> fixedDrives() {
    if (const char* configured = std::getenv("QUORVA_DRIVES"); configured && *configured)
        return fromEnvironment(configured);
    std::vector<std::string> roots{"/"};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!isFixed(volume))
            continue;
        const std::string root = withSlash(volume.rootPath().toStdString());
        if (std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(root);
    }
    return roots;
}

bool sameFileSystem(const std::string& root, const std::string& path) {
    struct stat a, b;
    return ::lstat(root.c_str(), &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev;
}

} // namespace pf
