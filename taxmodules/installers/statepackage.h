#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The package format of the state installers and the program updates.
//
// A package is a payload of files followed by a 16-byte trailer:
//   payload:  for each file: name length (u16, little-endian), name (bytes, a plain file name:
//             no '/', not "." or ".."), size (u64, little-endian), the file's bytes
//   trailer:  "QVPKG02\0", then the payload's offset from the start of the file (u64, LE)
// A state installer (qv02<st>.exe) is the installer program itself with a payload appended,
// so that the one file can be downloaded, found and run; an update package has the payload
// at offset 0. A reader trusts nothing: names, sizes and the offset are checked against the
// file before a byte is written.
namespace qvpkg {

struct PackageFile {
    std::string name;
    std::string bytes;
};

// Writes `prefix` (the installer program, or nothing) followed by the files as a package.
bool WritePackage(const std::string& path, const std::string& prefix,
                  const std::vector<PackageFile>& files, std::string& error);
// Reads the files of a package; false with a reason when it is not a whole, sound package.
bool ReadPackage(const std::string& path, std::vector<PackageFile>& files, std::string& error);
// Puts the files into `folder`, each written beside its place and renamed over it, so that a
// program or library in use is replaced whole, never half-written.
bool InstallFiles(const std::vector<PackageFile>& files, const std::string& folder,
                  std::string& error);

} // namespace qvpkg
