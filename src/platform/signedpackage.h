#pragma once

#include "platform/pfexport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

// One file a package carries, as its signed manifest describes it.
struct PackageEntry {
    std::string name;
    std::uint64_t size = 0;
    std::string sha256; // lower-case hex
    bool executable = false;
    std::uint64_t offset = 0; // where its bytes start in the package file
};

// What a package is signed for: the module it belongs to ("FED" or a state code) and whether it
// may replace the program's own files or settings files.
struct PackageManifest {
    std::string scope;
    bool mayWriteProgram = false;
    bool mayWriteSettings = false;
    std::vector<PackageEntry> files;
};

// A state installer or update package, checked before anything in it is believed.
//
// Layout: [program][entries][manifest][signature][trailer]
//   program:   the installer itself (state installers) or nothing (updates)
//   entries:   per file: name length (u16 LE), name, size (u64 LE), the bytes
//   manifest:  text lines "QVMANIFEST 1", "scope <FED|ST>", optional "allow program" and
//              "allow settings", "bytes <n> <sha256>" over everything before the manifest,
//              then per file "file <sha256> <size> <x|-> <name>" in entry order
//   signature: 64-byte Ed25519 signature of the manifest by one of the trusted keys
//   trailer:   "QVPKG03\0", entries offset, manifest offset, manifest size (u64 LE each)
// The signature is checked first, then the bytes against the manifest's hash, then every
// entry against its manifest line, so an unsigned or altered file costs one hash of its bytes
// and memory the size of its manifest, however many entries it claims.
class PF_EXPORT SignedPackage final {
public:
    static constexpr std::size_t kMaxFiles = 4096;
    static constexpr std::size_t kMaxManifestBytes = 1 << 20;
    static constexpr std::uint64_t kMaxPackageBytes = 512ull << 20;
    static constexpr char kMagic[9] = "QVPKG03";
    static constexpr std::size_t kSignatureBytes = 64;
    static constexpr std::size_t kTrailerBytes = 32;

    // Reads and verifies `path`; false with a reason (error()) when it is not a whole package
    // signed by a trusted key.
    bool open(const std::string& path);
    const PackageManifest& manifest() const { return m_manifest; }
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }
    // The bytes of one of the package's files; false when the file cannot be read again.
    bool readFile(const PackageEntry& entry, std::string& bytes) const;

    // The manifest text for `manifest` (its files' names, sizes, hashes and flags), with the
    // length and hash of the bytes before it.
    static std::string manifestText(const PackageManifest& manifest, std::uint64_t headBytes,
                                    const std::string& headSha256);
    // Parses manifest text; false when any line is malformed.
    static bool parseManifest(const std::string& text, PackageManifest& manifest,
                              std::uint64_t& headBytes, std::string& headSha256);
    static std::string sha256Hex(const std::string& bytes);
    // True when `signature` over `message` verifies with one of the compiled-in keys.
    static bool trustedSignature(const std::string& message, const std::string& signature);

private:
    bool fail(const std::string& why);
    bool readTrailer(std::uint64_t fileSize, std::uint64_t& entries, std::uint64_t& manifestAt,
                     std::uint64_t& manifestSize);
    bool checkEntries(std::uint64_t entries, std::uint64_t end, const std::string& headSha);

    std::string m_path;
    std::string m_error;
    PackageManifest m_manifest;
};

} // namespace pf
