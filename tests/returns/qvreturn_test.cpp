#include "testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using qvtest::ToolRun;

ToolRun qvreturn(const std::vector<std::string>& args) {
    return qvtest::runTool("qvreturn", args);
}

// Runs a command that must succeed and answers its output.
std::string ok(const std::vector<std::string>& args) {
    const ToolRun r = qvreturn(args);
    EXPECT_EQ(0, r.status) << args[0] << ": " << r.err;
    return r.out;
}

TEST(Qvreturn, BuildsAndReadsBackAReturnOnTheReferenceModule) {
    const std::string file = qvtest::env().root + "Doe.ta2";
    ok({"new", file});
    ok({"set", file, "USF1040.FNAME", "John"});
    ok({"set", file, "USF1040.LNAME", "Doe"});
    ok({"set", file, "USF1040.FS", "0"});
    EXPECT_EQ("1\n", ok({"add", file, "USDW2"}));
    EXPECT_EQ("2\n", ok({"add", file, "USDW2"}));
    ok({"set", file, "USDW2.WAGES", "50,000"});
    ok({"set", file, "USDW2.FEDWH,2", "1,234.56"});
    ok({"set", file, "USDW2.EMPLOYER,2", "Acme Tools"});
    EXPECT_EQ("1\n", ok({"add", file, "USDDEP"}));
    ok({"set", file, "USDDEP.DOB", "03/15/2000"});
    ok({"set", file, "USDDEP.MONTHS,1", "12"});

    // Typed texts are read as the program reads them.
    ok({"set", file, "USF1040.SSN", "died"});
    EXPECT_EQ("DIED\n", ok({"get", file, "USF1040.SSN"}));
    ok({"set", file, "USDDEP.DOB,1", "inherited"});
    EXPECT_EQ("Inherit\n", ok({"get", file, "USDDEP.DOB"}));
    ok({"set", file, "USDDEP.DOB", "03/15/2000"});

    EXPECT_EQ("50,000.00\n", ok({"get", file, "USDW2.WAGES,1"}));
    EXPECT_EQ("1,234.56\n", ok({"get", file, "USDW2.FEDWH,2"}));
    EXPECT_EQ("Acme Tools\n", ok({"get", file, "USDW2.EMPLOYER,2"}));
    EXPECT_EQ("03/15/2000\n", ok({"get", file, "USDDEP.DOB"}));
    EXPECT_EQ("Single\n", ok({"get", file, "USF1040.FS"}));
    EXPECT_EQ("John Doe\n", ok({"get", file, "CombNames"}));
    // Single, wages 50,000, one dependent: taxable 50,000 - 4,700 - 2 x 3,000 = 39,300, tax
    // 6,964 from the 2002 table, less 1,234.56 withheld: 5,729.44 owed.
    const std::string owe = ok({"get", file, "RefundOwe"});
    EXPECT_EQ("-5,729.44\n", owe);
    EXPECT_EQ(owe, ok({"get", file, "USF1040.RefundOwe"}));

    // A long-term sale: 6,000 gain. Taxable 45,300 = 39,300 ordinary + 6,000 at 20 % (the
    // 15 % bracket ends at 27,950): 6,964 + 1,200 = 8,164, less than the 8,584 of the table
    // on 45,300; less 1,234.56 withheld: 6,929.44 owed.
    EXPECT_EQ("1\n", ok({"add", file, "USDCAPGAIN"}));
    ok({"set", file, "USDCAPGAIN.PROPERTY", "100 sh Acme"});
    ok({"set", file, "USDCAPGAIN.ACQUIRED", "01/05/1999"});
    ok({"set", file, "USDCAPGAIN.SOLD", "06/01/2002"});
    ok({"set", file, "USDCAPGAIN.SALES", "10,000"});
    ok({"set", file, "USDCAPGAIN.BASIS", "4,000"});
    EXPECT_EQ("01/05/1999\n", ok({"get", file, "USDCAPGAIN.ACQUIRED"}));
    EXPECT_EQ("6,000.00\n", ok({"get", file, "USF1040.L13"}));
    EXPECT_EQ("-6,929.44\n", ok({"get", file, "RefundOwe"}));

    const std::string shown = ok({"show", file, "USDW2"});
    EXPECT_NE(std::string::npos, shown.find("USDW2,2 (copy 2): Acme Tools\n")) << shown;
    EXPECT_NE(std::string::npos, shown.find("  FEDWH = 1,234.56\n")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("USF1040")) << shown;
}

// "Why this amount?" on the command line: line 42 back through taxable income to the W-2s and
// the Tax Table row, each calculated line once, typed entries marked.
TEST(Qvreturn, ExplainsALineBackToTheEntriesAndTheTaxTableRow) {
    const std::string file = qvtest::env().root + "Why.ta2";
    ok({"new", file});
    ok({"set", file, "USF1040.FS", "0"});
    ok({"add", file, "USDW2"});
    ok({"add", file, "USDW2"});
    ok({"set", file, "USDW2.WAGES", "30,000"});
    ok({"set", file, "USDW2.WAGES,2", "9,950"});
    const std::string why = ok({"explain", file, "USF1040.L42"});
    // 39,950 - 4,700 - 3,000 = 32,250: the row 32,250-32,300, 5,060.
    for (const char* expected :
         {"Form 1040 L42 = 5,060.00\n"
          "  rule: Line 42: tax on line 41 from the Tax Table. Tax Table row: at least 32,250 "
          "but less than 32,300, Single column.\n"
          "  formula: tax on [Form 1040 L41: 32,250.00]\n"
          "  Form 1040 L41 = 32,250.00\n",
          "formula: [Form W-2 (1) WAGES: 30,000.00] + [Form W-2 (2) WAGES: 9,950.00]\n",
          "  Form W-2 (1) WAGES = 30,000.00 (typed)\n", "Form W-2 (2) WAGES = 9,950.00 (typed)\n",
          "Form 1040 L36 = 39,950.00 (explained above)\n"})
        EXPECT_NE(std::string::npos, why.find(expected)) << expected << "\nin:\n" << why;
    // A state module built without explanations says so.
    ok({"state", file, "IL", "on"});
    const ToolRun state = qvreturn({"explain", file, "IL1040.TAX"});
    EXPECT_EQ(1, state.status);
    EXPECT_NE(std::string::npos, state.err.find("does not explain its calculations")) << state.err;
}

// A state module goes into a return and out of it from the command line; the state return
// follows the federal one while it is in.
TEST(Qvreturn, PutsAStateModuleIntoAReturnAndTakesItOut) {
    const std::string file = qvtest::env().root + "State.ta2";
    ok({"new", file});
    ok({"add", file, "USDW2"});
    ok({"set", file, "USDW2.WAGES", "30,000"});
    ok({"set", file, "USDW2.STATE", "IL"});
    ok({"set", file, "USDW2.STWH", "1,000"});
    EXPECT_EQ(1, qvreturn({"get", file, "IL1040.TAX"}).status);

    ok({"state", file, "il", "on"});
    // Federal AGI 30,000 less one 2,000 exemption = 28,000 at 3 %: 840; withheld 1,000.
    EXPECT_EQ("30,000.00\n", ok({"get", file, "IL1040.FEDAGI"}));
    EXPECT_EQ("840.00\n", ok({"get", file, "IL1040.TAX"}));
    EXPECT_EQ("1,000.00\n", ok({"get", file, "IL1040.WITHHOLDING"}));
    // A federal change reaches the state return that is in.
    ok({"set", file, "USDW2.WAGES", "40,000"});
    EXPECT_EQ("1,140.00\n", ok({"get", file, "IL1040.TAX"}));
    ok({"state", file, "IL", "on"}); // already in: nothing changes
    EXPECT_EQ("1,140.00\n", ok({"get", file, "IL1040.TAX"}));

    ok({"state", file, "IL", "off"});
    const ToolRun after = qvreturn({"get", file, "IL1040.TAX"});
    EXPECT_EQ(1, after.status);
    EXPECT_NE(std::string::npos, after.err.find("the IL module is not in this return"))
        << after.err;

    const ToolRun unknown = qvreturn({"state", file, "ZZ", "on"});
    EXPECT_EQ(1, unknown.status);
    EXPECT_NE(std::string::npos, unknown.err.find("no state module ZZ")) << unknown.err;
    EXPECT_NE(std::string::npos,
              qvreturn({"state", file, "FEDERAL", "off"}).err.find("no state module FEDERAL"));
    EXPECT_EQ(2, qvreturn({"state", file, "IL", "maybe"}).status); // usage
}

TEST(Qvreturn, RefusesWhatIsNotThereWithItsReason) {
    const std::string file = qvtest::env().root + "R.ta2";
    ok({"new", file});
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"get", qvtest::env().root + "none.ta2", "RefundOwe"}, "no such file"},
        {{"add", file, "USNOSUCH"}, "no form USNOSUCH"},
        {{"get", file, "USF1040.NOSUCH"}, "no field NOSUCH on USF1040"},
        {{"get", file, "USDW2.WAGES"}, "no copy 1 of USDW2"},
        {{"get", file, "NoSuchGlobal"}, "no field NoSuchGlobal"},
        {{"set", file, "USF1040.L21", "100000000"},
         "Please enter a dollar amount between $-99,999,999.99 and $99,999,999.99"},
        {{"set", file, "USF1040.SSN", "123-45-678"}, "Please enter a SSN as ###-##-####"},
        {{"set", file, "USF1040.SSN", "123456789"}, "Please enter a SSN as ###-##-####"},
        {{"set", file, "USF1040.FS", "9"}, "a choice takes an index from 0 to 4"},
        {{"set", file, "USF1040.TP65", "yes"}, "a check box takes 1 or 0"},
        {{"set", file, "USF1040.RefundOwe", "5"}, "the field is calculated"},
        {{"get", file, "USF1040.FNAME,x"}, "bad copy ordinal"},
        {{"explain", file, "USF1040.FNAME"}, "the module calculated nothing for this field"},
    };
    for (const auto& c : cases) {
        const ToolRun r = qvreturn(c.args);
        EXPECT_EQ(1, r.status) << c.reason;
        EXPECT_NE(std::string::npos, r.err.find(c.reason)) << r.err;
    }
    EXPECT_EQ(2, qvreturn({"set", file}).status); // usage
    EXPECT_EQ(2, qvreturn({"set", file, "USF1040.FNAME", "Ann", "USF1040.LNAME"}).status);
    // Pairs are stored together or not at all: a bad second value keeps the first out too.
    const ToolRun batch =
        qvreturn({"set", file, "USF1040.FNAME", "Ann", "USF1040.SSN", "123-45-678"});
    EXPECT_EQ(1, batch.status);
    EXPECT_NE(std::string::npos, batch.err.find("USF1040.SSN")) << batch.err;
    EXPECT_EQ("\n", ok({"get", file, "USF1040.FNAME"}));
    ok({"set", file, "USF1040.FNAME", "Ann", "USF1040.SSN", "123-45-6789"});
    EXPECT_EQ("Ann\n", ok({"get", file, "USF1040.FNAME"}));
    EXPECT_EQ("123-45-6789\n", ok({"get", file, "USF1040.SSN"}));
}

} // namespace
