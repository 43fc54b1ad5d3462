/*
 * Tests pf::Profile, a settings file addressed by section and entry. Lookups ignore case, writes
 * keep the spelling already stored, missing values give the caller's default, and entries and
 * sections are listed sorted ignoring case. Slashes in a section name make a hierarchy that
 * sections() lists one level down. Profile::app() is a shared instance that keeps its file until
 * reset(). inodeOf tells whether the file was rewritten, since a rewrite gives it a new inode.
 */
#include "platform/profile.h"

#include "testenv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using pf::Profile;

namespace {

// 0 stands for a failed stat; the tests assert against it before they trust an inode.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// A second Profile on the same file reads back what the first one wrote.
TEST(Profile, LookupsIgnoreCaseAndWritesKeepStoredSpelling) {
    {
        Profile p(qvtest::env().settings);
        EXPECT_TRUE(p.writeString("Settings", "AutoSave", "1"));
        // This replaces the AutoSave value instead of adding an entry, and the stored spellings
        // Settings and AutoSave stay, as entries() shows below.
        EXPECT_TRUE(p.writeInt("settings", "AUTOSAVE", 5));
        EXPECT_TRUE(p.writeString("Recent File List", "File1", "/tmp/a b=c.ta2"));
        EXPECT_TRUE(p.writeString("Modules/AL", "Path", "ALCALC.so"));
        EXPECT_TRUE(p.writeString("modules/al", "version", "2"));
        // An empty section name holds top-level entries.
        EXPECT_TRUE(p.writeString("", "TopLevel", "x"));
    }
    Profile p(qvtest::env().settings);
    EXPECT_EQ(p.getInt("SETTINGS", "autosave", 0), 5);
    EXPECT_EQ(p.entries("SeTTings"), std::vector<std::string>{"AutoSave"});
    EXPECT_EQ(p.getString("recent file list", "file1"), "/tmp/a b=c.ta2");
    EXPECT_EQ(p.entries("Modules/al"), (std::vector<std::string>{"Path", "version"}));
    // sections() lists the sub-section names under Modules/ in their stored spelling.
    EXPECT_EQ(p.sections("MODULES"), std::vector<std::string>{"AL"});
    EXPECT_EQ(p.getString("", "toplevel"), "x");
    EXPECT_TRUE(p.hasSection("modules/Al"));
    EXPECT_FALSE(p.hasSection("modules/AK"));
    // hasSection compares the whole path, so a match on the last part alone is not enough.
    EXPECT_FALSE(p.hasSection("Nowhere/AL"));
}

// getInt reads a leading number after spaces and ignores the rest, so " 12px" gives 12; text that
// starts with no number gives the default. An entry set to empty exists, and getString returns the
// empty string rather than the default.
TEST(Profile, DefaultsAndIntegerParsing) {
    Profile p(qvtest::env().settings);
    EXPECT_EQ(p.getInt("S", "missing", 42), 42);
    EXPECT_EQ(p.getString("S", "missing", "def"), "def");
    EXPECT_FALSE(p.has("S", "missing"));
    p.writeString("S", "Text", "abc");
    p.writeString("S", "Lead", " 12px");
    p.writeString("S", "Neg", "-7");
    p.writeString("S", "Empty", "");
    EXPECT_EQ(p.getInt("S", "text", 3), 3);
    EXPECT_EQ(p.getInt("S", "lead", 3), 12);
    EXPECT_EQ(p.getInt("S", "neg", 3), -7);
    EXPECT_TRUE(p.has("S", "empty"));
    EXPECT_EQ(p.getString("S", "empty", "def"), "");
}

// Sorting ignores case, giving al, AZ, Ca, tx; an absent section lists nothing.
TEST(Profile, EnumerationIsAlphabeticalIgnoringCase) {
    Profile p(qvtest::env().settings);
    for (const char* name : {"tx", "AZ", "al", "Ca"})
        p.writeString("Modules", name, "1");
    EXPECT_EQ(p.entries("modules"), (std::vector<std::string>{"al", "AZ", "Ca", "tx"}));
    EXPECT_TRUE(p.entries("Absent").empty());
}

// Deleting a sub-section removes only that sub-section. Deleting an entry that was never there
// still returns true.
TEST(Profile, DeleteEntryAndSection) {
    Profile p(qvtest::env().settings);
    p.writeString("Data/123-45-6789", "Printed", "1");
    p.writeString("Data/987", "Printed", "1");
    p.writeString("Data", "Keep", "1");
    EXPECT_TRUE(p.deleteSection("DATA/123-45-6789"));
    EXPECT_EQ(p.sections("data"), std::vector<std::string>{"987"});
    EXPECT_TRUE(p.deleteEntry("data", "KEEP"));
    EXPECT_FALSE(p.has("Data", "Keep"));
    EXPECT_TRUE(p.has("Data/987", "printed"));
    EXPECT_TRUE(p.deleteEntry("Data", "NeverThere"));
}

// Changing QUORVA_SETTINGS does not move app(); only reset() rebinds it to the new path. Writing
// there creates the missing new/folder, while the first file keeps its value.
TEST(Profile, AppFollowsSettingsPathAfterReset) {
    Profile::app().writeString("Settings", "Marker", "first");
    const std::string first = qvtest::env().settings;
    const std::string second = qvtest::env().root + "new/folder/other.ini";
    setenv("QUORVA_SETTINGS", second.c_str(), 1);
    EXPECT_EQ(Profile::app().getString("settings", "marker"), "first");
    Profile::reset();
    EXPECT_EQ(Profile::app().getString("settings", "marker"), "");
    Profile::app().writeString("Settings", "Marker", "second");
    EXPECT_NE(qvtest::readFile(first).find("first"), std::string::npos);
    EXPECT_NE(qvtest::readFile(second).find("second"), std::string::npos);
}

// High bytes, commas, quotes, backslashes, leading spaces, "@Variant(" and "true" must all come
// back byte for byte after reset() reopens the file.
TEST(Profile, ValuesRoundTripExactly) {
    const std::vector<std::string> values = {
        "Caf\xe9 \x80 5\xbd", "a, b", "@Variant(x)", "x;y", "  lead ", "C:\\dir\\f", "q\"q", "true",
    };
    for (std::size_t i = 0; i < values.size(); ++i)
        Profile::app().writeString("S", "T" + std::to_string(i), values[i]);
    Profile::reset();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(Profile::app().getString("s", "t" + std::to_string(i)), values[i]);
}

// The program writes some values at every file close and every page; the settings file is
// only rewritten (and synced to disk) when one of them changes.
TEST(Profile, OnlyAChangedValueRewritesTheFile) {
    // The same value, written as an int or as a string and in any case, leaves the inode as it
    // was; only "0" causes a rewrite.
    const std::string path = qvtest::env().settings;
    Profile p(path);
    ASSERT_TRUE(p.writeInt("Data", "Closed", 1));
    const ino_t written = inodeOf(path);
    ASSERT_NE(written, ino_t(0));
    EXPECT_TRUE(p.writeInt("DATA", "CLOSED", 1));
    EXPECT_TRUE(p.writeString("data", "closed", "1"));
    EXPECT_EQ(inodeOf(path), written);
    EXPECT_TRUE(p.writeString("Data", "Closed", "0"));
    EXPECT_NE(inodeOf(path), written);
    // A fresh Profile confirms that the new value reached the file.
    EXPECT_EQ(Profile(path).getInt("data", "closed", -1), 0);
}

// The file is rewritten (a new inode each time) once for a batch, when its outermost scope
// ends; inside, reads see the batch's writes.
TEST(Profile, ABatchOfWritesRewritesTheFileOnceAtItsEnd) {
    const std::string path = qvtest::env().settings;
    Profile p(path);
    ASSERT_TRUE(p.writeInt("Data", "Autosave", 0));
    const ino_t before = inodeOf(path);
    {
        Profile::Batch outer(p);
        {
            Profile::Batch inner(p);
            EXPECT_TRUE(p.writeInt("DATA", "AUTOSAVE", 1));
            EXPECT_TRUE(p.writeString("Data", "Last View Opened", "Interview"));
        }
        // Deleting a missing entry succeeds inside a batch too.
        EXPECT_TRUE(p.deleteEntry("Data", "Missing"));
        EXPECT_TRUE(p.writeInt("Data", "History Index", 0));
        EXPECT_EQ(p.getInt("data", "autosave", -1), 1);
        EXPECT_EQ(inodeOf(path), before);
    }
    EXPECT_NE(inodeOf(path), before);
    // A separate reader shows that the single rewrite at the batch's end saved all three values.
    const Profile reread(path);
    EXPECT_EQ(reread.getInt("data", "autosave", -1), 1);
    EXPECT_EQ(reread.getString("data", "last view opened"), "Interview");
    EXPECT_EQ(reread.getInt("data", "history index", -1), 0);
}
