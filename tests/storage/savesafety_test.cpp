#include "storage/memdatafile.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 60;
constexpr std::size_t kEntrySize = 1024 * 1024; // a 60 MiB return

void fill(CMemDataFile& f, int generation) {
    std::string body(kEntrySize, char('a' + generation % 26));
    for (int i = 0; i < kEntries; ++i) {
        body[0] = char(i);
        f.Put("SECTION" + std::to_string(i), body.data(), std::uint32_t(body.size()));
    }
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The child dies by SIGKILL the moment its writes pass `limit` bytes: the file-size limit
// raises SIGXFSZ inside the write, and its handler kills the process on the spot.
void killAtByte(std::uint64_t limit) {
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_FSIZE, &cap);
    std::signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
}

// Runs `body` in a child process and answers how it ended (the raw wait status).
template <class Body>
int inChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace

// Saves of a 60 MiB return killed with SIGKILL at points spread over the write each leave a
// temporary file as large as what they wrote; the next save removes them all, and the folder
// holds the return alone, whole.
TEST(SaveSafety, KilledSavesLeaveNothingBehindAfterTheNextSave) {
    const std::string folder = qvtest::env().root + "killed/";
    fs::create_directory(folder);
    const std::string file = folder + "Smith.ta2";
    {
        CMemDataFile first;
        fill(first, 0);
        ASSERT_EQ(1, first.Save(file));
    }
    constexpr int kKills = 6;
    for (int k = 1; k <= kKills; ++k) {
        const int status = inChild([&] {
            CMemDataFile f;
            fill(f, k);
            killAtByte(std::uint64_t(k) * kEntries * kEntrySize / (kKills + 1));
            f.Save(file);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << k;
    }
    // Every kill left its temporary file, and the return as it was.
    EXPECT_EQ(std::size_t(kKills + 1), filesIn(folder).size());
    CDataFile before;
    ASSERT_EQ(1, before.Open(file));

    CMemDataFile next;
    fill(next, 9);
    ASSERT_EQ(1, next.Save(file));
    EXPECT_EQ(std::vector<std::string>{"Smith.ta2"}, filesIn(folder));
    const qvtest::ToolRun check = qvtest::runTool("qvdat", {"check", file});
    EXPECT_EQ(0, check.status) << check.out << check.err;
    CMemDataFile after;
    ASSERT_EQ(1, after.Open(file));
    EXPECT_EQ(kEntries, after.GetCount());
    EXPECT_EQ(kEntrySize, after.GetLength("SECTION59"));
}

// In a folder that takes no new file, a return the user may write is still saved: it is
// rewritten where it stands, longer or shorter than before, and reads back whole.
TEST(SaveSafety, AReturnInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
    const std::string folder = qvtest::env().root + "locked/";
    fs::create_directory(folder);
    const std::string file = folder + "Smith.ta2";
    {
        CMemDataFile f;
        f.Put("FIRST", "0123456789", 10);
        ASSERT_EQ(1, f.Save(file));
    }
    // The saving user may write the return but not its folder. Root writes any folder, so
    // a test run as root saves as nobody.
    ::chmod(qvtest::env().root.c_str(), 0755);
    ::chmod(file.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    const struct {
        const char* what;
        std::string body;
    } cases[] = {{"longer", std::string(5000, 'L')}, {"shorter", "S"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int status = inChild([&] {
            if (geteuid() == 0 && setuid(65534) != 0)
                _exit(3);
            CMemDataFile f;
            if (f.Open(file) != 1)
                _exit(4);
            f.Put("SECOND", c.body.data(), std::uint32_t(c.body.size()));
            _exit(f.Save() == 1 ? 0 : 5);
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
        EXPECT_EQ(std::vector<std::string>{"Smith.ta2"}, filesIn(folder));
        CMemDataFile back;
        ASSERT_EQ(1, back.Open(file));
        ASSERT_EQ(2, back.GetCount());
        std::string second(back.GetLength("SECOND"), '\0');
        ASSERT_EQ(1, back.Get("SECOND", second.data()));
        EXPECT_EQ(c.body, second);
        EXPECT_EQ(10u, back.GetLength("FIRST"));
        EXPECT_EQ(0, qvtest::runTool("qvdat", {"check", file}).status);
    }
    ::chmod(folder.c_str(), 0755);
}

// A new return, its backups and the save's temporary file are the owner's alone whatever the
// umask; a return the user made readable to others keeps that mode across saves.
TEST(SaveSafety, ReturnsAndBackupsArePrivateAndExistingModesStay) {
    for (const mode_t umaskValue : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE(umaskValue);
        const std::string folder = qvtest::env().root + "modes" + std::to_string(umaskValue) + "/";
        fs::create_directory(folder);
        const std::string file = folder + "Smith.ta2", backup = folder + "Smith.bak";
        const mode_t old = ::umask(umaskValue);
        CMemDataFile f;
        f.Put("FIRST", "0123456789", 10);
        ASSERT_EQ(1, f.Save(file));
        const auto mode = [](const std::string& p) {
            struct stat st {};
            ::stat(p.c_str(), &st);
            return st.st_mode & 07777;
        };
        EXPECT_EQ(0600u, mode(file));
        CMemDataFile g;
        ASSERT_EQ(1, g.Open(file));
        EXPECT_EQ(1, g.CopyTo(backup));
        EXPECT_EQ(0600u, mode(backup));
        ::chmod(file.c_str(), 0640);
        g.Put("SECOND", "x", 1);
        ASSERT_EQ(1, g.Save());
        ::umask(old);
        EXPECT_EQ(0640u, mode(file));
        EXPECT_EQ(std::vector<std::string>({"Smith.bak", "Smith.ta2"}), filesIn(folder));
    }
}
