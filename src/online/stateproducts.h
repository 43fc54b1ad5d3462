#pragma once

#include <string>
#include <vector>

namespace qv {

// The states sold as separate modules, the file names of their installers and the region
// codes the downloader and the updater take.

// The 43 two-letter codes with an installer, in the order the Install State Module dialog
// lists them.
const std::vector<std::string>& InstallerStates();
// "qv02" + the code in lower case + ".exe".
std::string InstallerFileName(const std::string& code);
// Whether a file name (any letter case, no folder) is one of the 43 installers.
bool IsStateInstallerName(const std::string& fileName);
// "0001" … "0004" for a two-letter code (any case); "0004" for every other value.
std::string RegionCode(const std::string& code);
// The command line of the downloader and the updater: "1040,CONS," + region + "," + tail.
std::string OutsideProgramParameters(const std::string& regionOf, const std::string& tail);

} // namespace qv
