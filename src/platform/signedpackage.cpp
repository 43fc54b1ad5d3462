/*
 * Verifies a package file and later reads its files. open reads the 32-byte trailer at the file's
 * end to locate the manifest and checks the manifest's signature against the compiled-in keys
 * before parsing it. checkEntries then makes one pass over every byte before the manifest, feeding
 * the head digest and each entry's own digest and storing each file's offset. State lives in
 * m_path, m_error and m_manifest; fail clears the manifest, so readFile offsets mean something
 * only after open returns true. manifestText writes the same line format that parseManifest reads,
 * and hashing and signature checks both need netServices().
 */
#include "platform/signedpackage.h"

#include "platform/netservices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace pf {
namespace {

// The trusted Ed25519 public keys, made by the build (cmake/QuorvaSigning.cmake).
constexpr unsigned char kTrustedKeys[][32] = {
#include "trustedkeys.inc"
};

// Files are read in chunks of this size, so hashing uses a fixed buffer whatever the entry's size.
constexpr std::size_t kBlock = 64 * 1024;

// The integer is read little-endian: byte i is shifted left by 8*i, so the two bytes 0x34, 0x12
// give 0x1234. The uint8 cast stops a negative char from sign-extending.
std::uint64_t getInt(const char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(std::uint8_t(at[i])) << (8 * i);
    return value;
}

// Exactly 64 lower-case hex digits are accepted; an upper-case digest is rejected.
bool isHex64(const std::string& s) {
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

using Digest = std::unique_ptr<Sha256>;

// The result is null when network services are unavailable, and every caller checks for that.
Digest newDigest() {
    NetServices* services = netServices();
    return services ? services->newSha256() : nullptr;
}

// Reads `size` bytes into every digest given; false when the file ends first.
bool hashBytes(std::ifstream& in, std::uint64_t size, Sha256* a, Sha256* b = nullptr) {
    std::array<char, kBlock> block;
    while (size > 0) {
        // Example: size 100000 is read as 65536 bytes and then 34464.
        const std::size_t n = std::size_t(std::min<std::uint64_t>(size, block.size()));
        if (!in.read(block.data(), std::streamsize(n)))
            return false;
        a->add(block.data(), n);
        if (b)
            b->add(block.data(), n);
        size -= n;
    }
    return true;
}

bool readExact(std::ifstream& in, std::string& out, std::size_t size) {
    out.resize(size);
    // A zero size succeeds without touching the stream.
    return size == 0 || bool(in.read(out.data(), std::streamsize(size)));
}

bool parseFileLine(std::istringstream& line, PackageEntry& entry) {
    std::string flag;
    // The fields are hash, size and flag, then exactly one space. getline takes the rest of the
    // line, so "file <hash> 120 x my file.txt" names "my file.txt".
    if (!(line >> entry.sha256 >> entry.size >> flag) || !isHex64(entry.sha256) ||
        (flag != "x" && flag != "-") || line.get() != ' ')
        return false;
    entry.executable = flag == "x";
    std::getline(line, entry.name);
    return !entry.name.empty();
}

} // namespace

std::string SignedPackage::sha256Hex(const std::string& bytes) {
    Digest d = newDigest();
    if (!d)
        return {};
    d->add(bytes.data(), bytes.size());
    return d->hex();
}

std::string SignedPackage::manifestText(const PackageManifest& manifest, std::uint64_t headBytes,
                                        const std::string& headSha256) {
    // Lines are written in the order parseManifest accepts: header, scope, allow lines, bytes,
    // then one file line per entry.
    std::string text = "QVMANIFEST 1\nscope " + manifest.scope + "\n";
    if (manifest.mayWriteProgram)
        text += "allow program\n";
    if (manifest.mayWriteSettings)
        text += "allow settings\n";
    text += "bytes " + std::to_string(headBytes) + " " + headSha256 + "\n";
    for (const PackageEntry& f : manifest.files)
        text += "file " + f.sha256 + " " + std::to_string(f.size) + " " +
                (f.executable ? "x" : "-") + " " + f.name + "\n";
    return text;
}

bool SignedPackage::parseManifest(const std::string& text, PackageManifest& manifest,
                                  std::uint64_t& headBytes, std::string& headSha256) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "QVMANIFEST 1")
        return false;
    // The caller's earlier value is reset so that nothing from it remains.
    manifest = {};
    bool haveBytes = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        // A second non-empty scope, a second bytes line, a file line before bytes, more than
        // kMaxFiles files, a blank line or any unknown line falls to the final branch and fails.
        // The allow lines must match the whole line exactly.
        if (key == "scope" && manifest.scope.empty()) {
            words >> manifest.scope;
        } else if (line == "allow program") {
            manifest.mayWriteProgram = true;
        } else if (line == "allow settings") {
            manifest.mayWriteSettings = true;
        } else if (key == "bytes" && !haveBytes) {
            haveBytes = bool(words >> headBytes >> headSha256) && isHex64(headSha256);
            if (!haveBytes)
                return false;
        } else if (key == "file" && haveBytes && manifest.files.size() < kMaxFiles) {
            PackageEntry entry;
            if (!parseFileLine(words, entry))
                return false;
            manifest.files.push_back(std::move(entry));
        } else {
            return false;
        }
    }
    // A "scope" line with no word leaves scope empty, so the manifest is rejected here unless a
    // later scope line fills it.
    return haveBytes && !manifest.scope.empty();
}

bool SignedPackage::trustedSignature(const std::string& message, const std::string& signature) {
    NetServices* services = netServices();
    // The signature must be exactly 64 bytes. A match with any one of the trusted keys is enough.
    if (signature.size() != kSignatureBytes || !services)
        return false;
    for (const auto& key : kTrustedKeys) {
        if (services->verifyEd25519(key, message, signature))
            return true;
    }
    return false;
}

// Stores the reason and drops the manifest, returning false so that callers can write return
// fail(...).
bool SignedPackage::fail(const std::string& why) {
    m_error = why;
    m_manifest = {};
    return false;
}

bool SignedPackage::readTrailer(std::uint64_t fileSize, std::uint64_t& entries,
                                std::uint64_t& manifestAt, std::uint64_t& manifestSize) {
    std::ifstream in(m_path, std::ios::binary);
    char trailer[kTrailerBytes];
    // The file must hold at least a signature and a trailer (96 bytes). The 8-byte comparison
    // includes the magic's terminating NUL.
    if (fileSize < kTrailerBytes + kSignatureBytes ||
        !in.seekg(std::streamoff(fileSize - kTrailerBytes)) || !in.read(trailer, kTrailerBytes) ||
        std::memcmp(trailer, kMagic, 8) != 0)
        return fail("it is not a signed package");
    entries = getInt(trailer + 8, 8);
    manifestAt = getInt(trailer + 16, 8);
    manifestSize = getInt(trailer + 24, 8);
    // The manifest, signature and trailer must end exactly at the file's end. For example, with a
    // file size of 1000 and a manifest size of 200, the manifest offset must be 704. The entries
    // offset may not lie past it.
    if (manifestSize > kMaxManifestBytes || entries > manifestAt ||
        manifestAt + manifestSize + kSignatureBytes + kTrailerBytes != fileSize)
        return fail("its layout is damaged");
    return true;
}

bool SignedPackage::open(const std::string& path) {
    m_path = path;
    m_error.clear();
    m_manifest = {};
    // The stream is opened at the end, so tellg gives the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return fail("it cannot be read");
    if (!netServices())
        return fail("its signature cannot be checked: " + netServicesError());
    const std::uint64_t fileSize = std::uint64_t(in.tellg());
    if (fileSize > kMaxPackageBytes)
        return fail("it is larger than any package");
    std::uint64_t entries = 0, manifestAt = 0, manifestSize = 0;
    if (!readTrailer(fileSize, entries, manifestAt, manifestSize))
        return false;
    std::string text, signature;
    // The signature follows the manifest directly, so both are read in one sequential pass.
    if (!in.seekg(std::streamoff(manifestAt)) || !readExact(in, text, manifestSize) ||
        !readExact(in, signature, kSignatureBytes))
        return fail("its manifest cannot be read");
    // The signature is checked before any parsing, so unsigned text is never parsed.
    if (!trustedSignature(text, signature))
        return fail("it is not signed by Copper Grove Software");
    std::uint64_t headBytes = 0;
    std::string headSha;
    PackageManifest manifest;
    // The signed head length must equal the manifest offset, so the signed hash covers exactly the
    // bytes before the manifest.
    if (!parseManifest(text, manifest, headBytes, headSha) || headBytes != manifestAt)
        return fail("its manifest is damaged");
    m_manifest = std::move(manifest);
    // checkEntries leaves its reason in m_error. fail then keeps that reason and clears the
    // manifest.
    return checkEntries(entries, manifestAt, headSha) || fail(m_error);
}

// One pass over the bytes before the manifest: their hash must be the signed one, and the
// entries must be the manifest's files, in order, with their sizes and hashes.
bool SignedPackage::checkEntries(std::uint64_t entries, std::uint64_t end,
                                 const std::string& headSha) {
    std::ifstream in(m_path, std::ios::binary);
    Digest head = newDigest();
    // The bytes before the entries (the installer program, if any) go into the head digest first.
    if (!in || !head || !hashBytes(in, entries, head.get())) {
        m_error = "it cannot be read";
        return false;
    }
    std::uint64_t at = entries;
    for (PackageEntry& file : m_manifest.files) {
        char sizeBytes[8];
        std::string lengthBytes, name;
        // Each entry needs at least 10 header bytes: a 2-byte name length and an 8-byte size. The
        // name itself can be up to 65535 bytes.
        if (end - at < 10 || !readExact(in, lengthBytes, 2) ||
            !readExact(in, name, std::size_t(getInt(lengthBytes.data(), 2))) ||
            !in.read(sizeBytes, 8)) {
            m_error = "its files do not match its manifest";
            return false;
        }
        const std::uint64_t size = getInt(sizeBytes, 8);
        at += 2 + name.size() + 8;
        // The entry header is added to the head digest too, because the signed hash covers every
        // byte before the manifest.
        head->add(lengthBytes.data(), 2);
        head->add(name.data(), name.size());
        head->add(sizeBytes, 8);
        Digest own = newDigest();
        // Example: an entry header at 100 with the name "a.txt" ends at 115. A size of 20 then
        // puts the data at 115 and the next entry at 135. The size must fit before end, and the
        // bytes' own hash must match the manifest line.
        if (name != file.name || size != file.size || at > end || size > end - at || !own ||
            !hashBytes(in, size, head.get(), own.get()) || own->hex() != file.sha256) {
            m_error = "its files do not match its manifest";
            return false;
        }
        // The offset is saved so that readFile can seek straight to the file's bytes.
        file.offset = at;
        at += size;
    }
    // Trailing bytes, including entries beyond the manifest's file count, leave at short of end
    // and are rejected here.
    if (at != end) {
        m_error = "it holds bytes its manifest does not list";
        return false;
    }
    // The head hash can only be compared once every byte before the manifest has been read.
    if (head->hex() != headSha) {
        m_error = "its bytes are not the ones signed";
        return false;
    }
    return true;
}

bool SignedPackage::readFile(const PackageEntry& entry, std::string& bytes) const {
    std::ifstream in(m_path, std::ios::binary);
    // The bytes are hashed again, so a file changed on disk since open makes this return false.
    return in.seekg(std::streamoff(entry.offset)) && readExact(in, bytes, entry.size) &&
           sha256Hex(bytes) == entry.sha256;
}

} // namespace pf
