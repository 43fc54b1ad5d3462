/*
 * Drives the return document through saving, opening, Save As and the save-before-closing
 * question, and checks what reaches the disk and what the user is shown. Each test starts from the
 * ReturnTest fixture's loaded modules and builds a return with savedReturn, or with OnNewDocument
 * and setText. It then saves or opens that return through CTaxDoc. Any message box a step will
 * raise is queued with qvtest::expectBox before the call that raises it, with its answer. Files on
 * disk are checked through qvdat's entry listing, through CDataFile reads of single entries, or by
 * comparing whole files byte for byte, and edit rewrites entries to make hand-made or damaged
 * returns.
 */
#include "returntest.h"

#include "platform/filedialog.h"
#include "platform/library.h"
#include "platform/paths.h"

#include <cstdio>

namespace {

// The one %s takes the path. A failed open must show exactly this text, so tests build the
// expected box with cannotOpen.
const char* const kCannotOpen =
    "Unable to open %s file. Please verify the file still exists on your computer.";

// snprintf cuts the text to the 1024-byte buffer, so a path near that length would give a
// shortened message that no longer matches the box.
std::string cannotOpen(const std::string& path) {
    char text[1024];
    std::snprintf(text, sizeof text, kCannotOpen, path.c_str());
    return text;
}

// Gives the library's version as major.minor, the form APPDATA records for each of the four
// libraries in the first saving test.
std::string versionText(const char* file) {
    const std::uint64_t v = pf::libraryFileVersion(pf::progDir() + file);
    return std::to_string(pf::versionMajor(v)) + "." + std::to_string(pf::versionMinor(v));
}

// Rewrites a saved return with some entries changed, as a hand-made file would have them.
void edit(const std::string& path, const std::vector<std::pair<std::string, std::string>>& put,
          const std::vector<std::string>& remove = {}) {
    // The changes are made in memory and only reach the file at Save. Each value is put with its
    // terminating zero, as saved text entries carry one.
    CMemDataFile f;
    ASSERT_EQ(1, f.Open(path));
    for (const auto& [name, value] : put)
        f.Put(name, value.c_str(), std::uint32_t(value.size() + 1));
    // Removals run after the puts, so a name given in both lists ends up removed.
    for (const std::string& name : remove)
        f.Remove(name);
    ASSERT_EQ(1, f.Save());
}

using ReturnFile = ReturnTest;

// Saves twice to the same path and expects one set of entries in file order. A second save must
// therefore replace the sections rather than add to them.
TEST_F(ReturnFile, SavingWritesTheSectionSetOnceHoweverOftenItSaves) {
    // The product code put in the profile here is what the PRODUCTCODE entry must hold after
    // saving.
    pf::Profile::app().writeString("DATA", "SOURCE_CODE", "QV-RETAIL");
    ASSERT_TRUE(doc->OnNewDocument());
    setText("USF1040", 1, "FNAME", "John");
    setText("USF1040", 1, "LNAME", "Doe");
    setText("USF1040", 1, "SSN", "123-45-6789");
    addCopy("USDW2");
    const std::string path = at("Doe.ta2");
    ASSERT_TRUE(doc->DoSave(path));
    ASSERT_TRUE(doc->DoSave(path));
    // Each form has its map entry followed by the data of copy 1. IL is listed although it was
    // never made active, and its MODDATA lacks the ACTIVE marker that the federal entry has.
    const std::vector<std::string> expected = {
        "APPDATA",
        "PRODUCTCODE",
        "MODDATA_FEDERAL",
        "MODMAP_FEDERAL",
        "FORMMAP_FEDERAL_USF1040",
        "FORMDATA_FEDERAL_USF1040_1",
        // Forms 1040A and 1040EZ show the 1040's figures for reference.
        "FORMMAP_FEDERAL_USF1040A",
        "FORMDATA_FEDERAL_USF1040A_1",
        "FORMMAP_FEDERAL_USF1040EZ",
        "FORMDATA_FEDERAL_USF1040EZ_1",
        "FORMMAP_FEDERAL_USDW2",
        "FORMDATA_FEDERAL_USDW2_1",
        // Schedules B, D and SE exist in every return; they print only when needed.
        "FORMMAP_FEDERAL_USSCHB",
        "FORMDATA_FEDERAL_USSCHB_1",
        "FORMMAP_FEDERAL_USSCHD",
        "FORMDATA_FEDERAL_USSCHD_1",
        "FORMMAP_FEDERAL_USSCHSE",
        "FORMDATA_FEDERAL_USSCHSE_1",
        // The tax and credit forms, whose entries the interview asks for.
        "FORMMAP_FEDERAL_USF6251",
        "FORMDATA_FEDERAL_USF6251_1",
        "FORMMAP_FEDERAL_USF2441",
        "FORMDATA_FEDERAL_USF2441_1",
        "FORMMAP_FEDERAL_USSCHR",
        "FORMDATA_FEDERAL_USSCHR_1",
        "FORMMAP_FEDERAL_USF8863",
        "FORMDATA_FEDERAL_USF8863_1",
        "FORMMAP_FEDERAL_USF8880",
        "FORMDATA_FEDERAL_USF8880_1",
        // The review, interview and e-file worksheets every return keeps.
        "FORMMAP_FEDERAL_USFAUDIT",
        "FORMDATA_FEDERAL_USFAUDIT_1",
        "FORMMAP_FEDERAL_USFINTERVIEW",
        "FORMDATA_FEDERAL_USFINTERVIEW_1",
        "FORMMAP_FEDERAL_USFINTERVIEWA",
        "FORMDATA_FEDERAL_USFINTERVIEWA_1",
        "FORMMAP_FEDERAL_USWREC",
        "FORMDATA_FEDERAL_USWREC_1",
        "FORMMAP_FEDERAL_USW1040SUPP",
        "FORMDATA_FEDERAL_USW1040SUPP_1",
        "FORMMAP_FEDERAL_USWEFWKSHT",
        "FORMDATA_FEDERAL_USWEFWKSHT_1",
        "FORMMAP_FEDERAL_USWAVERAGES",
        "FORMDATA_FEDERAL_USWAVERAGES_1",
        "FORMMAP_FEDERAL_USWEFQUAL",
        "FORMDATA_FEDERAL_USWEFQUAL_1",
        "FORMMAP_FEDERAL_USWFILINGINST",
        "FORMDATA_FEDERAL_USWFILINGINST_1",
        // Form 4797 and the Schedule D tax worksheet, kept like Schedule D and filled only
        // when sales or gains call for them.
        "FORMMAP_FEDERAL_USF4797",
        "FORMDATA_FEDERAL_USF4797_1",
        "FORMMAP_FEDERAL_USWDTAX",
        "FORMDATA_FEDERAL_USWDTAX_1",
        // Forms 5329 and 4952 and the passive loss carryover worksheet, filled from entries.
        "FORMMAP_FEDERAL_USF5329",
        "FORMDATA_FEDERAL_USF5329_1",
        "FORMMAP_FEDERAL_USF4952",
        "FORMDATA_FEDERAL_USF4952_1",
        "FORMMAP_FEDERAL_USW8582",
        "FORMDATA_FEDERAL_USW8582_1",
        // The payment voucher, printed only while tax is owed.
        "FORMMAP_FEDERAL_USF1040V",
        "FORMDATA_FEDERAL_USF1040V_1",
        "MODDATA_IL",
        "MODMAP_IL",
    };
    EXPECT_EQ(expected, listed(path));

    CDataFile saved;
    ASSERT_EQ(1, saved.Open(path));
    // The comment holds last name, first name, an empty slot and the SSN, each ending in a comma.
    EXPECT_EQ("Doe,John,,123-45-6789,", saved.GetComment());
    // Reads the whole entry including its terminating zero, which is why each expected value below
    // adds '\0'.
    const auto entry = [&saved](const char* name) {
        std::string bytes(saved.GetLength(name), '\0');
        saved.Get(name, bytes.data());
        return bytes;
    };
    // The four library versions follow in this fixed order, separated by single spaces.
    const std::string appData = "2002 DELUXE FINAL 1.0 " + versionText("FEDCALC.so") + " " +
                                versionText("FEDPRINT.so") + " " + versionText("FORMCAST.so") +
                                " " + versionText("Transmit.so");
    EXPECT_EQ(appData + '\0', entry("APPDATA"));
    EXPECT_EQ(std::string("QV-RETAIL") + '\0', entry("PRODUCTCODE"));
    EXPECT_EQ(modules.federal()->GetModuleVersion() + " ACTIVE" + '\0', entry("MODDATA_FEDERAL"));
    EXPECT_EQ(il()->GetModuleVersion() + '\0', entry("MODDATA_IL"));
    // A save that succeeds clears the modified flag.
    EXPECT_FALSE(doc->isModified());
}

TEST_F(ReturnFile, AnActiveStateIsSavedAndComesBackActive) {
    ASSERT_TRUE(doc->OnNewDocument());
    il()->SetActive(true);
    addCopy("USDW2");
    setText("USDW2", 1, "EMPLOYER", "Acme Tools");
    const std::string path = at("Both.ta2");
    ASSERT_TRUE(doc->DoSave(path));
    // The entry is taken as a C string, so its terminating zero drops out of the comparison.
    EXPECT_EQ(il()->GetModuleVersion() + " ACTIVE", [&] {
        CDataFile saved;
        saved.Open(path);
        std::string bytes(saved.GetLength("MODDATA_IL"), '\0');
        saved.Get("MODDATA_IL", bytes.data());
        return std::string(bytes.c_str());
    }());
    // A new document turns IL off, so the IsActive check after opening passes only if opening
    // restores it from the ACTIVE marker.
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_FALSE(il()->IsActive());
    ASSERT_TRUE(doc->OpenDocumentFile(path));
    EXPECT_TRUE(il()->IsActive());
    EXPECT_EQ("Acme Tools", text("USDW2", 1, "EMPLOYER"));
    // The form managers own the module data while the return is open.
    EXPECT_EQ(0, file.Exists("MODDATA_FEDERAL"));
    // Opening sets the path, takes the title from the file name without .ta2, and records the path
    // as the last file opened.
    EXPECT_EQ(path, doc->pathName());
    EXPECT_EQ("Both", doc->title());
    EXPECT_EQ(path, pf::Profile::app().getString("DATA", "LAST FILE OPENED"));
}

// A return with no federal data opens fresh, a broken one is refused, and one from another program
// year opens empty.
TEST_F(ReturnFile, HandMadeReturnsOpenOrFailAsTheirSectionsSay) {
    const std::string path = savedReturn("Hand.ta2", "Acme Tools");
    const std::string version = modules.federal()->GetModuleVersion();

    // No federal sections at all: a fresh federal return, the states left out.
    edit(path, {}, {"MODDATA_FEDERAL"});
    // IL is turned on first to show that opening a file with no federal module data turns the
    // states off, rather than leaving them as they were.
    il()->SetActive(true);
    ASSERT_TRUE(doc->OpenDocumentFile(path));
    EXPECT_EQ(1, copies("USF1040"));
    EXPECT_EQ(0, copies("USDW2"));
    EXPECT_FALSE(il()->IsActive());

    // Another version of the module without its map; a form this version does not know.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> put;
        std::vector<std::string> remove;
    } broken[] = {
        {"version changed, no map", {{"MODDATA_FEDERAL", "2001.9 3 ACTIVE"}}, {"MODMAP_FEDERAL"}},
        {"unknown form",
         {{"MODDATA_FEDERAL", version + " ACTIVE"}, {"FORMDATA_FEDERAL_USNOSUCH_1", "x"}},
         {}},
    };
    // For each case a good return is opened first and then the broken one is tried. After the
    // failure the good return must be back in full: its path, its W-2 and the last-opened entry.
    for (const auto& c : broken) {
        const std::string good = savedReturn("Good.ta2", "Good Employer");
        const std::string bad = savedReturn("Bad.ta2", "Bad Employer");
        edit(bad, c.put, c.remove);
        ASSERT_TRUE(doc->OpenDocumentFile(good));
        qvtest::expectBox(cannotOpen(bad), pf::IDOK);
        EXPECT_FALSE(doc->OpenDocumentFile(bad)) << c.what;
        // Nothing lost: the return open before is open again, whole.
        EXPECT_EQ(good, doc->pathName()) << c.what;
        EXPECT_EQ("Good Employer", text("USDW2", 1, "EMPLOYER")) << c.what;
        EXPECT_EQ(1, copies("USDW2")) << c.what;
        EXPECT_EQ(good, pf::Profile::app().getString("DATA", "LAST FILE OPENED"));
    }

    // A return of another program year opens as an empty return.
    edit(path, {{"APPDATA", "2001 DELUXE FINAL 1.0"}, {"MODDATA_FEDERAL", version + " ACTIVE"}});
    // Unlike a broken file, a return of another year opens successfully after this notice, but its
    // data is dropped and no W-2 remains.
    qvtest::expectBox("Unable to load return data.\n\nThe file was not created by Quorva 2002.  "
                      "An empty return will be created.",
                      pf::IDOK);
    ASSERT_TRUE(doc->OpenDocumentFile(path));
    EXPECT_EQ(0, copies("USDW2"));
}

TEST_F(ReturnFile, AMissingFileIsRefusedAndThePreviousReturnStays) {
    const std::string good = savedReturn("Good.ta2", "Acme Tools");
    const std::string gone = at("Gone.ta2");
    EXPECT_FALSE(doc->OpenReturnFile(gone)); // silently: nothing to recover from
    // OpenDocumentFile shows the cannot-open box that OpenReturnFile does not.
    qvtest::expectBox(cannotOpen(gone), pf::IDOK);
    EXPECT_FALSE(doc->OpenDocumentFile(gone));
    EXPECT_EQ(good, doc->pathName());
    EXPECT_EQ("Acme Tools", text("USDW2", 1, "EMPLOYER"));
    // The return file object still points at the good return, so later saves go there.
    EXPECT_EQ(good, file.GetPath());
}

TEST_F(ReturnFile, AFailedSaveKeepsTheFileAndTheModifiedFlag) {
    const std::string path = savedReturn("Keep.ta2", "Acme Tools");
    const std::string before = qvtest::readFile(path);
    setText("USDW2", 1, "EMPLOYER", "Changed");
    doc->SetReturnModified(true);
    // A folder that does not exist makes the save fail.
    const std::string nowhere = at("no-such-folder/Keep.ta2");
    qvtest::expectBox("Unable to save " + nowhere, pf::IDOK);
    EXPECT_FALSE(doc->DoSave(nowhere));
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(path, doc->pathName());
    // The failed save leaves the file on disk byte for byte as it was.
    EXPECT_EQ(before, qvtest::readFile(path));
    // The next save goes where the document lives.
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(doc->isModified());
    // Reopening the file shows that DoFileSave wrote the change to the document's own path.
    ASSERT_TRUE(doc->OpenDocumentFile(path));
    EXPECT_EQ("Changed", text("USDW2", 1, "EMPLOYER"));
}

TEST_F(ReturnFile, SaveAsProposesTheTaxpayersNames) {
    ASSERT_TRUE(doc->OnNewDocument());
    // A new document lives at the scratch path under the title Untitled.
    EXPECT_EQ(CTaxDoc::ScratchPath(), doc->pathName());
    EXPECT_EQ("Untitled", doc->title());
    std::vector<pf::FileDialogSpec> asked;
    // Records every file dialog and answers with an empty name, which the document takes as
    // Cancel.
    pf::setFileDialogHandler([&asked](const pf::FileDialogSpec& spec) {
        asked.push_back(spec);
        return std::string();
    });
    // With no names entered yet, Save As proposes the general file name.
    EXPECT_FALSE(doc->DoFileSave()); // cancelled
    setText("USF1040", 1, "FNAME", "John");
    setText("USF1040", 1, "LNAME", "Doe");
    // DoSave with no path and false asks Save Copy As, which now proposes a name built from FNAME
    // and LNAME.
    EXPECT_FALSE(doc->DoSave({}, false));
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("2002 Tax Return File.ta2", asked[0].initialName);
    EXPECT_EQ("Save As", asked[0].title);
    EXPECT_EQ("John Doe's 2002 Tax Return.ta2", asked[1].initialName);
    EXPECT_EQ("Save Copy As", asked[1].title);
    EXPECT_EQ("2002 Tax Return Files (*.ta2, *.bak)|*.ta2;*.bak||", asked[1].filter);

    // A chosen file named Untitled is refused with a box, and nothing is saved.
    pf::setFileDialogHandler([](const pf::FileDialogSpec&) { return at("Untitled.ta2"); });
    qvtest::expectBox("Untitled is an invalid file name", pf::IDOK);
    EXPECT_FALSE(doc->DoFileSave());
    pf::setFileDialogHandler([](const pf::FileDialogSpec&) { return at("Doe.ta2"); });
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(at("Doe.ta2"), doc->pathName());
    EXPECT_EQ(at("Doe.ta2"), pf::Profile::app().getString("DATA", "LAST FILE OPENED"));
}

// The damaged file has a good backup beside it at path + ".bak". Declining the offer leaves the
// damaged file alone, while accepting copies the backup over it and opens it.
TEST_F(ReturnFile, ADamagedReturnIsRestoredFromTheBackupBesideIt) {
    const std::string path = savedReturn("Smith.ta2", "Acme Tools");
    const std::string good = qvtest::readFile(path);
    qvtest::writeFile(path + ".bak", good);
    std::string damaged = good;
    damaged[46] = 'X'; // the last byte of the signature
    qvtest::writeFile(path, damaged);
    ASSERT_TRUE(doc->OnNewDocument());

    const std::string offer = "Unable to open \"" + path +
                              "\".\n\nWould you like to attempt to open the auto-backup file?";
    // The first answer is No, and the box must use the Yes/No buttons with the exclamation icon.
    qvtest::expectBox(offer, pf::IDNO, pf::MB_YESNO | pf::MB_ICONEXCLAMATION);
    EXPECT_FALSE(doc->OpenReturnFile(path));
    EXPECT_EQ(damaged, qvtest::readFile(path));

    qvtest::expectBox(offer, pf::IDYES);
    qvtest::expectBox("Quorva successfully opened the auto-backup file \"" + path +
                          "\".\n\nTake a moment to review your most recent changes.",
                      pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    ASSERT_TRUE(doc->OpenReturnFile(path));
    // After the offer is accepted, the file holds the backup's bytes again.
    EXPECT_EQ(good, qvtest::readFile(path));
    EXPECT_EQ("Acme Tools", text("USDW2", 1, "EMPLOYER"));
}

// SaveModified returns true without asking when nothing has changed. When something has, Cancel
// returns false, No returns true and leaves the return modified, and Yes saves it and clears the
// flag.
TEST_F(ReturnFile, SavingAskedForOnlyWhenModified) {
    const std::string path = savedReturn("Ask.ta2", "Acme Tools");
    EXPECT_TRUE(doc->SaveModified());
    doc->SetReturnModified(true);
    // The modified state is also stored in the Modified field of copy 1 of USF1040, and a
    // successful save clears that field too.
    EXPECT_NE(0, field("USF1040", 1, "Modified")->IsSet());
    const std::string question =
        "The currently opened return has been modified. \n\nDo you wish to save the changes?";
    qvtest::expectBox(question, pf::IDCANCEL);
    EXPECT_FALSE(doc->SaveModified());
    qvtest::expectBox(question, pf::IDNO);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(doc->isModified());
    qvtest::expectBox(question, pf::IDYES);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(0, field("USF1040", 1, "Modified")->IsSet());
}

} // namespace
