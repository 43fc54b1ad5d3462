/*
 * Reads one named entry of a help archive through CDataFile, and installs that reader in
 * HtmlWindow so page windows fetch their help topics from archives.
 */
#include "html/help/helparchivereader.h"

#include "html/window/htmlwindow.h"
#include "platform/paths.h"
#include "storage/datafile.h"

#include <cstdint>

namespace qv {

bool ReadHelpArchiveEntry(const std::string& archive, const std::string& entry,
                          std::string& bytes) {
    if (archive.empty() || entry.empty())
        return false;
    // A path starting with '/' is used as is; any other is appended to the program directory
    // before pf::findFile resolves it.
    const std::string path =
        pf::findFile(archive.front() == '/' ? archive : pf::progDir() + archive);
    CDataFile file;
    if (file.Open(path, CDataFile::readShared) != 1)
        return false;
    const std::uint32_t length = file.GetLength(entry);
    std::string text(length, '\0');
    // An entry of length zero counts as missing, so `bytes` is replaced only when content was
    // read.
    const bool found = length > 0 && file.Get(entry, text.data()) == 1;
    if (found)
        bytes = std::move(text);
    return found;
}

void InstallHelpArchiveReader() {
    HtmlWindow::setArchiveReader(ReadHelpArchiveEntry);
}

} // namespace qv
