/*
 * Runs the qvdat tool as a child process through runTool and checks its exit status, its output
 * and the files it writes against byte layouts built with layout(). The first test packs named
 * files and a folder, then reads them back with list, get and check. The second gives it damaged,
 * missing or wrong inputs and requires exit status 1 with exactly one line on standard error. An
 * unknown command must exit with 2 instead.
 */
#include "layout.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

using qvtest::layout;
using qvtest::readFile;
using qvtest::writeFile;

namespace {

using qvtest::ToolRun;

ToolRun qvdat(const std::vector<std::string>& args) {
    return qvtest::runTool("qvdat", args);
}

// The test root is used as a plain prefix with no separator added, as the other tests here use it.
std::string at(const std::string& name) {
    return qvtest::env().root + name;
}

} // namespace

TEST(Qvdat, PacksListsGetsAndChecks) {
    writeFile(at("one.txt"), "first body");
    writeFile(at("two.bin"), std::string("\0\x01\x02", 3));
    // Entry names taken as Name=path are stored upper-cased ("Zeta" becomes ZETA). They keep
    // argument order rather than being sorted, so ZETA comes before ALPHA in the layout.
    ToolRun r = qvdat({"pack", at("out.dat"), "--comment", "built", "Zeta=" + at("one.txt"),
                       "alpha=" + at("two.bin")});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(
        layout(20, "built", {{"ZETA", "first body"}, {"ALPHA", std::string("\0\x01\x02", 3)}}),
        readFile(at("out.dat")));

    r = qvdat({"list", at("out.dat")});
    EXPECT_EQ(0, r.status);
    // Each line is the name, a tab and the body size: 10 for "first body" and 3 for the three
    // bytes that include a NUL.
    EXPECT_EQ("ZETA\t10\nALPHA\t3\n", r.out);
    // Lookup ignores case ("zEtA" finds ZETA), and the raw body goes to standard output with no
    // trailing newline.
    r = qvdat({"get", at("out.dat"), "zEtA"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("first body", r.out);
    r = qvdat({"check", at("out.dat")});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("ok\n", r.out);

    // Version 10, and a folder packed one entry per file in name order.
    std::filesystem::create_directories(at("dir"));
    writeFile(at("dir/b.ivs"), "B");
    writeFile(at("dir/A.htm"), "AA");
    writeFile(at("dir/c"), "");
    // The folder's files arrive as b, A, c but are expected as A.HTM, B.IVS, C: upper-cased and in
    // name order. The empty file still becomes an entry.
    r = qvdat({"pack", at("v10.dat"), "--version", "10", at("dir")});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(layout(10, "", {{"A.HTM", "AA"}, {"B.IVS", "B"}, {"C", ""}}),
              readFile(at("v10.dat")));
    EXPECT_EQ(0, qvdat({"check", at("v10.dat")}).status);
}

TEST(Qvdat, ReportsMissingAndBadFilesOnOneLine) {
    const std::string good = layout(20, "", {{"A", "12345"}, {"B", "678"}});
    std::string badSum = good;
    // Toggling the lowest bit of the last byte must be reported as a checksum failure.
    badSum.back() ^= 1;
    std::string gap = good;
    // 108 + 2 + 1 + 5 + 8 = 124 is where this layout keeps entry B's offset. Zeroing it points B's
    // body at byte 0, which check reports as "body at 0".
    gap.replace(108 + 2 + 1 + 5 + 8, 4, qvtest::le32(0)); // entry B's offset
    writeFile(at("good.dat"), good);
    writeFile(at("badsum.dat"), badSum);
    // Dropping the last two bytes must be reported as "checksum missing", not as a plain mismatch.
    writeFile(at("cut.dat"), good.substr(0, good.size() - 2));
    writeFile(at("gap.dat"), gap);
    writeFile(at("text.dat"), "not a data file at all");
    // A compiled script entry whose first record claims more bytes than the entry holds.
    writeFile(at("script.dat"), layout(20, "", {{"IV_X", std::string("\x40\x01", 2) + "Q1"}}));

    struct Expect {
        std::vector<std::string> args;
        std::string message; // what the single line of standard error must contain
    };
    const std::vector<Expect> cases = {
        {{"check", at("badsum.dat")}, "checksum"},
        {{"check", at("cut.dat")}, "checksum missing"},
        {{"check", at("gap.dat")}, "entry B: body at 0"},
        {{"check", at("text.dat")}, "too short"},
        {{"check", at("none.dat")}, "cannot open"},
        {{"list", at("none.dat")}, "cannot open"},
        {{"list", at("text.dat")}, "not a data file"},
        {{"get", at("good.dat"), "C"}, "no entry named C"},
        {{"questions", at("script.dat"), "IV_X"}, "entry IV_X is damaged"},
        {{"pack", at("new.dat"), "A=" + at("none.txt")}, "cannot read"},
        {{"pack", at("new.dat"), "=" + at("good.dat")}, "not a valid entry name"},
        {{"pack", at("new.dat"), "a=" + at("good.dat"), "A=" + at("good.dat")}, "duplicate"},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ToolRun r = qvdat(c.args);
        EXPECT_EQ(1, r.status);
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        // Exactly one newline: each error is a single line, however deep in the file it was found.
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
    // None of the failed pack runs may leave the output file behind.
    EXPECT_FALSE(std::filesystem::exists(at("new.dat")));
    EXPECT_EQ(2, qvdat({"frobnicate"}).status);
}
