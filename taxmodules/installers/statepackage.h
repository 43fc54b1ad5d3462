#pragma once

#include "platform/signedpackage.h"

#include <string>
#include <vector>

// Writing and installing the packages of the state installers and the program updates. The
// format and its check live in pf::SignedPackage; a state installer (qv02<st>.exe) is the
// installer program itself with a package appended, an update package has nothing before
// its entries.
namespace qvpkg {

struct PackageFile {
    std::string name;
    std::string bytes;
    bool executable = false;
};

// What a package is signed for (see pf::PackageManifest).
struct PackageScope {
    std::string module; // "FED" or a state code
    bool program = false;
    bool settings = false;
};

// Writes `prefix` followed by the files as a package signed with the Ed25519 key of the PEM
// file `keyPath`.
bool WritePackage(const std::string& path, const std::string& prefix,
                  const std::vector<PackageFile>& files, const PackageScope& scope,
                  const std::string& keyPath, std::string& error);
// False with a reason when the manifest names a file its package may not write: not a plain
// name, the program's own files or settings files without the manifest allowing them, or the
// modules of another state.
bool CheckNames(const pf::PackageManifest& manifest, std::string& error);
// Puts a verified package's files into `folder`, all or none: every file is first written
// into a staging folder there, then the old files are moved aside and the new ones moved in;
// a failure on the way moves the old ones back. Programs and libraries get mode 0755, data
// files 0644.
bool InstallPackage(const pf::SignedPackage& package, const std::string& folder,
                    std::string& error);

} // namespace qvpkg
