#pragma once

#include <string>

namespace qv::transmit {

// The packed e-file file: "QVEF", layout byte 1, the length of the document as a 32-bit
// big-endian number, the document compressed as one zlib stream, then the HMAC-SHA256 of all
// bytes before it under the key. The receiver recomputes the MAC before it unpacks anything.
bool Seal(const std::string& key, const std::string& document, std::string& sealed);

} // namespace qv::transmit
