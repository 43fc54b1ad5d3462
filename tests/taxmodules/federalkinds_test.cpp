// The federal module's form kinds beyond the 1040's data entry: which kinds may own which,
// default copies and limits, the names the program reaches by name, Forms 1040A, 1040EZ and
// 1040X, the review figures USFAudit's Prepare works out, and the depreciation worksheets.
#include "moduletest.h"

#include <quorva/printitem.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// Converts a dollar amount to whole cents, rounding half away from zero, because the int64 cast
// truncates toward zero. For example, D(1016.20) gives about 101620.0, plus 0.5, which truncates
// to 101620. D(-1000) gives -100000 minus 0.5, which truncates back to -100000. As a constexpr
// function it can also build the constant tables below.
constexpr std::int64_t D(double dollars) {
    return std::int64_t(dollars * 100 + (dollars < 0 ? -0.5 : 0.5));
}

using FederalKindsTest = TaxModuleTest;

// Which parent kinds each child kind may be made under; every other pair is refused.
const std::map<std::string, std::set<std::string>> kPairs = {
    {"USF4562",
     {"USDPARTK1", "USSCHCSTEMP", "USDSCORPK1", "USSCHA", "USSCHEP1", "USSCHC", "USF2106",
      "USF4835", "USSCHF"}},
    {"USF6198",
     {"USDPARTK1", "USSCHCSTEMP", "USDSCORPK1", "USSCHEP1", "USSCHC", "USF4835", "USSCHF"}},
    {"USWCOVERDELL", {"USD1099R"}},
    {"USWSGR", {"USD1099R", "USDRRB1099R"}},
    {"USF8829", {"USSCHCSTEMP", "USSCHC"}},
    {"USWSEHEALTH", {"USDPARTK1", "USDSCORPK1", "USSCHC", "USSCHF"}},
    {"USDW2C", {"USDW2"}},
    {"USWVACHM", {"USSCHEP1"}},
    {"USD1099MISC", {"USSCHC"}},
    {"USW8814CGD", {"USF8814"}},
    {"USW4562AM", {"USF4562"}},
    {"USSCHCSTEMP", {"USDW2"}},
    {"USWLISTED", {"USWDEPR"}},
    {"USDBUSASSDEPR", {"USWDEPR"}},
    {"USWACRS", {"USF4562"}},
    {"USWAMORT", {"USF4562"}},
    {"USWDEPR", {"USF4562"}},
    {"USW4562P2", {"USF4562"}},
};

// Takes its argument by value and returns an upper-cased copy, so form names from GetFormName
// match the upper-case keys of kPairs. Each char goes through unsigned char first, since
// std::toupper is undefined for negative values other than EOF.
std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Checks the pair table in both directions. Every table entry must exist in the module, and every
// form the module has must report exactly the parents the table gives it. Every other ordered pair
// of forms is checked as well, so the test grows with the square of the form count.
TEST_F(FederalKindsTest, ParentAndChildKindsFollowThePairTable) {
    CFormManager* fm = formManager("FEDCALC.so");
    std::map<std::string, int> index;
    // Form numbers run from 1 through GetFormCount inclusive. If two forms had the same name once
    // upper-cased, the later number would win in the index.
    for (int form = 1; form <= fm->GetFormCount(); ++form)
        index[upper(text([&](char* b, int n) { fm->GetFormName(b, n, form); }))] = form;
    // These asserts stop the test before the loops below, which only walk names found in the
    // module. Without them, a table entry the module lacks would never be checked.
    for (const auto& [childName, parents] : kPairs) {
        ASSERT_TRUE(index.count(childName)) << childName;
        ASSERT_TRUE(std::all_of(parents.begin(), parents.end(),
                                [&](const std::string& p) { return index.count(p) > 0; }));
    }
    // A form whose name is not a key of kPairs is treated as one with no parent at all.
    for (const auto& [name, form] : index) {
        const auto pair = kPairs.find(name);
        const bool isChild = pair != kPairs.end();
        EXPECT_EQ(fm->IsMadeFromParent(form) != 0, isChild) << name;
        // None of the federal kinds is made from a federal parent, whether or not it is a child.
        EXPECT_EQ(fm->IsMadeFromFederalParent(form), 0) << name;
        EXPECT_EQ(fm->GetParentFormCount(form), isChild ? int(pair->second.size()) : 0) << name;
        std::set<std::string> listed;
        // Parents are listed from 1 to GetParentFormCount. Collecting their names into a set makes
        // the comparison below ignore the order GetParentForm returns them in.
        for (int n = 1; n <= fm->GetParentFormCount(form); ++n) {
            const int parent = fm->GetParentForm(form, n);
            listed.insert(upper(text([&](char* b, int s) { fm->GetFormName(b, s, parent); })));
        }
        EXPECT_EQ(listed, isChild ? pair->second : std::set<std::string>{}) << name;
        // For each candidate parent, GetFormRelation and a positive GetMaxChildCopies must both
        // hold exactly when the table lists the pair. For example, USWDEPR under USF4562 must be
        // allowed, while USWDEPR under USSCHC must be refused on both counts.
        for (const auto& [parentName, parent] : index) {
            const bool allowed = isChild && pair->second.count(parentName) > 0;
            EXPECT_EQ(fm->GetFormRelation(parent, form) != 0, allowed)
                << parentName << " -> " << name;
            EXPECT_EQ(fm->GetMaxChildCopies(parent, form) > 0, allowed)
                << parentName << " -> " << name;
        }
    }
}

// Three levels deep: a Schedule C owns a Form 4562, which owns an asset, which owns its sale.
TEST_F(FederalKindsTest, DeletingABusinessTakesItsWholeTree) {
    // Each test gets its own form manager from the module's shared object. Kinds are looked up
    // with mixed case, as "USSchC" here against "USSCHC" in the table.
    CFormManager* fm = formManager("FEDCALC.so");
    CFormCopy* business = newCopy(fm, "USSchC");
    CFormCopy* f4562 = newCopy(fm, "USF4562");
    CFormCopy* asset = newCopy(fm, "USWDEPR");
    CFormCopy* sale = newCopy(fm, "USDBUSASSDEPR");
    ASSERT_TRUE(business && f4562 && asset && sale);
    // Links are made from the top down, each child under a copy that already exists, so every step
    // is a pair kPairs allows.
    f4562->SetParentCopy(business, 1);
    asset->SetParentCopy(f4562, 1);
    sale->SetParentCopy(asset, 1);
    // Three GetParentCopy hops from the sale climb through the asset and the Form 4562 to the
    // Schedule C.
    EXPECT_EQ(sale->GetParentCopy()->GetParentCopy()->GetParentCopy(), business);
    // Only the direct child is counted, so the business has one related copy and not three. The
    // asset is reached by taking related copy 1 twice, and these indexes start at 1.
    EXPECT_EQ(fm->CountRelatedCopies(business), 1);
    EXPECT_EQ(fm->GetRelatedCopy(fm->GetRelatedCopy(business, 1), 1), asset);
    EXPECT_EQ(fm->GetChildCopyCount(asset, fm->FindForm("USDBUSASSDEPR")), 1);
    // Deleting the root alone must remove all four copies. The loop checks every kind in the
    // chain, so a grandchild left behind would fail.
    fm->DeleteFormCopy(business);
    for (const char* kind : {"USSchC", "USF4562", "USWDEPR", "USDBUSASSDEPR"})
        EXPECT_EQ(fm->GetCopyCount(fm->FindForm(kind)), 0) << kind;
}

// Sorts the module's kinds into those made with the defaults and those made only on demand. It
// then checks the one-copy limit, repeated default creation and the review form's flags.
TEST_F(FederalKindsTest, DefaultCopiesAndLimits) {
    CFormManager* fm = formManager("FEDCALC.so");
    // Made by CreateDefaultForms, reached as copy number 1.
    for (const char* kind :
         {"USF1040", "USF1040A", "USF1040EZ", "USFAudit", "USFInterview", "USFInterviewA", "USWRec",
          "USW1040SUPP", "USWEFWksht", "USSchD", "USWFilingInst", "USWAverages", "USWEFQual"}) {
        // A positive number confirms the kind is known before its copies are counted.
        const int form = fm->FindForm(kind);
        ASSERT_GT(form, 0) << kind;
        EXPECT_EQ(fm->GetCopyCount(form), 1) << kind;
        EXPECT_NE(fm->FindFormCopy(form, 1), nullptr) << kind;
        // Each default kind carries FMF_ALWAYS, and has exactly one copy that copy number 1
        // reaches.
        EXPECT_NE(fm->TestFormFlag(form, FMF_ALWAYS), 0) << kind;
    }
    // Made when the program opens or prints them.
    for (const char* kind : {"USDW4", "USF1040X", "USWJtVsSep", "USWPriorYr", "USWTaxCalc",
                             "USWRALAPP", "FEDERALSummary", "FDetails", "USWD1P1", "USWD1P2"}) {
        // These kinds have no copy after setup and allow at most one, which the summary checks
        // below rely on.
        const int form = fm->FindForm(kind);
        ASSERT_GT(form, 0) << kind;
        EXPECT_EQ(fm->GetCopyCount(form), 0) << kind;
        EXPECT_EQ(fm->GetMaxCopies(form), 1) << kind;
    }
    // The summary keeps one copy numbered 1, also after it was deleted and made again.
    const int summary = fm->FindForm("federalsummary");
    // The first add yields copy number 1. A second add returns null because the limit is one.
    // After a delete, the next copy is numbered 1 again, not 2.
    CFormCopy* first = fm->AddFormCopy(summary, 1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCopyNumber(), 1);
    EXPECT_EQ(fm->AddFormCopy(summary, 1, 0), nullptr);
    fm->DeleteFormCopy(first);
    EXPECT_EQ(fm->AddFormCopy(summary, 1, 0)->GetCopyNumber(), 1);
    // The summary gets order 0 when the category mask combines forms, documents and worksheets.
    EXPECT_EQ(fm->GetCategoryOrder(summary, CAT_FORMS | CAT_DOCUMENTS | CAT_WORKSHEETS), 0);
    // Defaults are made once however often the program asks.
    fm->CreateDefaultForms();
    EXPECT_EQ(fm->GetCopyCount(fm->FindForm("USFAudit")), 1);
    // The review forms are the module's, not the user's data.
    CFormCopy* audit = fm->GetFormCopy(fm->FindForm("USFAudit"), 1);
    // The review copy is both required and marked as not data. The 1040 copy is the contrast,
    // since it must not carry CF_NOTDATA.
    EXPECT_NE(audit->TestFlag(CF_REQUIRED), 0);
    EXPECT_NE(audit->TestFlag(CF_NOTDATA), 0);
    EXPECT_EQ(fm->GetFormCopy(fm->FindForm("USF1040"), 1)->TestFlag(CF_NOTDATA), 0);
}

// A reference form deleted in the explorer comes back at once (the explorer tells the user
// it was recreated); Schedule D comes back only while sales feed it.
TEST_F(FederalKindsTest, FormsMadeFromOthersAreRecreated) {
    // The 1040EZ counts as one transfer form, and Schedule D does too once a sale exists. Such a
    // form comes back after DeleteFormCopy while its source is present.
    CFormManager* fm = formManager("FEDCALC.so");
    const int ez = fm->FindForm("USF1040EZ");
    CFormCopy* copy = fm->GetFormCopy(ez, 1);
    // The 1040EZ copy is not CF_REQUIRED, so deleting it succeeds (it returns 1) and the copy
    // count stays at 1 only because it is remade.
    EXPECT_EQ(copy->TestFlag(CF_REQUIRED), 0);
    ASSERT_EQ(fm->GetTransferFormCount(ez), 1); // made from the 1040
    EXPECT_EQ(fm->DeleteFormCopy(copy), 1);
    EXPECT_EQ(fm->GetCopyCount(ez), 1);
    const int schD = fm->FindForm("USSchD");
    // With no sales on the return, Schedule D stays deleted: its count drops to 0.
    fm->DeleteFormCopy(fm->GetFormCopy(schD, 1));
    EXPECT_EQ(fm->GetCopyCount(schD), 0);
    // A sale is added and defaults are made again before copy 1 is fetched. The earlier delete
    // left no Schedule D copy to fetch otherwise.
    newCopy(fm, "USDCAPGAIN");
    fm->CreateDefaultForms();
    fm->DeleteFormCopy(fm->GetFormCopy(schD, 1));
    EXPECT_EQ(fm->GetCopyCount(schD), 1);
    EXPECT_EQ(fm->GetTransferFormCount(schD), 1);
}

// Form-qualified and module-global names the program reaches by name, with the types it
// reads them as.
TEST_F(FederalKindsTest, NamedFieldsHaveTheirTypes) {
    // Checks that each form-qualified name resolves and reads as the expected field type.
    // Module-global names must resolve without a form, and the generated per-state names must
    // exist.
    CFormManager* fm = formManager("FEDCALC.so");
    // The form, a field name on it, and the FT_ type a copy's field must report.
    struct Qualified {
        const char* form;
        const char* field;
        int type;
    };
    // Names are given in varied case, such as "USWEFWKSHT" against "USWEFWksht" and "wv" against
    // "NY". These cases pass only if form and field lookup ignore case.
    for (const Qualified& q : {
             Qualified{"USF1040", "SSN", FT_SSN},
             {"USFInterviewA", "Step1Comp", FT_CHECK},
             {"USFInterview", "AlertsFromIV", FT_CHECK},
             {"USWRec", "NY", FT_CHECK},
             {"USWRec", "wv", FT_CHECK},
             {"USW1040SUPP", "STATENAME", FT_TEXT},
             {"USWEFWKSHT", "Onlyil", FT_CHECK},
             {"USWEFWksht", "SOnh", FT_CHECK},
             {"USWEFWksht", "piggybackOH", FT_OPTION},
             {"USWEFWksht", "TPSSPIN", FT_INTEGER},
             {"USWEFWksht", "SPSSPIN", FT_INTEGER},
             {"USWEFWksht", "EROPIN", FT_INTEGER},
             {"USSchD", "GAINSKEEPERIMPORT", FT_CHECK},
             {"USWDEPR", "DPIS", FT_DATE},
             {"USWDEPR", "VIEWPER", FT_TEXT},
             {"USWDEPR", "CYSEC179REP", FT_MONEY},
             {"USWDEPR", "STATEDEPR", FT_MONEY},
             {"USWACRS", "OTHMETH", FT_TEXT},
             {"USWACRS", "OTHDEPR", FT_MONEY},
             {"USWAMORT", "NYAMORT", FT_MONEY},
             {"USWAMORT", "BUSNAME", FT_TEXT},
             {"USDBUSASSDEPR", "ACQUIRED", FT_DATE},
             {"USDBUSASS", "GAIN", FT_MONEY},
             {"FDetails", "Exit", FT_CHECK},
         }) {
        // Field numbers are per form. A copy is still needed, because the type is read from a
        // copy's field.
        const int form = fm->FindForm(q.form);
        const int number = fm->FindField(form, q.field, 0);
        ASSERT_GT(number, 0) << q.form << "." << q.field;
        // Default kinds already have copy 1. Kinds such as USWDEPR, USWACRS or FDetails get a
        // fresh copy here, which stays in the manager for later rows of the loop.
        CFormCopy* copy = fm->GetCopyCount(form) ? fm->GetFormCopy(form, 1) : newCopy(fm, q.form);
        EXPECT_EQ(copy->GetField(number)->GetType(), q.type) << q.form << "." << q.field;
    }
    // FindField returns 0 for a name the form lacks, the same value the ASSERT_GT above guards
    // against.
    EXPECT_EQ(fm->FindField(fm->FindForm("USWRec"), "TX", 0), 0); // no income tax there
    // TPSSPIN is an integer field that accepts values up to 99999.
    EXPECT_EQ(field(fm, "USWEFWksht", 1, "TPSSPIN")->GetLongMax(), 99999);

    // A name the program reaches with no form, and the type it reads it as.
    struct Global {
        const char* name;
        int type;
    };
    // GetFieldByName returns null for an unknown name. The ASSERT stops before GetType could be
    // called on null.
    for (const Global& g : {Global{"HaveRentInc", FT_CHECK},
                            {"HavePensions", FT_CHECK},
                            {"HaveKidTax", FT_CHECK},
                            {"EICMsg1", FT_CHECK},
                            {"LivesInOH", FT_CHECK},
                            {"LivesInWY", FT_CHECK},
                            {"LivesInEFState", FT_CHECK},
                            {"PiggyBackIL", FT_OPTION},
                            {"STATEQNAY", FT_CHECK},
                            {"StateEFOnly", FT_CHECK},
                            {"AllAlerts", FT_CHECK},
                            {"EFQualifiesAlerts", FT_CHECK},
                            {"EFByPass", FT_CHECK},
                            {"EFAlerted", FT_CHECK},
                            {"Overridden", FT_INTEGER},
                            {"HaveEFStatesAttached", FT_CHECK},
                            {"fedef", FT_CHECK},
                            {"EFN", FT_CHECK},
                            {"PiggyBackN", FT_CHECK},
                            {"OLState", FT_TEXT},
                            {"ClientState", FT_TEXT},
                            {"CC_Number", FT_TEXT},
                            {"ServiceCenter", FT_TEXT},
                            {"efefopin", FT_TEXT},
                            {"Step1Comp", FT_CHECK}}) {
        // Global lookup returns a CField directly, without a form or copy number.
        CField* f = fm->GetFieldByName(g.name);
        ASSERT_NE(f, nullptr) << g.name;
        EXPECT_EQ(f->GetType(), g.type) << g.name;
    }
    // Every name the program reads or writes without naming a form.
    std::vector<std::string> names = {"TaxpayerSSN",
                                      "TaxpayerLName",
                                      "TaxpayerFName",
                                      "TaxpayerMName",
                                      "ClientEmail",
                                      "CombNames",
                                      "TPSSN",
                                      "OLState",
                                      "CC_Type",
                                      "CC_Number",
                                      "ServiceCenter",
                                      "ClientState",
                                      "EFIN",
                                      "eftpsspin",
                                      "efspsspin",
                                      "eftpbdate",
                                      "efspbdate",
                                      "efdate",
                                      "efefopin",
                                      "RefundOwe",
                                      "StopPrint",
                                      "NoFormText",
                                      "HaveWages",
                                      "HaveInvInc",
                                      "HaveBusInc",
                                      "HaveRentInc",
                                      "HavePensions",
                                      "HaveStRefund",
                                      "HaveSSB",
                                      "HaveOthInc",
                                      "HaveIRA",
                                      "HaveEducation",
                                      "HaveOthAdj",
                                      "HaveTaxes",
                                      "HaveChildCare",
                                      "HaveKidTax",
                                      "HaveChildTax",
                                      "HaveUnderPay",
                                      "EICMsg1",
                                      "EICMsg2",
                                      "LivesInPBEFState",
                                      "LivesInEFState",
                                      "STATEQNAY",
                                      "FedStateEF",
                                      "StateEFOnly",
                                      "AllAlerts",
                                      "RedAlerts",
                                      "YellowAlerts",
                                      "GreenAlerts",
                                      "EFAlerts",
                                      "EFQualifiesAlerts",
                                      "EFByPass",
                                      "EFAlerted",
                                      "Modified",
                                      "HaveEFStatesAttached",
                                      "fedef",
                                      "StandAloneCA",
                                      "Overridden",
                                      "Otherma",
                                      "EFileFTPOK",
                                      "EFN",
                                      "PiggyBackN"};
    // Each of these 43 codes adds a LivesIn name, and all but NH also add a PiggyBack name. That
    // makes 43 LivesIn names plus 42 PiggyBack names on top of the fixed list.
    for (const char* code :
         {"AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "GA", "HI", "IA", "ID", "IL", "IN", "KS",
          "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ",
          "NM", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VA", "VT", "WI", "WV"}) {
        // Names are built by plain concatenation, for example "LivesIn" + "OH" gives "LivesInOH".
        names.push_back(std::string("LivesIn") + code);
        if (std::string(code) != "NH")
            names.push_back(std::string("PiggyBack") + code);
    }
    // These eight codes get only a LivesIn name; no PiggyBack name is checked for them.
    for (const char* code : {"AK", "TX", "WA", "FL", "SD", "TN", "NV", "WY"})
        names.push_back(std::string("LivesIn") + code);
    // Only existence is checked here; the types of these names are covered by the list above.
    for (const std::string& name : names)
        EXPECT_NE(fm->GetFieldByName(name.c_str()), nullptr) << name;
    // Global lookup ignores case: both spellings must return the same field pointer, not merely
    // two non-null ones.
    EXPECT_EQ(fm->GetFieldByName("LivesInNH"), fm->GetFieldByName("livesinnh"));
    // The only piggyback name expected to be missing is NH's, which the loop above skips.
    EXPECT_EQ(fm->GetFieldByName("PiggyBackNH"), nullptr); // NH returns are not e-filed
}

// The state a return rides with is one choice: choosing another clears the first, and the
// program's PiggyBack<XX> names read the same choice.
TEST_F(FederalKindsTest, PiggyBackStateIsOneChoice) {
    // The worksheet's copy 1 comes from the defaults. Its option fields are reached by
    // form-qualified lookup, while the same choice is read back through the global PiggyBack
    // names.
    CFormManager* fm = formManager("FEDCALC.so");
    const int form = fm->FindForm("USWEFWksht");
    CFormCopy* ws = fm->FindFormCopy(form, 1);
    const int oh = fm->FindField(form, "piggybackOH", 0);
    const int il = fm->FindField(form, "piggybackIL", 0);
    // A positive group number means the field belongs to an option group. Sharing OH's group with
    // IL is what makes choosing one clear the other.
    ASSERT_GT(ws->GetOptionGroup(oh), 0);
    EXPECT_EQ(ws->GetOptionGroup(oh), ws->GetOptionGroup(il));
    // Selecting OH sets PiggyBackOH. Selecting IL then clears PiggyBackOH and sets PiggyBackIL,
    // which shows the global names track the group's single choice.
    ws->SelectOption(oh);
    EXPECT_NE(fm->GetFieldFlag("PiggyBackOH"), 0);
    ws->SelectOption(il);
    EXPECT_EQ(fm->GetFieldFlag("PiggyBackOH"), 0);
    EXPECT_NE(fm->GetFieldFlag("PiggyBackIL"), 0);
    // Where the taxpayer lives decides the e-file flags.
    enterCheck(fm->GetFieldByName("LivesInNH"), 1);
    EXPECT_EQ(fm->GetFieldFlag("LivesInEFState"), 0);
    EXPECT_EQ(fm->GetFieldFlag("LivesInPBEFState"), 0);
    // CA raises LivesInEFState but leaves LivesInPBEFState clear. OH, entered next, is what raises
    // LivesInPBEFState.
    enterCheck(fm->GetFieldByName("LivesInCA"), 1); // e-file, but not with the federal return
    EXPECT_NE(fm->GetFieldFlag("LivesInEFState"), 0);
    EXPECT_EQ(fm->GetFieldFlag("LivesInPBEFState"), 0);
    enterCheck(fm->GetFieldByName("LivesInOH"), 1);
    EXPECT_NE(fm->GetFieldFlag("LivesInPBEFState"), 0);
}

// Fixture for the reference forms that are worked out from the 1040: the 1040A, the 1040EZ, the
// 1040X and the planning worksheets. Every test starts from a fresh form manager.
class ReferenceFormsTest : public TaxModuleTest {
protected:
    void SetUp() override { fm = formManager("FEDCALC.so"); }
    // Choice 0 of FS is the filing status the comments here call single. One W-2 carries the wages
    // and withholding.
    void singleReturn(std::int64_t wages, std::int64_t withheld, std::int64_t interest) {
        enterChoice(field(fm, "USF1040", 1, "FS"), 0);
        CFormCopy* w2 = newCopy(fm, "USDW2");
        enterMoney(field(w2, "WAGES"), wages);
        enterMoney(field(w2, "FEDWH"), withheld);
        // A 1099-INT copy is made only for nonzero interest. The short-form cases therefore start
        // with no interest copy at all.
        if (interest)
            enterMoney(field(newCopy(fm, "USD1099INT"), "INTEREST"), interest);
    }
    // Reads the Qualifies flag from copy 1 of the named form.
    bool qualifies(const char* form) { return field(fm, form, 1, "Qualifies")->IsSet() != 0; }
    CFormManager* fm = nullptr;
};

// 30,000 of wages plus 500 of interest gives the 1040's refund of 376. The 1040A lines must equal
// the matching 1040 lines, and the 1040EZ lines must equal worked figures.
TEST_F(ReferenceFormsTest, Form1040AAndEZShowThe1040sFiguresProtected) {
    // 30,500 - 4,700 - 3,000 = 22,800; row 22,800-22,850 at 22,825: 600 + 15% x 16,825 =
    // 3,123.75 -> 3,124; withheld 3,500, refund 376.
    singleReturn(D(30000), D(3500), D(500));
    // Asserts the 1040's refund first, so a wrong base figure stops the test instead of failing
    // every line below.
    ASSERT_EQ(money(fm, "USF1040", "L71a"), D(376));
    // Each pair is a 1040A line and the 1040 line it must equal. For example, the 1040A's L45a
    // refund equals the 1040's L71a.
    const std::pair<const char*, const char*> lines1040A[] = {
        {"L7", "L7"},   {"L8a", "L8a"}, {"L15", "L22"},   {"L21", "L35"}, {"L24", "L38"},
        {"L26", "L40"}, {"L27", "L41"}, {"L28", "L42"},   {"L38", "L61"}, {"L39", "L62"},
        {"L43", "L69"}, {"L44", "L70"}, {"L45a", "L71a"}, {"L47", "L73"}};
    for (const auto& [line, from] : lines1040A)
        EXPECT_EQ(money(fm, "USF1040A", line), money(fm, "USF1040", from)) << line;
    // Traced: L1 wages 30,000, L2 interest 500, L4 total 30,500. L5 is 4,700 + 3,000 = 7,700, so
    // L6 taxable is 22,800. L10 tax is 3,124 and L7 withheld is 3,500, giving a refund of 376 on
    // L11a and nothing owed on L12.
    const std::pair<const char*, std::int64_t> linesEZ[] = {
        {"L1", D(30000)}, {"L2", D(500)},  {"L4", D(30500)}, {"L5", D(7700)},  {"L6", D(22800)},
        {"L7", D(3500)},  {"L9", D(3500)}, {"L10", D(3124)}, {"L11a", D(376)}, {"L12", 0}};
    for (const auto& [line, value] : linesEZ)
        EXPECT_EQ(money(fm, "USF1040EZ", line), value) << line;
    EXPECT_TRUE(qualifies("USF1040A"));
    EXPECT_TRUE(qualifies("USF1040EZ"));
    // Every field is the module's: the user cannot type into either form.
    for (const char* form : {"USF1040A", "USF1040EZ"}) {
        const int f = fm->FindForm(form);
        for (int n = 1; n <= fm->GetFieldCount(f); ++n)
            EXPECT_NE(fm->GetFormCopy(f, 1)->GetField(n)->TestFlag(FF_PROTECTED), 0) << form;
        EXPECT_EQ(field(fm, form, 1, "Needed")->IsSet(), 0); // not printed with the return
    }
}

// Starts each case from the same single return and makes one change. It then checks whether the
// return still qualifies for the 1040A and for the 1040EZ.
TEST_F(ReferenceFormsTest, WhichShortFormTheReturnQualifiesFor) {
    // The change is applied after the base return is entered, and each case states the two
    // qualifications it expects.
    struct Case {
        const char* name;
        std::function<void(CFormManager*)> change;
        bool formA, formEZ;
    };
    const Case cases[] = {
        {"wages only", [](CFormManager*) {}, true, true},
        {"interest over 1,500",
         [](CFormManager* fm) {
             // 1,600 of interest exceeds the 1,500 limit, so the return loses the 1040EZ but keeps
             // the 1040A.
             enterMoney(field(newCopy(fm, "USD1099INT"), "INTEREST"), D(1600));
         },
         true, false},
        {"a dependent", [](CFormManager* fm) { newCopy(fm, "USDDEP"); }, true, false},
        {"65 or older", [](CFormManager* fm) { enterCheck(field(fm, "USF1040", 1, "TP65"), 1); },
         true, false},
        {"head of household",
         [](CFormManager* fm) { enterChoice(field(fm, "USF1040", 1, "FS"), 3); }, true, false},
        {"IRA deduction",
         [](CFormManager* fm) { enterMoney(field(fm, "USF1040", 1, "TPIRA"), D(2000)); }, true,
         false},
        // Pensions and unemployment have 1040A lines; unemployment is on the 1040EZ too.
        {"a pension",
         [](CFormManager* fm) {
             // GROSS on a 1099-R is enough to be counted as a pension, which the 1040A allows and
             // the 1040EZ does not.
             CFormCopy* c = newCopy(fm, "USD1099R");
             enterMoney(field(c, "GROSS"), D(1000));
         },
         true, false},
        {"unemployment",
         [](CFormManager* fm) { enterMoney(field(newCopy(fm, "USD1099G"), "UNEMP"), D(1000)); },
         true, true},
        // A state refund (line 10) and alimony (line 11) have no 1040A line.
        {"a state refund",
         [](CFormManager* fm) { enterMoney(field(newCopy(fm, "USD1099G"), "STREFUND"), D(300)); },
         false, false},
        {"alimony", [](CFormManager* fm) { enterMoney(field(fm, "USF1040", 1, "L11"), D(3000)); },
         false, false},
        {"a business",
         [](CFormManager* fm) { enterMoney(field(newCopy(fm, "USSchC"), "L1"), D(5000)); }, false,
         false},
        {"a sale of stock",
         [](CFormManager* fm) { enterMoney(field(newCopy(fm, "USDCAPGAIN"), "SALES"), D(100)); },
         false, false},
        {"taxable income 100,000",
         [](CFormManager* fm) {
             // This second W-2 adds to the base 20,000. Wages of 20,000 + 87,700 = 107,700, less
             // 7,700 of deduction and exemption, give exactly 100,000 taxable.
             enterMoney(field(newCopy(fm, "USDW2"), "WAGES"), D(100000 + 7700 - 20000));
         },
         false, false},
    };
    // ClearAll and CreateDefaultForms run before every case, so copies made by one case do not
    // leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fm->ClearAll();
        fm->CreateDefaultForms();
        // The base is 20,000 of wages with 2,000 withheld and no interest, which alone qualifies
        // for both forms, as the first case shows.
        singleReturn(D(20000), D(2000), 0);
        c.change(fm);
        EXPECT_EQ(qualifies("USF1040A"), c.formA);
        EXPECT_EQ(qualifies("USF1040EZ"), c.formEZ);
    }
}

// Worked by hand from the 2002 Form 1040X instructions. The original return left out 2,000 of
// wages: originally AGI 28,000 - 4,700 - 3,000 = 20,300, row 20,300-20,350 at 20,325:
// 600 + 15% x 14,325 = 2,748.75 -> 2,749, withheld 3,500, refunded 751.
// Corrected (the 1040 now): 30,000 - 4,700 - 3,000 = 22,300, tax 3,049 (row at 22,325).
// Line 17 payments 3,500; line 19 = 3,500 - 751 = 2,749; line 20 owed 3,049 - 2,749 = 300.
TEST_F(ReferenceFormsTest, AmendedReturnScenario) {
    // The return holds the corrected figures. Column A of the 1040X is typed from the original
    // return, and columns B and C are then checked against them.
    singleReturn(D(30000), D(3500), 0);
    CFormCopy* x = newCopy(fm, "USF1040X");
    ASSERT_NE(x, nullptr);
    // Column A: AGI 28,000 less 4,700 gives 23,300, less 3,000 gives 20,300, with tax 2,749 and
    // 3,500 withheld.
    const std::pair<const char*, double> original[] = {
        {"L1A", 28000}, {"L2A", 4700}, {"L3A", 23300}, {"L4A", 3000}, {"L5A", 20300},
        {"L6A", 2749},  {"L8A", 2749}, {"L10A", 2749}, {"L11A", 3500}};
    for (const auto& [line, value] : original)
        enterMoney(field(x, line), D(value));
    // L18 is the 751 refunded on the original return, which L19 subtracts from payments.
    enterMoney(field(x, "L18"), D(751));
    // Column B is the change and column C the corrected amount. For example, L1B 2,000 = 30,000 -
    // 28,000, and L6B 300 = 3,049 - 2,749.
    const std::pair<const char*, double> expected[] = {
        {"L1B", 2000}, {"L1C", 30000}, {"L5C", 22300}, {"L6B", 300}, {"L6C", 3049}, {"L10C", 3049},
        {"L11B", 0},   {"L17", 3500},  {"L19", 2749},  {"L20", 300}, {"L21", 0},    {"L22", 0}};
    for (const auto& [line, value] : expected)
        EXPECT_EQ(field(x, line)->GetMoney(), D(value)) << line;
    // Overpaid instead: 500 more withheld than first reported makes line 19 3,249, 200 over
    // the tax, all refunded.
    enterMoney(field(fm->GetFormCopy(fm->FindForm("USDW2"), 1), "FEDWH"), D(4000));
    EXPECT_EQ(field(x, "L20")->GetMoney(), 0);
    EXPECT_EQ(field(x, "L21")->GetMoney(), D(200));
    EXPECT_EQ(field(x, "L22")->GetMoney(), D(200));
}

// Worked by hand: the single return above has total tax 3,049 on AGI 30,000, an effective
// rate of 10.163 %, shown as 10.16; the prior-year worksheet shows 2002 less 2001.
TEST_F(ReferenceFormsTest, PlanningWorksheetsScenario) {
    // Each worksheet is made after the return is entered, and RecalculateAll runs before it is
    // read so the new copy is filled.
    singleReturn(D(30000), D(3500), 0);
    CFormCopy* calc = newCopy(fm, "USWTaxCalc");
    fm->RecalculateAll();
    EXPECT_EQ(field(calc, "TOTALTAX")->GetMoney(), D(3049));
    // 3,049 / 30,000 = 10.163 percent, and the field holds 10.16, so the rate is rounded to two
    // places, not merely displayed that way.
    EXPECT_DOUBLE_EQ(field(calc, "RATE")->GetDouble(), 10.16);
    CFormCopy* prior = newCopy(fm, "USWPriorYr");
    // Only the prior-year AGI is typed. The current AGI comes from the return, and the difference
    // is 30,000 - 28,000 = 2,000.
    enterMoney(field(prior, "PYAGI"), D(28000));
    EXPECT_EQ(field(prior, "CYAGI")->GetMoney(), D(30000));
    EXPECT_EQ(field(prior, "DIFFAGI")->GetMoney(), D(2000));
    CFormCopy* summary = newCopy(fm, "FEDERALSummary");
    fm->RecalculateAll();
    // The summary's RefundOwe must agree with the module-global RefundOwe value.
    EXPECT_EQ(field(summary, "RefundOwe")->GetMoney(), fm->GetFieldValue("RefundOwe"));
    EXPECT_EQ(field(summary, "TAX")->GetMoney(), D(3049));
}

// Worked by hand: a married couple, 40,000 of the taxpayer's wages and 20,000 on the spouse's
// W-2, no dependents. Joint: 60,000 - 7,850 - 6,000 = 46,150, row at 46,175:
// 1,200 + 15% x 34,175 = 6,326.25 -> 6,326. Separately: 40,000 - 3,925 - 3,000 = 33,075,
// 600 + 15% x 17,350 + 27% x 9,725 = 5,828.25 -> 5,828; 20,000 - 3,925 - 3,000 = 13,075,
// 600 + 15% x 7,075 = 1,661.25 -> 1,661; together 7,489, 1,163 more than jointly.
TEST_F(ReferenceFormsTest, JointVersusSeparateFiguresBothWays) {
    // FS choice 1 is the joint status. A spouse name is entered, and the second W-2 is marked as
    // the spouse's.
    enterChoice(field(fm, "USF1040", 1, "FS"), 1);
    enterText(field(fm, "USF1040", 1, "SPFNAME"), "Dana");
    enterMoney(field(newCopy(fm, "USDW2"), "WAGES"), D(40000));
    CFormCopy* spouseW2 = newCopy(fm, "USDW2");
    enterCheck(field(spouseW2, "SPOUSE"), 1);
    enterMoney(field(spouseW2, "WAGES"), D(20000));
    CFormCopy* sheet = newCopy(fm, "USWJtVsSep");
    fm->RecalculateAll();
    // Asserts the joint tax on the 1040 before reading the sheet, so a wrong base stops the test.
    // SAVINGS is 7,489 - 6,326 = 1,163.
    ASSERT_EQ(money(fm, "USF1040", "L42"), D(6326));
    const std::pair<const char*, double> expected[] = {{"JOINTTAX", 6326},
                                                       {"TPSEPTAX", 5828},
                                                       {"SPSEPTAX", 1661},
                                                       {"SEPTAX", 7489},
                                                       {"SAVINGS", 1163}};
    for (const auto& [line, value] : expected)
        EXPECT_EQ(field(sheet, line)->GetMoney(), D(value)) << line;
    // The module figures both sides: the separate amounts are no longer typed.
    EXPECT_NE(field(sheet, "TPSEPTAX")->TestFlag(FF_CALCULATED), 0);
    // A return that is not joint has nothing to compare.
    enterChoice(field(fm, "USF1040", 1, "FS"), 0);
    fm->RecalculateAll();
    for (const auto& [line, value] : expected)
        EXPECT_EQ(field(sheet, line)->GetMoney(), 0) << line;
}

// The voucher follows line 73: Needed, with the amount and the return's names, only while
// something is owed; the print manager puts it after the return's forms exactly then.
TEST_F(ReferenceFormsTest, PaymentVoucherOnlyWithABalanceDue) {
    // Tax 3,049 (see above) with 2,500 withheld: 549 owed.
    singleReturn(D(30000), D(2500), 0);
    // The names and SSN are entered so the voucher's copied fields have something to match.
    enterText(field(fm, "USF1040", 1, "FNAME"), "Pat");
    enterText(field(fm, "USF1040", 1, "LNAME"), "Sample");
    enterText(field(fm, "USF1040", 1, "SSN"), "123-45-6789");
    // The print manager is built over this same form manager, so the items it adds refer to this
    // return's copies.
    CPrintManager* pm = printManager("FEDPRINT.so", fm);
    // Clears the items, adds the return, and collects each item's form name. It clears again
    // afterwards, so a later call starts from an empty list. Items are indexed from 0, unlike
    // forms and copies.
    const auto printedForms = [&] {
        std::vector<std::string> names;
        pm->ClearItems();
        pm->AddReturn();
        for (int i = 0; i < pm->GetItemCount(); ++i)
            names.push_back(text([&](char* b, int n) {
                fm->GetFormName(b, n, pm->GetItem(i)->GetItemCopy()->GetFormIndex());
            }));
        pm->ClearItems();
        return names;
    };
    // 3,049 of tax less 2,500 withheld leaves 549 owed on L73.
    ASSERT_EQ(money(fm, "USF1040", "L73"), D(549));
    // The voucher copy already exists here; the test never creates it.
    CFormCopy* voucher = fm->GetFormCopy(fm->FindForm("USF1040V"), 1);
    ASSERT_NE(voucher, nullptr);
    EXPECT_NE(field(voucher, "Needed")->IsSet(), 0);
    EXPECT_EQ(field(voucher, "AMOUNT")->GetMoney(), D(549));
    EXPECT_EQ(text([&](char* b, int n) { field(voucher, "SSN")->GetText(b, n); }), "123-45-6789");
    EXPECT_EQ(text([&](char* b, int n) { field(voucher, "NAMES")->GetText(b, n); }),
              text([&](char* b, int n) { field(fm, "USF1040", 1, "CombNames")->GetText(b, n); }));
    // The voucher must be printed right after the 1040 and nowhere else in the list.
    EXPECT_EQ(printedForms(), (std::vector<std::string>{"USF1040", "USF1040V"}));

    // Paid in full by withholding: no voucher on the return.
    enterMoney(field(fm->GetFormCopy(fm->FindForm("USDW2"), 1), "FEDWH"), D(3049));
    EXPECT_EQ(money(fm, "USF1040", "L73"), 0);
    EXPECT_EQ(field(voucher, "Needed")->IsSet(), 0);
    EXPECT_EQ(field(voucher, "AMOUNT")->GetMoney(), 0);
    EXPECT_EQ(printedForms(), std::vector<std::string>{"USF1040"});
}

// Depreciation worked by hand: a machine bought for 10,000, 2,000 depreciated before 2002 and
// 1,500 this year, sold for 7,000: adjusted basis 10,000 - 3,500 = 6,500, gain 500. The Form
// 4562 totals 1,500 of depreciation and 800 of amortization.
TEST_F(FederalKindsTest, DepreciationWorksheetsScenario) {
    // Builds Schedule C, Form 4562, an asset, an amortization row and the asset's sale, linking
    // each child as soon as it exists. It then checks what flows down the tree and what is
    // totalled up.
    CFormManager* fm = formManager("FEDCALC.so");
    CFormCopy* business = newCopy(fm, "USSchC");
    enterText(field(business, "BUSNAME"), "Smith & Sons");
    CFormCopy* f4562 = newCopy(fm, "USF4562");
    f4562->SetParentCopy(business, 1);
    CFormCopy* asset = newCopy(fm, "USWDEPR");
    asset->SetParentCopy(f4562, 1);
    enterText(field(asset, "ASSETNAME"), "Lathe");
    // DPIS is a date field filled through text entry; the sale's ACQUIRED date is later compared
    // against it.
    enterText(field(asset, "DPIS"), "03/01/2000");
    enterMoney(field(asset, "BASIS"), D(10000));
    enterMoney(field(asset, "PRIOR"), D(2000));
    enterMoney(field(asset, "DEPR"), D(1500));
    CFormCopy* amort = newCopy(fm, "USWAMORT");
    amort->SetParentCopy(f4562, 1);
    enterMoney(field(amort, "AMORT"), D(800));
    CFormCopy* sale = newCopy(fm, "USDBUSASSDEPR");
    sale->SetParentCopy(asset, 1);
    enterMoney(field(sale, "SALES"), D(7000));
    // One full recalculation after everything is linked and entered, before any figure is read.
    fm->RecalculateAll();

    // BUSNAME on both children comes from the owning Schedule C through the Form 4562.
    EXPECT_EQ(text([&](char* b, int n) { field(asset, "BUSNAME")->GetText(b, n); }),
              "Smith & Sons");
    EXPECT_EQ(text([&](char* b, int n) { field(amort, "BUSNAME")->GetText(b, n); }),
              "Smith & Sons");
    // VIEWPER shows the business percentage as text with six decimals; with nothing entered it
    // reads 100%.
    EXPECT_EQ(text([&](char* b, int n) { field(asset, "VIEWPER")->GetText(b, n); }), "100.000000%");
    // BUSPCT is set directly rather than through an enter helper, then refreshed before VIEWPER is
    // read again.
    field(asset, "BUSPCT")->SetDouble(62.5);
    field(asset, "BUSPCT")->Refresh();
    EXPECT_EQ(text([&](char* b, int n) { field(asset, "VIEWPER")->GetText(b, n); }), "62.500000%");
    // Form 4562 totals this year's 1,500 of depreciation on L22 and the 800 of amortization on
    // L44.
    EXPECT_EQ(field(f4562, "L22")->GetMoney(), D(1500));
    EXPECT_EQ(field(f4562, "L44")->GetMoney(), D(800));
    EXPECT_EQ(text([&](char* b, int n) { field(sale, "PROPERTY")->GetText(b, n); }), "Lathe");
    EXPECT_EQ(field(sale, "ACQUIRED")->GetDate(), field(asset, "DPIS")->GetDate());
    // The sale's DEPR is prior 2,000 plus current 1,500, which is 3,500. GAIN is 7,000 - (10,000 -
    // 3,500) = 500.
    EXPECT_EQ(field(sale, "DEPR")->GetMoney(), D(3500));
    EXPECT_EQ(field(sale, "GAIN")->GetMoney(), D(500));
    // A sale of an asset never depreciated: 4,000 for what cost 5,000, a loss of 1,000.
    CFormCopy* plain = newCopy(fm, "USDBUSASS");
    enterMoney(field(plain, "BASIS"), D(5000));
    enterMoney(field(plain, "SALES"), D(4000));
    EXPECT_EQ(field(plain, "GAIN")->GetMoney(), -D(1000));
}

// Fixture for the review form. Each test enters a return and calls Prepare on USFAudit copy 1,
// then reads its money fields as counts and amounts.
class AuditTest : public TaxModuleTest {
protected:
    // The audit copy comes from the defaults. If it is missing, the ASSERT ends the test before
    // any body runs.
    void SetUp() override {
        fm = formManager("FEDCALC.so");
        audit = fm->FindFormCopy(fm->FindForm("USFAudit"), 1);
        ASSERT_NE(audit, nullptr);
    }
    // Returns -1 when the field is missing, after failing the expectation, so a missing name can
    // never pass as a 0 or 1 flag.
    std::int64_t value(const char* name) {
        CField* f = field(audit, name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f->GetMoney() : -1;
    }
    // WAGES, SSWAGES and MEDWAGES all get the same amount, and social security tax is typed as
    // given. EIN defaults to a filled value; passing an empty string is how a W-2 without an EIN
    // is made.
    CFormCopy* w2(std::int64_t ssWages, std::int64_t ssTax, const char* ein = "36-1234567") {
        CFormCopy* c = newCopy(fm, "USDW2");
        enterText(field(c, "EMPLOYER"), "Acme");
        enterText(field(c, "EIN"), ein);
        enterMoney(field(c, "WAGES"), ssWages);
        enterMoney(field(c, "SSWAGES"), ssWages);
        enterMoney(field(c, "SSWH"), ssTax);
        enterMoney(field(c, "MEDWAGES"), ssWages);
        // Medicare tax is 1.45 percent of wages in cents, rounded half up by the added 5000. For
        // example, 6,000,000 × 145 + 5000, divided by 10000, gives 87,000 cents (870.00), so
        // Medicare never mismatches.
        enterMoney(field(c, "MEDWH"), (ssWages * 145 + 5000) / 10000);
        return c;
    }
    CFormManager* fm = nullptr;
    CFormCopy* audit = nullptr;
};

// Prepare is run three times over one growing return: empty, then joint with faults, then single.
// Each reading reflects every change entered so far.
TEST_F(AuditTest, PrepareFindsWhatTheReviewReports) {
    // An empty return: no name, SSN or filing status, nothing to file.
    audit->Prepare();
    for (const char* on : {"NOTPNAME", "NOTPSSN", "NOFS", "NOINCOME", "NODOB"})
        EXPECT_EQ(value(on), 1) << on;
    // The spouse SSN check stays off while the return has no spouse.
    EXPECT_EQ(value("NOSPSSN"), 0); // no spouse on the return yet
    EXPECT_EQ(value("EFQUALIFIES"), 0);

    // A joint return with a spouse lacking an SSN, a dependent with the taxpayer's SSN and one
    // without a name, two W-2s whose social security tax adds up past the limit (joint: not
    // worked out) and one with box 4 off its rate and no EIN.
    enterText(field(fm, "USF1040", 1, "FNAME"), "John");
    enterText(field(fm, "USF1040", 1, "LNAME"), "Smith");
    enterText(field(fm, "USF1040", 1, "SSN"), "123-45-6789");
    enterText(field(fm, "USF1040", 1, "TPDOB"), "05/01/1960");
    enterText(field(fm, "USF1040", 1, "SPFNAME"), "Mary");
    enterText(field(fm, "USF1040", 1, "SPLNAME"), "Smith");
    enterChoice(field(fm, "USF1040", 1, "FS"), 1);
    // The first dependent carries the taxpayer's SSN. A second dependent with no data is made
    // bare, which raises the missing name, SSN and date checks.
    CFormCopy* dep = newCopy(fm, "USDDEP");
    enterText(field(dep, "FNAME"), "Ann");
    enterText(field(dep, "LNAME"), "Smith");
    enterText(field(dep, "SSN"), "123-45-6789");
    enterText(field(dep, "DOB"), "01/01/1995");
    field(dep, "MONTHS")->SetLong(12);
    newCopy(fm, "USDDEP");
    // 3,720 on 60,000 and 2,480 on 40,000 are both 6.2 percent. 80 on 1,000 is 8 percent, so the
    // third W-2 is off its rate and also has no EIN.
    w2(D(60000), D(3720));
    w2(D(40000), D(2480));
    w2(D(1000), D(80), "");
    // The 40,000 W-2 is the spouse's: neither spouse is over the limit on a joint return.
    enterCheck(field(fm->GetFormCopy(fm->FindForm("USDW2"), 2), "SPOUSE"), 1);
    CField* withheld = field(fm->GetFormCopy(fm->FindForm("USDW2"), 1), "FEDWH");
    enterMoney(withheld, D(9000));
    // Marking the withheld amount estimated is what ESTIMATED counts. Overriding L21 is what
    // Overridden counts.
    withheld->SetFlag(FF_ESTIMATED, 1);
    field(fm, "USF1040", 1, "L21")->SetFlag(FF_OVERRIDDEN, 1); // not calculated: still counted
    audit->Prepare();
    // SSWHTOTAL is 3,720 + 2,480 + 80 = 6,280, which is 628,000 in cents. EXCESSSS stays 0 because
    // the return is joint.
    const std::pair<const char*, std::int64_t> joint[] = {
        {"NOTPNAME", 0},     {"NOTPSSN", 0},        {"NOFS", 0},          {"NODOB", 0},
        {"NOSPNAME", 0},     {"NOSPSSN", 1},        {"DUPSSN", 1},        {"DEPNONAME", 1},
        {"DEPNOSSN", 1},     {"DEPNODOB", 1},       {"DEPMONTHS", 1},     {"W2NOEIN", 1},
        {"W2NOEMPLOYER", 0}, {"W2SSMISMATCH", 1},   {"W2MEDMISMATCH", 0}, {"W2MISMATCH", 1},
        {"W2WHOVER", 0},     {"SSWHTOTAL", 628000}, {"EXCESSSS", 0},      {"ESTIMATED", 1},
        {"Overridden", 1},   {"NOINCOME", 0},       {"EFQUALIFIES", 0}};
    for (const auto& [name, expected] : joint)
        EXPECT_EQ(value(name), expected) << name;
    // NOSPSSN, DUPSSN, DEPNONAME, DEPNOSSN, W2NOEIN.
    EXPECT_EQ(value("ERRORS"), 5);

    // Single, all three W-2s are the taxpayer's: 6,280 of social security tax is 1,016.20 over
    // 5,263.80.
    enterChoice(field(fm, "USF1040", 1, "FS"), 0);
    // With single status all three W-2s count against one limit: 6,280 - 5,263.80 = 1,016.20 of
    // excess.
    audit->Prepare();
    EXPECT_EQ(value("NOSPSSN"), 0);
    EXPECT_EQ(value("EXCESSSSAMT"), D(1016.20));
    EXPECT_EQ(value("EXCESSSS"), 1);
    // The review leaves the return unmodified: its figures are the module's.
    EXPECT_NE(field(audit, "ERRORS")->TestFlag(FF_CALCULATED), 0);
    EXPECT_NE(audit->TestFlag(CF_NOTMODIFYING), 0);
}

// Builds a complete single return with one W-2 and a capital sale whose dates are in order, then
// checks that it raises no errors or warnings and qualifies for electronic filing.
TEST_F(AuditTest, CleanReturnQualifiesForElectronicFiling) {
    enterText(field(fm, "USF1040", 1, "FNAME"), "Jane");
    enterText(field(fm, "USF1040", 1, "LNAME"), "Doe");
    enterText(field(fm, "USF1040", 1, "SSN"), "987-65-4321");
    enterText(field(fm, "USF1040", 1, "TPDOB"), "07/04/1970");
    enterChoice(field(fm, "USF1040", 1, "FS"), 0);
    w2(D(30000), D(1860));
    CFormCopy* sale = newCopy(fm, "USDCAPGAIN");
    enterText(field(sale, "ACQUIRED"), "01/05/2002");
    enterText(field(sale, "SOLD"), "03/05/2002");
    audit->Prepare();
    EXPECT_EQ(value("ERRORS"), 0);
    EXPECT_EQ(value("WARNINGS"), 0);
    EXPECT_EQ(value("EFQUALIFIES"), 1);
    // A sale dated before its purchase, and one sold in 2001, stop it again.
    enterText(field(sale, "SOLD"), "01/01/2002");
    enterText(field(newCopy(fm, "USDCAPGAIN"), "SOLD"), "12/31/2001");
    audit->Prepare();
    EXPECT_EQ(value("CGSOLDFIRST"), 1);
    EXPECT_EQ(value("CGNOT2002"), 1);
    EXPECT_EQ(value("EFQUALIFIES"), 0);
}

} // namespace
