// The package format of the installers and updates, on bytes: what is written reads back, and
// a damaged package is refused before anything is installed.
#include "testenv.h"

#include "statepackage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qvpkg::PackageFile;

TEST(StatePackageTest, WrittenPackageReadsBackAndInstallsWhole) {
    const std::string path = qvtest::env().root + "pkg";
    const std::vector<PackageFile> files{{"A.DAT", std::string("a\0b", 3)}, {"EMPTY", ""}};
    std::string error;
    ASSERT_TRUE(qvpkg::WritePackage(path, "PROGRAM", files, error)) << error;
    const std::string bytes = qvtest::readFile(path);
    // The program first, then the entries, then the trailer naming where they start.
    EXPECT_EQ(std::string("PROGRAM"
                          "\x05\x00"
                          "A.DAT"
                          "\x03\0\0\0\0\0\0\0"
                          "a\0b"
                          "\x05\x00"
                          "EMPTY"
                          "\0\0\0\0\0\0\0\0"
                          "QVPKG02\0"
                          "\x07\0\0\0\0\0\0\0",
                          7 + 2 + 5 + 8 + 3 + 2 + 5 + 8 + 16),
              bytes);
    std::vector<PackageFile> read;
    ASSERT_TRUE(qvpkg::ReadPackage(path, read, error)) << error;
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(files[0].bytes, read[0].bytes);
    EXPECT_EQ("EMPTY", read[1].name);

    const std::string folder = qvtest::env().root + "into";
    std::filesystem::create_directories(folder);
    qvtest::writeFile(folder + "/A.DAT", "old");
    ASSERT_TRUE(qvpkg::InstallFiles(read, folder, error)) << error;
    EXPECT_EQ(files[0].bytes, qvtest::readFile(folder + "/A.DAT"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/A.DAT.part"));
}

TEST(StatePackageTest, DamagedPackagesAreRefused) {
    const std::string trailer = std::string("QVPKG02\0", 8);
    const std::string zero8(8, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"no trailer", "just some program"},
        {"offset past the end", trailer + std::string("\x40\0\0\0\0\0\0\0", 8)},
        {"file longer than the package",
         std::string("\x01\0", 2) + "A" + std::string("\xff\0\0\0\0\0\0\0", 8) + trailer + zero8},
        {"name with a folder", std::string("\x04\0", 2) + "../A" + zero8 + trailer + zero8},
        {"entry cut short", std::string("\x01\0", 2) + trailer + zero8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = qvtest::env().root + "bad";
        qvtest::writeFile(path, c.bytes);
        std::vector<PackageFile> files;
        std::string error;
        EXPECT_FALSE(qvpkg::ReadPackage(path, files, error));
        EXPECT_NE("", error);
    }
}

} // namespace
