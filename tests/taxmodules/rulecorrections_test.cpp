// The 2002 rules the federal module once got wrong or left out, each on returns worked by hand
// from the 2002 forms and instructions (2002 Schedule X: 10% to 6,000, 15% to 27,950, 27% to
// 67,700, 30% to 141,250; Schedule Y-1: 10% to 12,000, 15% to 46,700, 27% to 112,850). The
// Tax Table taxes a $50 row at its midpoint, half a dollar up.
#include "moduletest.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t D(double dollars) {
    return std::int64_t(dollars * 100 + (dollars >= 0 ? 0.5 : -0.5));
}

class RuleCorrectionsTest : public TaxModuleTest {
protected:
    void us(const char* name, const char* text) { enterText(field(fed, "USF1040", 1, name), text); }
    void usMoney(const char* name, std::int64_t amount) {
        enterMoney(field(fed, "USF1040", 1, name), amount);
    }
    void w2(std::int64_t wages) { enterMoney(field(newCopy(fed, "USDW2"), "WAGES"), wages); }
    void interest(std::int64_t amount) {
        enterMoney(field(newCopy(fed, "USD1099INT"), "INTEREST"), amount);
    }
    void distribution(std::int64_t total, std::int64_t section1250) {
        CFormCopy* c = newCopy(fed, "USD1099DIV");
        enterMoney(field(c, "CAPGAINDIST"), total);
        enterMoney(field(c, "SEC1250GAIN"), section1250);
    }
    // A long-term sale (2000 to 2002); `rate28` of its gain is collectibles gain.
    void longSale(std::int64_t sales, std::int64_t basis, std::int64_t rate28 = 0) {
        CFormCopy* c = newCopy(fed, "USDCAPGAIN");
        enterText(field(c, "ACQUIRED"), "01/10/2000");
        enterText(field(c, "SOLD"), "06/10/2002");
        enterMoney(field(c, "SALES"), sales);
        enterMoney(field(c, "BASIS"), basis);
        if (rate28)
            enterMoney(field(c, "LTGAIN28"), rate28);
    }
    void son(const char* born) {
        CFormCopy* c = newCopy(fed, "USDDEP");
        enterText(field(c, "RELATION"), "Son");
        enterText(field(c, "DOB"), born);
        enterText(field(c, "MONTHS"), "12");
    }
    void rental(std::int64_t rents, std::int64_t expenses) {
        CFormCopy* c = newCopy(fed, "USSCHEP1");
        enterMoney(field(c, "RENTS"), rents);
        enterMoney(field(c, "EXPENSES"), expenses);
    }
    // A dependent child born on `born` with Form 8615 for a parent of the given filing status,
    // taxable income and tax.
    CFormCopy* child(const char* born, int parentStatus, std::int64_t parentIncome,
                     std::int64_t parentTax) {
        us("TPDOB", born);
        enterCheck(field(fed, "USF1040", 1, "TPDEPENDENT"), 1);
        CFormCopy* f = newCopy(fed, "USF8615");
        enterChoice(field(f, "PARENTFS"), parentStatus);
        enterMoney(field(f, "L6"), parentIncome);
        enterMoney(field(f, "L10"), parentTax);
        return f;
    }
    // A Form 1099-R from an IRA with the code of box 7; `taxable` 0 leaves box 2a blank.
    void ira(std::int64_t gross, const char* code, std::int64_t taxable = 0) {
        CFormCopy* c = newCopy(fed, "USD1099R");
        enterMoney(field(c, "GROSS"), gross);
        enterText(field(c, "DISTCODE"), code);
        enterCheck(field(c, "IRA"), 1);
        if (taxable)
            enterMoney(field(c, "TAXABLE"), taxable);
    }
    void care(std::int64_t expenses) { enterMoney(field(fed, "USF2441", 1, "EXPENSES"), expenses); }
    void w2WithCareBenefits(std::int64_t wages, std::int64_t benefits) {
        CFormCopy* c = newCopy(fed, "USDW2");
        enterMoney(field(c, "WAGES"), wages);
        enterMoney(field(c, "DEPCARE"), benefits);
    }
    void amt(const char* line, std::int64_t amount) {
        enterMoney(field(fed, "USF6251", 1, line), amount);
    }
};

// Form 6251, line 29: a child under 14 whose investment income Form 8615 taxes gets no more
// exemption than earned income plus $5,500. The child has 40,000 of interest; the parent
// files single with taxable income 10,000 and tax 1,204 (row at 10,025: 600 + 603.75).
TEST_F(RuleCorrectionsTest, MinimumTaxExemptionOfAChildUnder14) {
    using Row = ReturnRow;
    const Row rows[] = {
        // Line 41 40,000 - 750 = 39,250. Form 8615: line 5 38,500; line 8 48,500, tax 9,448
        // (row at 48,525: 3,892.50 + 27% x 20,575); line 11 8,244; line 15 on 750: 76; line
        // 18 8,320 (own tax 6,950). Form 6251: 40,000 less 5,500 = 34,500 x 26% = 8,970:
        // 650 over the regular tax.
        {"no earned income",
         [&] {
             child("05/05/1995", 0, D(10000), D(1204));
             interest(D(40000));
         },
         {{"USF6251.L28", D(40000)},
          {"USF6251.L29", D(5500)},
          {"USF8615.L18", D(8320)},
          {"USF1040.L42", D(8320)},
          {"USF1040.L43", D(650)}},
         -D(8970)},
        // Wages 3,000: standard deduction 3,250, line 41 39,750. Line 14 1,250: 126; line 16
        // 8,370. Exemption 3,000 + 5,500 = 8,500; 43,000 - 8,500 = 34,500: 8,970, AMT 600.
        {"earned income raises the exemption",
         [&] {
             child("05/05/1995", 0, D(10000), D(1204));
             interest(D(40000));
             w2(D(3000));
         },
         {{"USF6251.L29", D(8500)}, {"USF1040.L42", D(8370)}, {"USF1040.L43", D(600)}},
         -D(8970)},
        // Born on 1 January 1989 the child is 14 at the end of 2002: no Form 8615 tax and the
        // full 35,750; 4,250 x 26% = 1,105 is below the own tax 6,950 (row at 39,275).
        {"14 at the end of 2002",
         [&] {
             child("01/01/1989", 0, D(10000), D(1204));
             interest(D(40000));
         },
         {{"USF6251.L29", D(35750)}, {"USF1040.L42", D(6950)}, {"USF1040.L43", 0}},
         -D(6950)},
    };
    checkReturns(rows);
}

// Form 6251, Part I as the 2002 form numbers it: the itemized-deduction limitation on line 6,
// the tax refund on line 7 for every filer (line 1 sends a non-itemizer to line 7), and the
// adjustments and preferences of lines 8-27 typed on the form.
TEST_F(RuleCorrectionsTest, MinimumTaxableIncomeLines) {
    using Row = ReturnRow;
    const Row rows[] = {
        // Single, wages 200,000 and a 5,000 refund on line 10: line 36 205,000. Exemption
        // 3,000 less 28 x 2% = 1,320; 205,000 - 4,700 - 1,320 = 198,980: 36,690 + 35% x
        // 57,730 = 56,895.50. Form 6251: 205,000 - 5,000 = 200,000; exemption 35,750 - 25% x
        // 87,500 = 13,875; 186,125: 28% less 3,500 = 48,615, below the regular tax.
        {"refund comes out without Schedule A",
         [&] {
             w2(D(200000));
             usMoney("L10", D(5000));
         },
         {{"USF6251.L1", D(205000)},
          {"USF6251.L7", -D(5000)},
          {"USF6251.L28", D(200000)},
          {"USF6251.L29", D(13875)},
          {"USF6251.L31", D(48615)},
          {"USF1040.L43", 0}},
         -D(56895.50)},
        // Taxes 10,000 on Schedule A, less 3% of 67,700 = 2,031: 7,969; line 41 205,000 -
        // 7,969 - 1,320 = 195,711: 36,690 + 35% x 54,461 = 55,751.35. Form 6251: 197,031 +
        // 10,000 - 2,031 - 5,000 = 200,000.
        {"itemizer: limitation on line 6, refund on line 7",
         [&] {
             w2(D(200000));
             usMoney("L10", D(5000));
             enterMoney(field(newCopy(fed, "USSchA"), "L5"), D(10000));
         },
         {{"USF6251.L1", D(197031)},
          {"USF6251.L3", D(10000)},
          {"USF6251.L6", -D(2031)},
          {"USF6251.L7", -D(5000)},
          {"USF6251.L28", D(200000)}},
         -D(55751.35)},
        // Wages 60,000: line 41 52,300, tax 10,474 (row at 52,325: 3,892.50 + 27% x 24,375).
        // Incentive stock options 150,000: AMTI 210,000, exemption 35,750 - 24,375 = 11,375;
        // 198,625 x 28% - 3,500 = 52,115; AMT 41,641.
        {"incentive stock options",
         [&] {
             w2(D(60000));
             amt("L13", D(150000));
         },
         {{"USF6251.L28", D(210000)},
          {"USF6251.L29", D(11375)},
          {"USF6251.L31", D(52115)},
          {"USF1040.L43", D(41641)}},
         -D(52115)},
        // Investment interest 1,000, private activity bond interest 20,100, depreciation
        // -2,000, alternative tax NOL deduction 3,000: AMTI 76,100, full exemption; 40,350 x
        // 26% = 10,491, 17 over the regular 10,474.
        {"bond interest, depreciation and the ATNOL deduction",
         [&] {
             w2(D(60000));
             amt("L8", D(1000));
             amt("L11", D(20100));
             amt("L17", -D(2000));
             amt("L27", D(3000));
         },
         {{"USF6251.L28", D(76100)}, {"USF6251.L30", D(40350)}, {"USF1040.L43", D(17)}},
         -D(10491)},
    };
    checkReturns(rows);
}

// Earned income credit: net rents and royalties of Schedule E count as investment income, so
// more than 2,550 of them together with the interest bars the credit. Single, one son, wages
// 15,000.
TEST_F(RuleCorrectionsTest, EarnedIncomeCreditCountsRentsAsInvestmentIncome) {
    using Row = ReturnRow;
    const Row rows[] = {
        // Rent profit 2,550: line 36 17,550, EIC the smaller of the rows at 15,025 and 17,575:
        // 2,505.80 - 15.98% x 4,055 = 1,857.81 -> 1,858. Line 41 17,550 - 4,700 - 6,000 =
        // 6,850: tax 731 (row at 6,875), child tax credit 600: 131. Refund 1,858 - 131.
        {"2,550 of rent still allows the credit",
         [&] {
             son("03/03/1995");
             w2(D(15000));
             rental(D(5550), D(3000));
         },
         {{"USF1040.L17", D(2550)}, {"USF1040.L55", D(131)}, {"USF1040.L64", D(1858)}},
         D(1727)},
        // Rent profit 3,000: no credit. Line 41 7,300: 799 (row at 7,325) less 600.
        {"3,000 of rent bars the credit",
         [&] {
             son("03/03/1995");
             w2(D(15000));
             rental(D(5000), D(2000));
         },
         {{"USF1040.L17", D(3000)}, {"USF1040.L64", 0}},
         -D(199)},
        // A rental loss does not reduce the interest: 2,600 of interest alone bars it. Line
        // 41 16,600 - 10,700 = 5,900: 593 (row at 5,925), all taken by the child tax credit;
        // the 7 left of it comes back on line 66 (10% of 4,650 earned over 10,350 is more).
        {"a rental loss does not offset interest",
         [&] {
             son("03/03/1995");
             w2(D(15000));
             interest(D(2600));
             rental(D(1000), D(2000));
         },
         {{"USF1040.L17", -D(1000)}, {"USF1040.L64", 0}, {"USF1040.L66", D(7)}},
         D(7)},
    };
    checkReturns(rows);
}

// Form 8615, lines 9 and 15 with a net capital gain: the capital gain rates apply to the
// parent's gain and the child's share on line 5 (line 9), and to the rest of the child's gain
// (line 15). The parent files jointly with taxable income 80,000.
TEST_F(RuleCorrectionsTest, ChildTaxWithCapitalGains) {
    using Row = ReturnRow;
    const Row rows[] = {
        // The child's 10,000 of capital gain distributions: line 41 9,250, own tax 925 (all
        // at 10%). Line 5 8,500 of line 1 10,000 takes 8,500 of the gain. Line 9 on 88,500:
        // 15,403 on 80,000 (row at 80,025) + 20% x 8,500 = 17,103 (regular 17,698). Line 11
        // 1,700. Line 15 on 750 with 1,500 gain: 10% = 75. Line 18 1,775.
        {"the child's gain",
         [&] {
             child("05/05/1995", 1, D(80000), D(15403));
             distribution(D(10000), 0);
         },
         {{"USF8615.L5", D(8500)},
          {"USF8615.L9", D(17103)},
          {"USF8615.L11", D(1700)},
          {"USF8615.L15", D(75)},
          {"USF1040.L42", D(1775)}},
         -D(1775)},
        // The parent's 20,000 net capital gain, tax 10,003 + 4,000 = 14,003. The child's
        // 5,000 of interest: line 5 3,500; line 9 on 83,500: 10,948 on 63,500 + 4,000 = 14,948
        // (regular 16,348); line 11 945; line 15 76; line 18 1,021 (own tax 428).
        {"the parent's gain",
         [&] {
             CFormCopy* f = child("05/05/1995", 1, D(80000), D(14003));
             enterMoney(field(f, "PARENTNCG"), D(20000));
             interest(D(5000));
         },
         {{"USF8615.L9", D(14948)}, {"USF8615.L11", D(945)}, {"USF1040.L42", D(1021)}},
         -D(1021)},
        // Without any gain line 9 is the Tax Table's: 88,500 -> 17,698, line 11 2,295.
        {"no gain",
         [&] {
             child("05/05/1995", 1, D(80000), D(15403));
             interest(D(10000));
         },
         {{"USF8615.L9", D(17698)}, {"USF8615.L11", D(2295)}, {"USF1040.L42", D(2371)}},
         -D(2371)},
    };
    checkReturns(rows);
}

// Schedule D Tax Worksheet: 25% on the smaller of the unrecaptured section 1250 gain and the
// net capital gain left after the regular rates (line 28 less line 31); the 28% group takes
// what remains. Single, wages 100,000; a collectible sold at an 8,000 gain (28% group), a
// 5,000 long-term loss and a fund's capital gain distribution, all of it 1250 gain.
TEST_F(RuleCorrectionsTest, UnrecapturedGainBeforeTheRate28Group) {
    using Row = ReturnRow;
    const Row rows[] = {
        // Distribution 6,000: line 16 8,000 - 5,000 + 6,000 = 9,000, line 15 8,000. Line 41
        // 109,000 - 7,700 = 101,300; regular rates on 92,300: 22,013 (row at 92,325). 25% x
        // 6,000 = 1,500; 28% x (101,300 - 92,300 - 6,000) = 840: 24,353 (regular 24,705).
        {"1250 gain over what the 28% group leaves",
         [&] {
             w2(D(100000));
             longSale(D(10000), D(2000), D(8000));
             longSale(D(5000), D(10000));
             distribution(D(6000), D(6000));
         },
         {{"USSchD.L16", D(9000)},
          {"USWDTAX.AT25", D(6000)},
          {"USWDTAX.AT28", D(3000)},
          {"USF1040.L42", D(24353)}},
         -D(24353)},
        // Distribution 6,000 of which 1,000 is 1250 gain: nothing to take from the 28% group,
        // 250 + 28% x 8,000 = 2,240: 24,503.
        {"1250 gain within what the 28% group leaves",
         [&] {
             w2(D(100000));
             longSale(D(10000), D(2000), D(8000));
             longSale(D(5000), D(10000));
             distribution(D(6000), D(1000));
         },
         {{"USWDTAX.AT25", D(1000)}, {"USWDTAX.AT28", D(8000)}, {"USF1040.L42", D(24503)}},
         -D(24503)},
    };
    checkReturns(rows);
}

// Form 5329, Part I: 10% of the early distributions (code 1) included in income, less those an
// exception covers, on Form 1040, line 58. Single, wages 30,000.
TEST_F(RuleCorrectionsTest, EarlyDistributionTax) {
    using Row = ReturnRow;
    const Row rows[] = {
        // Line 41 40,000 - 7,700 = 32,300: 5,074 (row at 32,325: 3,892.50 + 27% x 4,375).
        // 10% of 10,000.
        {"early IRA distribution",
         [&] {
             w2(D(30000));
             ira(D(10000), "1");
         },
         {{"USF5329.L1", D(10000)}, {"USF1040.L58", D(1000)}, {"USF1040.L61", D(6074)}},
         -D(6074)},
        // 4,000 of it under an exception: 10% of 6,000.
        {"exception typed on line 2",
         [&] {
             w2(D(30000));
             ira(D(10000), "1");
             enterMoney(field(fed, "USF5329", 1, "L2"), D(4000));
         },
         {{"USF5329.L3", D(6000)}, {"USF1040.L58", D(600)}},
         -D(5674)},
        // Only the taxable 2,500 counts. Line 41 24,800: 3,424 (row at 24,825).
        {"only the taxable part",
         [&] {
             w2(D(30000));
             ira(D(10000), "1", D(2500));
         },
         {{"USF5329.L1", D(2500)}, {"USF1040.L58", D(250)}},
         -D(3674)},
        {"normal distribution (code 7)",
         [&] {
             w2(D(30000));
             ira(D(10000), "7");
         },
         {{"USF5329.L4", 0}, {"USF1040.L58", 0}},
         -D(5074)},
    };
    checkReturns(rows);
}

// Form 2441: Part III excludes the W-2 dependent care benefits up to the expenses and takes
// them off the credit's limit; a child who turned 13 in 2002 is a qualifying person. Single,
// one son, wages 40,000 (line 41 40,000 - 10,700 = 29,300: 4,264, row at 29,325), credit
// rate 20% above 28,000.
TEST_F(RuleCorrectionsTest, DependentCareBenefitsAndChildren) {
    using Row = ReturnRow;
    const Row rows[] = {
        // Benefits 5,000, expenses 3,000: 3,000 excluded, 2,000 taxable on line 7; line 26
        // 2,400 - 3,000: no credit. Line 41 31,300: 4,804 (row at 31,325), less 600.
        {"benefits over the expenses",
         [&] {
             son("03/03/1995");
             w2WithCareBenefits(D(40000), D(5000));
             care(D(3000));
         },
         {{"USF2441.L15", D(5000)},
          {"USF2441.L20", D(3000)},
          {"USF2441.L22", D(3000)},
          {"USF2441.L23", D(2000)},
          {"USF2441.L26", 0},
          {"USF1040.L7", D(42000)},
          {"USF1040.L46", 0}},
         -D(4204)},
        // Benefits 1,000, expenses 4,000: all excluded; line 3 the smaller of 3,000 and 1,400:
        // 20% = 280.
        {"benefits within the expenses",
         [&] {
             son("03/03/1995");
             w2WithCareBenefits(D(40000), D(1000));
             care(D(4000));
         },
         {{"USF2441.L23", 0},
          {"USF2441.L26", D(1400)},
          {"USF2441.L3", D(1400)},
          {"USF1040.L7", D(40000)},
          {"USF1040.L46", D(280)}},
         -D(3384)},
        // Born 15 June 1989: under 13 until June; 2,000 of expenses, 20% = 400.
        {"turned 13 during 2002",
         [&] {
             son("06/15/1989");
             w2(D(40000));
             care(D(2000));
         },
         {{"USF2441.L3", D(2000)}, {"USF1040.L46", D(400)}},
         -D(3264)},
        // Born 1 January 1989: 13 for all of 2002.
        {"13 all year",
         [&] {
             son("01/01/1989");
             w2(D(40000));
             care(D(2000));
         },
         {{"USF2441.L3", 0}, {"USF1040.L46", 0}},
         -D(3664)},
    };
    checkReturns(rows);
}

// Form 4952: investment interest up to the net investment income on Schedule A, line 13, the
// rest carried to 2003; net capital gain elected into investment income (line 4e) leaves the
// capital gain rates. Single, wages 60,000, interest 3,000, taxes 5,000, 4,000 of investment
// interest paid.
TEST_F(RuleCorrectionsTest, InvestmentInterestExpense) {
    using Row = ReturnRow;
    const auto enterCommon = [&] {
        w2(D(60000));
        interest(D(3000));
        enterMoney(field(newCopy(fed, "USSchA"), "L5"), D(5000));
        enterMoney(field(fed, "USF4952", 1, "L1"), D(4000));
    };
    const Row rows[] = {
        // Deduction 3,000, 1,000 carried forward. Line 41 63,000 - 8,000 - 3,000 = 52,000:
        // 10,393 (row at 52,025: 3,892.50 + 27% x 24,075).
        {"limited to the investment income",
         enterCommon,
         {{"USF4952.L6", D(3000)},
          {"USF4952.L7", D(1000)},
          {"USSchA.L13", D(3000)},
          {"USF1040.L38", D(8000)}},
         -D(10393)},
        // A 2,000 long-term gain, 1,000 of it elected: 4f 4,000, all 4,000 deductible. Line 41
        // 65,000 - 9,000 - 3,000 = 53,000; Part IV: line 23 1,000, 10,393 on 52,000 + 20% x
        // 1,000 = 10,593 (regular 10,663).
        {"net capital gain elected",
         [&] {
             enterCommon();
             longSale(D(12000), D(10000));
             enterMoney(field(fed, "USF4952", 1, "L4e"), D(1000));
         },
         {{"USF4952.L4c", D(2000)},
          {"USF4952.L4f", D(4000)},
          {"USF4952.L7", 0},
          {"USSchA.L13", D(4000)},
          {"USSchD.L22", D(1000)},
          {"USF1040.L42", D(10593)}},
         -D(10593)},
    };
    checkReturns(rows);
}

// Form 8582: the rental losses 2001 left unallowed join this year's before the $25,000
// allowance; what it does not allow carries to 2003.
TEST_F(RuleCorrectionsTest, PassiveLossCarryover) {
    using Row = ReturnRow;
    const auto prior = [&](std::int64_t unallowed) {
        enterMoney(field(fed, "USW8582", 1, "PYUNALLOWED"), unallowed);
    };
    const Row rows[] = {
        // A 2,000 rental profit less 5,000 from 2001: 3,000 allowed. 50,000 - 3,000 - 7,700
        // = 39,300: 6,964 (row at 39,325).
        {"carryover absorbed",
         [&] {
             w2(D(50000));
             rental(D(12000), D(10000));
             prior(D(5000));
         },
         {{"USF1040.L17", -D(3000)}, {"USW8582.CARRYOVER", 0}},
         -D(6964)},
        // Wages 140,000: allowance 25,000 - 20,000 = 5,000 of the 10,000 loss and 20,000 from
        // 2001; 25,000 carries on. 135,000 - 7,700 = 127,300: 14,625 + 30% x 59,600 = 32,505.
        {"carryover partly allowed",
         [&] {
             w2(D(140000));
             rental(D(5000), D(15000));
             prior(D(20000));
         },
         {{"USF1040.L17", -D(5000)}, {"USW8582.NET", -D(30000)}, {"USW8582.CARRYOVER", D(25000)}},
         -D(32505)},
    };
    checkReturns(rows);
}

} // namespace
