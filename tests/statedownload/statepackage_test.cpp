// The signed package format of the installers and updates, on bytes: what the build key signs
// reads back and installs whole; an unsigned, wrongly signed, altered or oversized package is
// refused before anything is written; the manifest bounds the names a package may write; and
// an install that fails half-way leaves the old files.
#include "testenv.h"

#include "statepackage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using qvpkg::PackageFile;
using qvpkg::PackageScope;

// Signing key that the test build supplies. writePackage uses it unless a case passes another key.
const std::string kBuildKey = QV_TEST_SIGNING_KEY;

// Every call writes to the same path under the test root, so each package replaces the previous
// one. Callers that need two packages at once must read the first one's bytes before writing the
// second. A failed WritePackage fails the test and reports its error, but the path is still
// returned.
std::string writePackage(const std::vector<PackageFile>& files, const PackageScope& scope,
                         const std::string& prefix = "", const std::string& key = kBuildKey) {
    const std::string path = qvtest::env().root + "pkg";
    std::string error;
    EXPECT_TRUE(qvpkg::WritePackage(path, prefix, files, scope, key, error)) << error;
    return path;
}

// A key the program does not trust, made the way the build makes its own.
std::string strangerKey() {
    // std::system runs the openssl command-line tool, so openssl must be on the PATH. A nonzero
    // exit fails the test, but the path is still returned.
    const std::string path = qvtest::env().root + "stranger.pem";
    const std::string command = "openssl genpkey -algorithm ed25519 -out '" + path + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
    return path;
}

// Masking with 07777 keeps only the permission and special bits and drops the file-type bits, so
// the result compares directly with 0644 or 0755. If stat fails, the zeroed struct gives 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(StatePackageTest, SignedPackageReadsBackAndInstallsWithItsModes) {
    // The first body is built with an explicit length of 3 so the embedded NUL is kept. The true
    // on NHCALC.so is what the mode check below expects to become 0755.
    const std::vector<PackageFile> files{{"NH.DAT", std::string("a\0b", 3)},
                                         {"NHCALC.so", "library", true},
                                         {"NH INSTRUCTIONS.DAT", ""}};
    // "PROGRAM" is written as prefix bytes ahead of the package contents, and the scope is the
    // module NH.
    const std::string path = writePackage(files, {"NH"}, "PROGRAM");
    pf::SignedPackage package;
    ASSERT_TRUE(package.open(path)) << package.error();
    const pf::PackageManifest& manifest = package.manifest();
    EXPECT_EQ("NH", manifest.scope);
    ASSERT_EQ(3u, manifest.files.size());
    EXPECT_EQ("NH INSTRUCTIONS.DAT", manifest.files[2].name);
    // The manifest's hash is taken over all three bytes, NUL included. "library" gives the size 7.
    EXPECT_EQ(pf::SignedPackage::sha256Hex(std::string("a\0b", 3)), manifest.files[0].sha256);
    EXPECT_EQ(7u, manifest.files[1].size);

    const std::string folder = qvtest::env().root + "into";
    fs::create_directories(folder);
    // An older NH.DAT is already in place, so the install must replace it rather than create it.
    qvtest::writeFile(folder + "/NH.DAT", "old");
    // Setting umask to 022 makes the created modes predictable: 0644 for plain files and 0755 for
    // the executable one. The old mask is restored right after.
    const mode_t mask = ::umask(022);
    std::string error;
    EXPECT_TRUE(qvpkg::InstallPackage(package, folder, error)) << error;
    ::umask(mask);
    EXPECT_EQ(files[0].bytes, qvtest::readFile(folder + "/NH.DAT"));
    EXPECT_EQ("library", qvtest::readFile(folder + "/NHCALC.so"));
    EXPECT_EQ(0644u, modeOf(folder + "/NH.DAT"));
    EXPECT_EQ(0755u, modeOf(folder + "/NHCALC.so"));
    // Nothing but the package's files is left behind: no staging or set-aside folders.
    EXPECT_EQ(3, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(StatePackageTest, UnsignedAlteredAndStrangelySignedPackagesAreRefused) {
    const std::vector<PackageFile> files{{"FED.DAT", "federal data"}};
    // These bytes are read out at once because the next writePackage overwrites the same path. The
    // "PROG" prefix means byte 1 lies in the program part.
    const std::string good = qvtest::readFile(writePackage(files, {"FED"}, "PROG"));
    const std::string stranger = qvtest::readFile(writePackage(files, {"FED"}, "", strangerKey()));
    // The byte just before the manifest text belongs to the last file's body, and manifestAt + 20
    // lies inside the manifest. In the layout built by hand below, 32 bytes follow the signature
    // (the 8-byte magic and three 8-byte numbers). So size - 40 lands 8 bytes before the end of
    // the signature.
    const std::size_t manifestAt = good.find("QVMANIFEST");
    // Each altered package differs from the validly signed one in exactly one bit, its lowest bit
    // at the given offset.
    const auto flipped = [&good](std::size_t at) {
        std::string bytes = good;
        bytes[at] = char(bytes[at] ^ 1);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"no package at all", "just some program", "it is not a signed package"},
        {"the old unsigned format",
         "PROG" + std::string("\x07\0FED.DAT\x01\0\0\0\0\0\0\0x", 18) +
             std::string("QVPKG02\0\x04\0\0\0\0\0\0\0", 16),
         "it is not a signed package"},
        {"signed by a key the program does not know", stranger,
         "it is not signed by Copper Grove Software"},
        {"a byte of the program changed", flipped(1), "its bytes are not the ones signed"},
        {"a byte of a file changed", flipped(manifestAt - 1),
         "its files do not match its manifest"},
        {"the manifest changed", flipped(manifestAt + 20),
         "it is not signed by Copper Grove Software"},
        {"the signature changed", flipped(good.size() - 40),
         "it is not signed by Copper Grove Software"},
        {"bytes appended", good + "x", "it is not a signed package"},
        {"cut short", good.substr(0, good.size() - 1), "it is not a signed package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = qvtest::env().root + "bad";
        qvtest::writeFile(path, c.bytes);
        pf::SignedPackage package;
        // Every case reuses the same file path. A refusal must also leave the manifest empty, so
        // nothing from a rejected package can be used.
        EXPECT_FALSE(package.open(path));
        EXPECT_EQ(c.reason, package.error());
        EXPECT_TRUE(package.manifest().files.empty());
    }
}

// Millions of entries cost one pass over the bytes and nothing per entry: the signed manifest
// says what there is, and a manifest may list only so many files.
TEST(StatePackageTest, PackagesOfCountlessEntriesAreRefused) {
    // 2,000,000 identical 11-byte records (2 + 1 + 8) give 22,000,000 bytes before the manifest.
    std::string bytes;
    for (int i = 0; i < 2000000; ++i)
        bytes += std::string("\x01\0", 2) + "A" + std::string(8, '\0');
    const std::uint64_t manifestAt = bytes.size();
    // The manifest is made consistent with those bytes: it declares their exact count and their
    // SHA-256.
    std::string manifest = "QVMANIFEST 1\nscope FED\nbytes " + std::to_string(manifestAt) + " " +
                           pf::SignedPackage::sha256Hex(bytes) + "\n";
    // After the manifest come 64 zero bytes in the signature's place and the magic. Then come
    // three 64-bit numbers: 0, manifestAt and the manifest's length, each written lowest byte
    // first by the loop below.
    bytes += manifest + std::string(64, '\0') + std::string(pf::SignedPackage::kMagic, 8);
    for (const std::uint64_t value : {std::uint64_t(0), manifestAt, std::uint64_t(manifest.size())})
        for (int i = 0; i < 8; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    const std::string path = qvtest::env().root + "many";
    qvtest::writeFile(path, bytes);
    pf::SignedPackage package;
    EXPECT_FALSE(package.open(path));
    EXPECT_EQ("it is not signed by Copper Grove Software", package.error());

    std::vector<PackageFile> tooMany;
    // The condition i <= kMaxFiles adds kMaxFiles + 1 files, one over the limit. The package is
    // validly signed, yet its manifest is still refused as damaged.
    for (std::size_t i = 0; i <= pf::SignedPackage::kMaxFiles; ++i)
        tooMany.push_back({"F" + std::to_string(i), ""});
    EXPECT_FALSE(package.open(writePackage(tooMany, {"FED"})));
    EXPECT_EQ("its manifest is damaged", package.error());
}

TEST(StatePackageTest, ManifestBoundsTheNamesAPackageMayWrite) {
    struct Case {
        PackageScope scope;
        const char* name;
        bool allowed;
    };
    const Case cases[] = {
        {{"NH"}, "NHCALC.so", true},
        {{"NH"}, "nh instructions.dat", true},
        {{"FED"}, "FEDCALC.so", true},
        {{"FED"}, "TAX GUIDE.DAT", true},
        {{"NH"}, "ILCALC.so", false},
        {{"FED"}, "NH.DAT", false},
        {{"NH"}, "../NH.DAT", false},
        {{"NH"}, "sub/NH.DAT", false},
        {{"NH"}, ".qvstage-x", false},
        {{"FED"}, "quorva02", false},
        {{"FED", true}, "quorva02", true},
        {{"FED"}, "2002Upd", false},
        {{"FED"}, "libqvplatform.so", false},
        {{"FED"}, "Transmit.ini", false},
        {{"FED", false, true}, "Transmit.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scope.module) + " " + c.name);
        // The manifest is built directly, with no package or signature. The scope's module,
        // program and settings fields fill it in that order. Only the name matters to CheckNames,
        // so the file entry's other fields are left empty.
        pf::PackageManifest manifest{c.scope.module, c.scope.program, c.scope.settings, {}};
        manifest.files.push_back({c.name, 0, {}, false, 0});
        std::string error;
        EXPECT_EQ(c.allowed, qvpkg::CheckNames(manifest, error)) << error;
    }
    // An install refuses such a package before it writes anything.
    pf::SignedPackage package;
    // The package is validly signed but lists a program file while its scope lacks the program
    // flag. FED.DAT comes first in it, yet the empty folder shows that nothing was written.
    ASSERT_TRUE(package.open(writePackage({{"FED.DAT", "new"}, {"quorva02", "evil"}}, {"FED"})));
    const std::string folder = qvtest::env().root + "target";
    fs::create_directories(folder);
    std::string error;
    EXPECT_FALSE(qvpkg::InstallPackage(package, folder, error));
    EXPECT_EQ("the package may not replace the program file quorva02", error);
    EXPECT_TRUE(fs::is_empty(folder));
}

// A file that cannot be put in place (here a folder of its name) undoes the files already
// swapped: the old ones are back, the new one that had no predecessor is gone.
TEST(StatePackageTest, InstallFailingHalfWayLeavesTheOldFiles) {
    pf::SignedPackage package;
    ASSERT_TRUE(package.open(writePackage(
        {{"FED.DAT", "new fed"}, {"FEDNEW.DAT", "new"}, {"FEDPRINT.DAT", "new print"}}, {"FED"})));
    const std::string folder = qvtest::env().root + "target";
    // A folder already named FEDPRINT.DAT makes the last file impossible to put in place.
    fs::create_directories(folder + "/FEDPRINT.DAT");
    qvtest::writeFile(folder + "/FED.DAT", "old fed");
    std::string error;
    EXPECT_FALSE(qvpkg::InstallPackage(package, folder, error));
    EXPECT_NE(std::string::npos, error.find("FEDPRINT.DAT")) << error;
    EXPECT_EQ("old fed", qvtest::readFile(folder + "/FED.DAT"));
    EXPECT_FALSE(fs::exists(folder + "/FEDNEW.DAT"));
    // Two entries remain: the restored FED.DAT and the FEDPRINT.DAT folder, with no staging or
    // set-aside folders left behind.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace
