#pragma once

#include "platform/pfexport.h"

#include <string>
#include <vector>

namespace pf {

// The stand-in for the system's fixed drives: the mount points of local disk file systems,
// each with a trailing '/'. Removable media (under /media and /run/media) and read-only images
// (squashfs, iso9660, udf) are left out; "/" is always there, also where the root is no block
// device (containers). QUORVA_DRIVES, a list separated by ':', replaces the list.
// Mount points nest, unlike drive letters: a walk of one drive stays on its own file system
// (sameFileSystem) so that every folder is seen once.
PF_EXPORT std::vector<std::string> fixedDrives();
// Whether `path` lies on the file system of `root` (false when either cannot be read).
PF_EXPORT bool sameFileSystem(const std::string& root, const std::string& path);

} // namespace pf
