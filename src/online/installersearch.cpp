#include "online/installersearch.h"

#include "online/stateproducts.h"
#include "platform/drives.h"
#include "platform/misc.h"
#include "platform/text.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace qv {
namespace {

struct Listing {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// A folder's entries in name order; links are not followed, so the walk cannot loop.
Listing listFolder(const std::string& folder) {
    Listing listing;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return listing;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::lstat((folder + name).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            listing.folders.push_back(name);
        else if (S_ISREG(st.st_mode))
            listing.files.push_back(name);
    }
    ::closedir(dir);
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.folders.begin(), listing.folders.end());
    return listing;
}

bool matchesPattern(const std::string& name) {
    const std::string lower = pf::lower(name);
    return lower.size() >= 8 && lower.compare(0, 4, "qv02") == 0 &&
           lower.compare(lower.size() - 4, 4, ".exe") == 0;
}

} // namespace

bool InstallerSearch::Run(const std::vector<std::string>& drives) {
    m_searching = true;
    m_stopped = false;
    bool whole = true;
    for (const std::string& drive : drives) {
        if (!searchFolder(drive, drive)) {
            whole = false;
            break;
        }
    }
    m_searching = false;
    return whole;
}

bool InstallerSearch::keepGoing() {
    return pf::pumpMessages() && !m_stopped;
}

bool InstallerSearch::searchFolder(const std::string& drive, const std::string& folder) {
    if (onFolder)
        onFolder(folder);
    const Listing listing = listFolder(folder);
    for (const std::string& name : listing.files) {
        if (!keepGoing())
            return false;
        if (matchesPattern(name) && IsStateInstallerName(name) && onFound)
            onFound(folder + name);
    }
    for (const std::string& name : listing.folders) {
        const std::string sub = folder + name + "/";
        // Another file system mounted here is a drive of its own.
        if (!pf::sameFileSystem(drive, sub))
            continue;
        if (!keepGoing() || !searchFolder(drive, sub))
            return false;
    }
    return true;
}

} // namespace qv
