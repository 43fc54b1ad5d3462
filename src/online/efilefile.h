#pragma once

#include <string>

class CTaxDoc;

namespace qv::efile {

class TransmitterLink;

// The key the transmitter seals every e-file file with; the filing service verifies with it.
inline constexpr const char* kPackKey = "q2v7f0k3m8";

// The folder of finished e-file files and the folder of files kept for later submission,
// below the program directory, with a trailing '/'.
std::string EfilesFolder();
std::string SendFolder();

// Saves the return, copies it to EFiles/temp1.fil without the history and page-stack entries,
// has the transmitter build it into EFiles/temp2.fil and pack that into the e-file file.
// The path of the e-file file, or "" on failure (the work files are gone either way).
std::string CreateEfileFile(CTaxDoc& doc, const TransmitterLink& transmitter);

} // namespace qv::efile
