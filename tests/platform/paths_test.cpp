/*
 * Tests the pf path and file helpers against the folders of qvtest::env(). Folder lookups follow
 * environment variables and fall back to defaults when those are unset or empty. findFile resolves
 * names ignoring case when no exact match exists. The file helpers report success as booleans, and
 * the private helpers give owner-only modes under any umask. ScopedEnv changes a variable for one
 * block and puts it back, so later tests see the environment as it was; every file the tests make
 * lives under env.root.
 */
#include "platform/paths.h"

#include "testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv final {
public:
    // The old value is saved before anything changes, and a null value unsets the variable rather
    // than setting it to the empty string.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied into m_old at once, because the pointer getenv returns may be
        // overwritten by the setenv or unsetenv that follows.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that had no value before is unset again rather than left empty, so "absent" and
    // "empty" stay distinct after the scope.
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // The name is kept as a pointer, not copied, so it must outlive the object; every caller here
    // passes a string literal.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

} // namespace

// First the environment's own folders must match qvtest::env(). Then the checks move on to
// overrides and fallbacks.
TEST(Paths, FoldersComeFromTheEnvironmentOrTheirDefaults) {
    const auto& env = qvtest::env();
    EXPECT_EQ(pf::progDir(), env.progDir);
    EXPECT_EQ(pf::winDir(), env.winDir);
    EXPECT_EQ(pf::settingsPath(), env.settings);
    EXPECT_EQ(pf::writableProgDir(), env.progDir);
    {
        const std::string data = env.root + "data";
        ScopedEnv prog("QUORVA_PROGDIR", "/nonexistent/quorva");
        ScopedEnv xdg("XDG_DATA_HOME", data.c_str());
        // Folders come back with a trailing slash even when the variable has none.
        EXPECT_EQ(pf::progDir(), "/nonexistent/quorva/");
        // With the program folder at a path that does not exist, the writable folder becomes
        // "Quorva 2002" under XDG_DATA_HOME, and the call creates it.
        EXPECT_EQ(pf::writableProgDir(), data + "/Quorva 2002/");
        EXPECT_TRUE(fs::is_directory(data + "/Quorva 2002"));
    }
    {
        // With the variable unset, the program folder is the folder of the running executable, as
        // /proc/self/exe names it.
        ScopedEnv prog("QUORVA_PROGDIR", nullptr);
        EXPECT_EQ(pf::progDir(),
                  fs::path(fs::read_symlink("/proc/self/exe")).parent_path().string() + "/");
    }
    // These overrides last to the end of the test and are undone in reverse order. An empty
    // QUORVA_SETTINGS still gives the default path, and with XDG_CONFIG_HOME unset that default
    // lies under HOME's .config.
    const std::string home = env.root + "home";
    ScopedEnv h("HOME", home.c_str());
    ScopedEnv x("XDG_CONFIG_HOME", nullptr);
    ScopedEnv s("QUORVA_SETTINGS", "");
    ScopedEnv w("QUORVA_WINDIR", nullptr);
    EXPECT_EQ(pf::settingsPath(), home + "/.config/Copper Grove Software/Quorva 2002.ini");
    EXPECT_EQ(pf::winDir(), home + "/.config/Copper Grove Software/Windows/");
    EXPECT_TRUE(fs::is_directory(pf::winDir()));
}

// An exact match wins over a case-blind one, since exact.txt and EXACT.TXT both exist. Each path
// component is matched on its own, so SUB/federal.dat finds Sub/FEDERAL.DAT. A name with no match
// comes back unchanged, even a prefix such as Quorva02.in.
TEST(Paths, FindFileTriesExactThenIgnoringCase) {
    const std::string dir = qvtest::env().root + "Data/";
    fs::create_directories(dir + "Sub");
    qvtest::writeFile(dir + "Quorva02.ini", "a");
    qvtest::writeFile(dir + "Sub/FEDERAL.DAT", "b");
    qvtest::writeFile(dir + "exact.txt", "c");
    qvtest::writeFile(dir + "EXACT.TXT", "d");
    struct Case {
        std::string asked, found;
    } cases[] = {
        {dir + "QUORVA02.INI", dir + "Quorva02.ini"},
        {dir + "quorva02.ini", dir + "Quorva02.ini"},
        {dir + "exact.txt", dir + "exact.txt"},
        {dir + "EXACT.TXT", dir + "EXACT.TXT"},
        {dir + "SUB/federal.dat", dir + "Sub/FEDERAL.DAT"},
        {dir + "missing.txt", dir + "missing.txt"},
        {dir + "Quorva02.in", dir + "Quorva02.in"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pf::findFile(c.asked), c.found) << c.asked;
}

// makeDir creates one level only and says through its out-parameter whether the folder was already
// there. makePath creates every missing parent.
TEST(Paths, FileHelpers) {
    const std::string root = qvtest::env().root;
    bool existed = true;
    EXPECT_TRUE(pf::makeDir(root + "Auto-Backup", &existed));
    EXPECT_FALSE(existed);
    EXPECT_TRUE(pf::makeDir(root + "Auto-Backup", &existed));
    EXPECT_TRUE(existed);
    EXPECT_FALSE(pf::makeDir(root + "no/such/parent"));
    EXPECT_TRUE(pf::makePath(root + "a/b/c"));
    EXPECT_TRUE(pf::dirExists(root + "a/b/c"));
    EXPECT_FALSE(pf::fileExists(root + "a/b/c"));

    const std::string file = root + "a/ret.ta2";
    qvtest::writeFile(file, "return");
    EXPECT_FALSE(pf::isReadOnly(file));
    EXPECT_TRUE(pf::setReadOnly(file, true));
    EXPECT_TRUE(pf::isReadOnly(file));
    // copyFile fails on a missing source, and it also fails on a read-only target, whose content
    // stays; clearing the flag lets the same copy succeed.
    EXPECT_FALSE(pf::copyFile(root + "a/missing", root + "a/copy"));
    qvtest::writeFile(root + "a/other", "other");
    EXPECT_FALSE(pf::copyFile(root + "a/other", file)) << "a read-only target stays";
    EXPECT_EQ(qvtest::readFile(file), "return");
    EXPECT_TRUE(pf::setReadOnly(file, false));
    EXPECT_FALSE(pf::isReadOnly(file));
    EXPECT_TRUE(pf::copyFile(root + "a/other", file));
    EXPECT_EQ(qvtest::readFile(file), "other");
    EXPECT_TRUE(pf::removeFile(file));
    EXPECT_FALSE(pf::fileExists(file));
    // Removing a file that is already gone fails.
    EXPECT_FALSE(pf::removeFile(file));

    EXPECT_EQ(pf::fileName("/x/y/Ret.ta2"), "Ret.ta2");
    EXPECT_EQ(pf::folderOf("/x/y/Ret.ta2"), "/x/y/");
    EXPECT_EQ(pf::fileName("Ret.ta2"), "Ret.ta2");
    // A bare name has an empty folder, and folderOf keeps the trailing slash it found.
    EXPECT_EQ(pf::folderOf("Ret.ta2"), "");
}

namespace {

// Only the permission bits are kept, setuid, setgid and sticky included; a failed stat leaves st
// zeroed, so a missing path reads as mode 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

// Private folders and copies are the owner's alone whatever the umask: a folder an older
// version made under umask 022 is narrowed, a copy over a file readable by all is not.
TEST(Paths, PrivateFoldersAndCopiesWhateverTheUmask) {
    const std::string root = qvtest::env().root;
    // Umasks from 0 to 077 are each tried, so the modes checked below cannot come from the umask.
    for (const mode_t umaskValue : {mode_t(022), mode_t(0), mode_t(077)}) {
        SCOPED_TRACE(umaskValue);
        const mode_t old = ::umask(umaskValue);
        const std::string made = root + "made" + std::to_string(umaskValue);
        // existing stands for a folder made before with mode 0755; the chmod after mkdir sets 0755
        // whatever the umask.
        const std::string existing = made + "-old";
        ::mkdir(existing.c_str(), 0755);
        ::chmod(existing.c_str(), 0755);
        bool already = true;
        EXPECT_TRUE(pf::makePrivateDir(made, &already));
        EXPECT_FALSE(already);
        // An existing folder reports already as true and is still narrowed to 0700.
        EXPECT_TRUE(pf::makePrivateDir(existing, &already));
        EXPECT_TRUE(already);

        const std::string source = root + "return.ta2", copy = made + "/copy";
        qvtest::writeFile(source, "SSN 123-45-6789");
        ::chmod(source.c_str(), 0644);
        // The target is longer than the source and readable by everyone, so the checks below show
        // that the copy truncates it and sets 0600.
        qvtest::writeFile(copy, "an older, longer copy of the file");
        ::chmod(copy.c_str(), 0666);
        EXPECT_TRUE(pf::copyPrivateFile(source, copy));
        std::FILE* created = pf::createPrivateFile(made + "/created");
        ASSERT_NE(nullptr, created);
        std::fclose(created);
        ::umask(old);

        EXPECT_EQ(0700u, modeOf(made));
        EXPECT_EQ(0700u, modeOf(existing));
        EXPECT_EQ(0600u, modeOf(copy));
        EXPECT_EQ("SSN 123-45-6789", qvtest::readFile(copy));
        EXPECT_EQ(0600u, modeOf(made + "/created"));
    }
    // A failed copy leaves no target file behind.
    EXPECT_FALSE(pf::copyPrivateFile(root + "no-such-file", root + "target"));
    EXPECT_FALSE(fs::exists(root + "target"));
}
