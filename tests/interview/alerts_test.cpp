/*
 * Checks two alert features against fake modules: which alert questions the alert filter shows for
 * the review flags set on the federal module, and the override audit scripts written for each
 * module. The filter test seeds the EFAlerted global with -1 so a later check can tell whether the
 * filter wrote it. The override test builds copies with estimated and overridden fields and
 * compares the written scripts with stored fixtures byte for byte. It then writes them again to
 * see what a second run leaves.
 */
#include "core/question.h"
#include "fakemodules.h"
#include "script/alertfilter.h"
#include "script/overridescripts.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(AlertFilter, KindsAndReviewFlags) {
    struct Case {
        std::vector<const char*> flags;
        const char* images;
        bool shown;
        int efAlerted; // -1: EFAlerted not written
    };
    // Each row gives the review flags, the question's image list, whether the question is shown,
    // and what EFAlerted ends as. An IDB_EFALERT image alone fails under AllAlerts, but adding
    // IDB_REDALERT to the list passes. With EFQualifiesAlerts set, IDB_OVERRIDE passes and writes
    // 1, while adding EFByPass writes 0 instead.
    const Case cases[] = {
        {{"AllAlerts"}, "IDB_EFALERT", false, -1},
        {{"AllAlerts"}, "idb_efalert,IDB_REDALERT", true, -1},
        {{"AllAlerts"}, "IDB_EFQUALALERT", true, -1},
        {{"RedAlerts"}, "IDB_REDALERT", true, -1},
        {{"RedAlerts"}, "IDB_YELLOWALERT", false, -1},
        {{"RedAlerts"}, "IDB_GREENALERT", false, -1},
        {{"YellowAlerts", "GreenAlerts"}, "IDB_GREENALERT", true, -1},
        {{}, "IDB_REDALERT", false, -1},
        {{"EFQualifiesAlerts"}, "IDB_EFQUALALERT", true, 1},
        {{"EFQualifiesAlerts"}, "IDB_OVERRIDE", true, 1},
        {{"EFQualifiesAlerts", "EFByPass"}, "IDB_EFQUALALERT", true, 0},
        {{"EFQualifiesAlerts"}, "IDB_EFALERT", false, -1},
        {{"EFAlerts"}, "IDB_EFALERT", true, 1},
        {{"EFAlerts", "EFByPass"}, "IDB_EFALERT", true, 0},
        {{"EFAlerts"}, "IDB_OVERRIDE", true, 1},
        {{"EFAlerts"}, "IDB_EFQUALALERT", false, -1},
    };
    for (const Case& c : cases) {
        FakeFormManager fm;
        for (const char* flag : c.flags)
            fm.flags[flag] = 1;
        fm.globals["EFAlerted"].value = -1;
        FakeModuleSet modules;
        // The alert filter reads its flags through the module named FEDERAL, so the fake form
        // manager is registered under that code and marked active.
        modules.add("FEDERAL", true, &fm);
        Question q;
        q.lhImages = c.images;
        // Only the first flag goes into the failure label, so rows that differ only in later flags
        // print the same label.
        const std::string label =
            std::string(c.images) + " with " + (c.flags.empty() ? "no flag" : c.flags.front());
        EXPECT_EQ(c.shown, PassesAlertFilter(modules, q)) << label;
        EXPECT_EQ(c.efAlerted, fm.globals["EFAlerted"].value) << label;
    }
}

TEST(OverrideScripts, OneQuestionPerOverriddenOrEstimatedFieldByteForByte) {
    FakeFormManager fed;
    const int f1040 = fed.addForm("USF1040", {"WAGES", "TAXDUE"});
    const int w2 = fed.addForm("USDW2", {"BOX1"});
    FakeCopy* form = fed.addCopy(f1040);
    fed.addCopy(w2);
    FakeCopy* second = fed.addCopy(w2);
    // addCopy numbers fields from 1 in declaration order, so on the 1040 field 1 is WAGES and
    // field 2 is TAXDUE. On the W-2 field 1 is BOX1.
    form->fields[1].flags = FF_ESTIMATED | FF_HASVALUE;
    form->fields[2].flags = FF_OVERRIDDEN;
    second->fields[1].flags = FF_OVERRIDDEN;
    // The overridden BOX1 on the second W-2 carries element 2, and the fixture must match what the
    // writer produces for it.
    second->fields[1].element = 2;
    FakeFormManager illinois, inactive;
    inactive.addCopy(inactive.addForm("NYF201", {"X"}))->fields[1].flags = FF_OVERRIDDEN;
    FakeModuleSet modules;
    modules.add("FEDERAL", true, &fed);
    modules.add("IL", true, &illinois);
    modules.add("NY", false, &inactive);

    // The file names are appended straight to the root, so the test environment's root must
    // already end in a separator.
    const std::string dir = qvtest::env().root;
    OverrideScripts::Write(modules, dir, true, true, true);
    EXPECT_EQ(qvtest::readFile(qvtest::fixture("interview/alerts/AD_USOverrides.ivs")),
              qvtest::readFile(dir + "AD_USOverrides.ivs"));
    // A module with nothing overridden gets the frame alone; an inactive one no file.
    EXPECT_EQ(qvtest::readFile(qvtest::fixture("interview/alerts/AD_ILOverrides.ivs")),
              qvtest::readFile(dir + "AD_ILOverrides.ivs"));
    EXPECT_FALSE(std::filesystem::exists(dir + "AD_NYOverrides.ivs"));

    // Rewritten at every start: without estimates only the two overrides remain.
    OverrideScripts::Write(modules, dir, true, false, false);
    // After the second Write, the second override question no longer starts a text block. It is
    // now listed after a Next Audit line, and no text mentions electronically filed returns.
    const std::string again = qvtest::readFile(dir + "AD_USOverrides.ivs");
    EXPECT_EQ(std::string::npos, again.find("Override2\n\n<Text>"));
    EXPECT_NE(std::string::npos, again.find("<Next Audit>\nOverride2\n"));
    EXPECT_EQ(std::string::npos, again.find("electronically filed"));
}

} // namespace
