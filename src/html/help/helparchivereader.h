#pragma once

#include <string>

namespace qv {

// Reads entry `entry` of the help archive `archive` (a container file; a relative path is
// taken from the program directory, and the file name may differ in letter case). False
// when the archive cannot be opened or has no such entry; `bytes` is then left alone.
bool ReadHelpArchiveEntry(const std::string& archive, const std::string& entry, std::string& bytes);

// Makes page windows read their help topics from the archives through ReadHelpArchiveEntry.
void InstallHelpArchiveReader();

} // namespace qv
