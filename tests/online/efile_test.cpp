/*
 * Tests the e-filing helpers in three groups. The first is the fixed tables: which modules file
 * electronically, the piggyback states, and server routing by service center. The second, through
 * EfileReturnTest on a fresh return, covers the e-file name, building the e-file file with the
 * copy transmitter (so its contents are exactly what the program handed over), the threads and
 * file modes involved, and a missing transmitter. The third covers filling filing-instruction
 * pages from the return and choosing the piggyback and worksheet options.
 */
#include "modules/efilemodules.h"
#include "modules/fieldhelpers.h"
#include "online/efilefile.h"
#include "online/efilename.h"
#include "online/efileoptions.h"
#include "online/efileservers.h"
#include "online/filinginstructions.h"
#include "online/transmitterlink.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "returntest.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace qv::efile;

namespace {

TEST(EfileTables, WhichModulesFileElectronically) {
    const std::pair<const char*, bool> cases[] = {
        {"FEDERAL", true}, {"wi", true},  {"West Virginia", true},  {"IL", true},
        {"NH", false},     {"TX", false}, {"NEW HAMPSHIRE", false}, {"", false},
    };
    // Names match regardless of case, and full state names count as well as codes. The empty name
    // is never an e-file module.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(expected, IsEfileModule(name)) << name;
    EXPECT_EQ(43u, kEfileSuffixStates.size());
    EXPECT_EQ(36u, kPiggyBackStates.size());
    EXPECT_TRUE(IsPiggyBackState("wv"));
    EXPECT_FALSE(IsPiggyBackState("CA")); // files electronically, but not with the federal return
}

TEST(EfileTables, ServiceCentreChoosesServerAndFolder) {
    struct Case {
        const char* centre;
        int server;
        const char* folder;
    };
    const Case cases[] = {
        {"ogden", 2, "OGDEN_02_FNL"},       {"", 2, "OGDEN_02_FNL"},
        {"Springfield", 2, "OGDEN_02_FNL"}, {"andover", 1, "ANDOVER_02_FNL"},
        {"AUSTIN", 2, "AUSTIN_02_FNL"},     {"Cincinnati", 1, "CINCINNATI_02_FNL"},
        {"memphis", 1, "MEMPHIS_02_FNL"},
    };
    // An unknown centre such as Springfield, or the empty string, routes like ogden: server 2 and
    // OGDEN_02_FNL.
    for (const Case& c : cases) {
        const UploadRoute route = RouteForServiceCenter(c.centre);
        EXPECT_EQ(c.server, route.server) << c.centre;
        EXPECT_EQ(c.folder, route.folder) << c.centre;
    }
}

class EfileReturnTest : public ReturnTest {
protected:
    void SetUp() override {
        ReturnTest::SetUp();
        ASSERT_TRUE(doc->OnNewDocument());
    }
    // Checks the field on copy 1 and refreshes it, so the checked state is applied before the next
    // step reads it.
    void check(const char* form, const char* name) {
        CField* f = field(form, 1, name);
        ASSERT_NE(nullptr, f) << name;
        f->SetChecked(1);
        f->Refresh();
    }
    // A field that does not exist reads as not set instead of failing.
    bool isSet(const char* form, const char* name) {
        CField* f = field(form, 1, name);
        return f && f->IsSet();
    }
    std::string fileName() {
        return FileName(FederalText(*federal(), "TPSSN"), Suffix(*federal()));
    }
};

TEST_F(EfileReturnTest, FileNameTakesTheSsnDigitsAndTheSuffix) {
    struct Case {
        const char* ssn;
        bool stateOnly;
        std::vector<const char*> checks; // on USWEFWksht
        const char* expected;
    };
    // The name is the SSN's first eight digits, a dot, the ninth digit, then the suffix. For
    // example, 123-45-6789 with no state gives "12345678.9ef". The suffix becomes a state code
    // only for a state-only return with that state checked. With no SSN only ".ef" remains.
    const Case cases[] = {
        {"123-45-6789", false, {}, "12345678.9ef"},
        {"123-45-6789", false, {"SOil"}, "12345678.9ef"}, // only counts for a state-only return
        {"123-45-6789", true, {}, "12345678.9ef"},
        {"123-45-6789", true, {"SOil"}, "12345678.9il"},
        {"987-65-4321", true, {"Onlyil", "SOwi"}, "98765432.1il"}, // IL comes before WI
        {"987-65-4321", true, {"SOwi"}, "98765432.1wi"},
        {"", false, {}, ".ef"},
    };
    for (const Case& c : cases) {
        // Each case starts a new document so that fields checked in an earlier case do not carry
        // over.
        ASSERT_TRUE(doc->OnNewDocument());
        if (*c.ssn)
            setText("USF1040", 1, "SSN", c.ssn);
        SetFieldByName(*modules.federal(), "StateEFOnly", c.stateOnly);
        for (const char* name : c.checks)
            check("USWEFWksht", name);
        EXPECT_EQ(c.expected, fileName()) << c.ssn << " " << c.stateOnly;
    }
    EXPECT_EQ("12345678.9ef", UploadPageFileName("123-45-6789", "ef"));
}

// Saves a return that has a W-2 copy, a history entry and a pushed question page, then builds the
// e-file file through the copy transmitter. The history and pointer-array entries are in the saved
// return but not in the e-file file. The W-2 form data is kept, and the temp1/temp2 work files are
// gone.
TEST_F(EfileReturnTest, TheEfileCopyCarriesNoHistory) {
    addCopy("USDW2");
    setText("USDW2", 1, "EMPLOYER", "Acme");
    setText("USF1040", 1, "SSN", "123-45-6789");
    qv::HistoryEntry visit;
    visit.title = "Form W-2";
    visit.module = "FEDERAL";
    visit.ref = qv::FieldRef{1, 2, 1, 3};
    history.setIndex(history.add(visit));
    Question page;
    page.script = "IV_USStep3";
    page.name = "Wages";
    pages.push(page);
    const std::string path = at("Smith.ta2");
    ASSERT_TRUE(doc->DoSave(path));
    const TransmitterLink copier(store.get(), pf::progDir() + "pftest_copytransmitter.so");

    const std::string efile = CreateEfileFile(*doc, copier);

    ASSERT_EQ(pf::writableProgDir() + "EFiles/12345678.9ef", efile);
    const std::vector<std::string> inReturn = listed(path);
    const std::vector<std::string> inEfile = listed(efile);
    for (const char* name : {"APPFINAL02HISTORY", "APPF02PTRARRAY"}) {
        EXPECT_NE(inReturn.end(), std::find(inReturn.begin(), inReturn.end(), name)) << name;
        EXPECT_EQ(inEfile.end(), std::find(inEfile.begin(), inEfile.end(), name)) << name;
    }
    EXPECT_NE(inEfile.end(), std::find(inEfile.begin(), inEfile.end(), "FORMDATA_FEDERAL_USDW2_1"));
    EXPECT_FALSE(fs::exists(pf::writableProgDir() + "EFiles/temp1.fil"));
    EXPECT_FALSE(fs::exists(pf::writableProgDir() + "EFiles/temp2.fil"));
}

// The program's main thread outlives every load of the transmitter: what the library's code
// makes there per thread (its TLS libraries do it while unloading) would stay behind, pointing
// into a library that is gone. Loading, asking, using and unloading happen elsewhere.
TEST_F(EfileReturnTest, TheTransmitterIsLoadedUsedAndUnloadedOffTheCallingThread) {
    const std::string library = pf::progDir() + "pftest_copytransmitter.so";
    // The version query itself loads and unloads the library. The log holds exactly that one pair
    // of lines, both off the main thread.
    EXPECT_EQ(pf::makeVersion(0, 1, 0, 0), pf::libraryFileVersion(library));
    EXPECT_EQ("loaded off the main thread\nunloaded off the main thread\n",
              qvtest::readFile(pf::progDir() + "pftest_loads.log"));

    setText("USF1040", 1, "SSN", "123-45-6789");
    ASSERT_TRUE(doc->DoSave(at("Smith.ta2")));
    const TransmitterLink copier(store.get(), library);
    ASSERT_EQ(pf::writableProgDir() + "EFiles/12345678.9ef", CreateEfileFile(*doc, copier));
    // Two operations, building and packing: each made its state and ended it before returning.
    EXPECT_EQ("made\nended\nmade\nended\n",
              qvtest::readFile(pf::progDir() + "pftest_threadstate.log"));
}

// Under the usual umask 022 the return, the work folder and the e-file file (SSNs, bank
// accounts) are still the owner's alone.
TEST_F(EfileReturnTest, TheReturnAndTheEfileAreTheOwnersAlone) {
    // The umask is restored right after the e-file file is built, before any assertion can return
    // early. The return and e-file file must come out 0600 and the EFiles folder 0700.
    const mode_t mask = ::umask(022);
    setText("USF1040", 1, "SSN", "123-45-6789");
    const std::string path = at("Smith.ta2");
    ASSERT_TRUE(doc->DoSave(path));
    const TransmitterLink copier(store.get(), pf::progDir() + "pftest_copytransmitter.so");
    const std::string efile = CreateEfileFile(*doc, copier);
    ::umask(mask);
    ASSERT_NE("", efile);
    const auto mode = [](const std::string& p) {
        return fs::status(p).permissions() & fs::perms::all;
    };
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, mode(path));
    EXPECT_EQ(fs::perms::owner_all, mode(pf::writableProgDir() + "EFiles"));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, mode(efile));
}

// A transmitter library that cannot be found makes CreateEfileFile return the empty string and
// leave neither the e-file file nor a work file behind.
TEST_F(EfileReturnTest, AMissingTransmitterCreatesNothing) {
    setText("USF1040", 1, "SSN", "123-45-6789");
    ASSERT_TRUE(doc->DoSave(at("Smith.ta2")));
    const TransmitterLink missing(store.get(), pf::progDir() + "NoSuchTransmit.so");
    EXPECT_EQ("", CreateEfileFile(*doc, missing));
    EXPECT_FALSE(fs::exists(pf::writableProgDir() + "EFiles/12345678.9ef"));
    EXPECT_FALSE(fs::exists(pf::writableProgDir() + "EFiles/temp1.fil"));
}

// Packs a one-line page into each instruction archive and builds the filing instructions. The
// FORMFIELD tag is replaced by the formatted value of USF1040.L7, which here comes from the W-2:
// 4321000 in cents shows as $43,210.00.
TEST_F(EfileReturnTest, FilingInstructionPagesAreFilledInFromTheReturn) {
    il()->SetActive(true);
    addCopy("USDW2");
    setMoney("USDW2", 1, "WAGES", 4321000);
    const std::string page = at("page.html");
    qvtest::writeFile(page, "<P>Wages: <!FORMFIELD FIELD=USF1040.L7></P>");
    for (const char* archive : {"TAX GUIDE.DAT", "IL INSTRUCTIONS.DAT"}) {
        const std::string entry = std::string(archive) == "TAX GUIDE.DAT"
                                      ? std::string("FILE_USWEFFILINGINST")
                                      : std::string("FILE_ILWEFFILINGINST");
        // The test's program folder links to the built archives: replace the link, never
        // write through it.
        fs::remove(pf::progDir() + archive);
        const qvtest::ToolRun run =
            qvtest::runTool("qvdat", {"pack", pf::progDir() + archive, entry + "=" + page});
        ASSERT_EQ(0, run.status) << run.err;
    }
    // The modified flag is cleared first, so the final check shows that building the pages marked
    // the return modified.
    doc->SetReturnModified(false);

    EXPECT_EQ(1, BuildFilingInstructions(*doc));

    for (const char* entry : {"EF_USWEFFILINGINST", "EF_ILWEFFILINGINST"}) {
        std::string text(file.GetLength(entry), '\0');
        ASSERT_EQ(1, file.Get(entry, text.data())) << entry;
        EXPECT_EQ("<P>Wages: $43,210.00</P>", text) << entry;
    }
    EXPECT_TRUE(doc->isModified());
}

TEST(EfileOptions, TheOneEfileStateRidesWithTheFederalReturn) {
    struct Case {
        std::vector<std::string> states;
        bool fedState;
        bool stateOnly;
        const char* field;
    };
    // A field is named only with exactly one piggyback e-file state among the states, a
    // federal-and-state return, and not state-only. NH does not count, so {"NH","WI"} gives
    // piggybackWI, while IL files on its own.
    const Case cases[] = {
        {{"NH", "WI"}, true, false, "piggybackWI"},
        {{"IL"}, true, false, ""}, // files electronically, but on its own
        {{"WI"}, false, false, ""},
        {{"WI"}, true, true, ""},
        {{"WI"}, false, true, ""},
        {{"WI", "OH"}, true, false, ""}, // two e-file states: the user chooses
        {{}, true, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.field, PiggyBackField(c.states, c.fedState, c.stateOnly))
            << c.states.size() << c.fedState << c.stateOnly;
}

// With IL active and FedStateEF set, SetEfileOptions does not set piggybackIL. The piggyback
// options form one group: setting piggybackOH clears piggybackWI. A name the worksheet lacks
// returns false.
TEST_F(EfileReturnTest, WorksheetOptionsAreSetAsTheUserWould) {
    il()->SetActive(true);
    SetFieldByName(*modules.federal(), "FedStateEF", true);
    SetEfileOptions(modules);
    EXPECT_FALSE(isSet("USWEFWksht", "piggybackIL"));
    EXPECT_TRUE(SetWorksheetOption(*federal(), "piggybackWI"));
    EXPECT_TRUE(isSet("USWEFWksht", "piggybackWI"));
    EXPECT_TRUE(SetWorksheetOption(*federal(), "piggybackOH")); // one choice of the group
    EXPECT_FALSE(isSet("USWEFWksht", "piggybackWI"));
    EXPECT_TRUE(SetWorksheetOption(*federal(), "SOil"));
    EXPECT_TRUE(isSet("USWEFWksht", "SOil"));
    EXPECT_NE(0, field("USWEFWksht", 1, "SOil")->TestFlag(FF_ENTERED));
    EXPECT_FALSE(SetWorksheetOption(*federal(), "NoSuchField"));
}

} // namespace
