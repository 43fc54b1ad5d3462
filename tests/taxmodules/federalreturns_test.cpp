// More 2002 federal returns worked out by hand from the 2002 forms, their instructions and
// Publication 505: the minimum tax with capital gains (Form 6251, Part III), the credit for
// the disabled (Schedule R), railroad retirement tax withheld by several employers and the
// entries Form 1040 shows on its first page. Values are entered the way the program enters
// them (field slots, then Refresh) and read back from the lines.
#include "moduletest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t D(double dollars) {
    return std::int64_t(dollars < 0 ? dollars * 100 - 0.5 : dollars * 100 + 0.5);
}

class FederalReturnTest : public TaxModuleTest {
protected:
    void status(int fs) { enterChoice(field(fed, "USF1040", 1, "FS"), fs); }
    void us(const char* name, const char* text) { enterText(field(fed, "USF1040", 1, name), text); }
    CFormCopy* w2(std::int64_t wages, std::int64_t withheld) {
        CFormCopy* copy = newCopy(fed, "USDW2");
        enterMoney(field(copy, "WAGES"), wages);
        enterMoney(field(copy, "FEDWH"), withheld);
        return copy;
    }
    void sale(const char* acquired, std::int64_t sales, std::int64_t basis,
              std::int64_t rate28 = 0) {
        CFormCopy* copy = newCopy(fed, "USDCAPGAIN");
        enterText(field(copy, "ACQUIRED"), acquired);
        enterText(field(copy, "SOLD"), "06/15/2002");
        enterMoney(field(copy, "SALES"), sales);
        enterMoney(field(copy, "BASIS"), basis);
        if (rate28)
            enterMoney(field(copy, "LTGAIN28"), rate28);
    }
    void itemize(std::int64_t taxes, std::int64_t mortgage) {
        CFormCopy* a = newCopy(fed, "USSchA");
        enterMoney(field(a, "L5"), taxes);
        enterMoney(field(a, "L10"), mortgage);
    }
};

// Form 6251, Part III. Single filers (2002 Schedule X: 10% to 6,000, 15% to 27,950, 27% to
// 67,700, 30% to 141,250, 35% to 307,050; the tax at 27,950 is 3,892.50, at 67,700 14,625, at
// 141,250 36,690). Part III: line 37 the net gain less the 28% rate gain, line 41 the rest of
// line 36 at 26%/28%, line 43 (Schedule D, line 34) the 15% bracket the gain fills on the
// regular tax, 8% on qualified 5-year gain and 10% on the rest of it, 20% above; line 58 the
// smaller of that total and the flat tax on line 36.
TEST_F(FederalReturnTest, MinimumTaxWithCapitalGains) {
    const auto amtPayer = [&](std::int64_t rate28) {
        status(0);
        w2(D(100000), D(30000));
        sale("01/15/2000", D(80000), D(20000), rate28);
        itemize(D(30000), D(10000));
    };
    const auto lowBracket = [&](const char* acquired) {
        status(0);
        w2(D(30000), 0);
        sale(acquired, D(30000), D(10000));
    };
    const auto bracketEdge = [&](std::int64_t wages) {
        status(0);
        w2(wages, 0);
        sale("01/15/2000", D(150000), D(50000));
    };
    checkReturns(std::vector<ReturnRow>{
        // Wages 100,000 and a 60,000 gain held two years: line 36 160,000. Schedule A 40,000
        // less 3% of (160,000 - 137,300) = 681: 39,319; line 39 120,681; the exemption loses
        // 10 x 2% (22,700 over 137,300): 2,400; line 41 118,281. Schedule D: 58,281 at the
        // Tax Table (row at 58,275: 3,892.50 + 27% x 30,325 = 12,080.25 -> 12,080) plus 20% x
        // 60,000 = 12,000: 24,080 (below the 29,799.30 of the schedule on all of it).
        // Form 6251: 120,681 + 30,000 taxes - 681 = 150,000; exemption 35,750 - 25% x 37,500
        // = 26,375; line 30 123,625. Part III: line 41 63,625 x 26% = 16,542.50; line 43 0
        // (58,281 already fills the 15% bracket); 20% x 60,000 = 12,000; total 28,542.50,
        // below 26% x 123,625 = 32,142.50. AMT 4,462.50; withheld 30,000: refund 1,457.50.
        {"gain held two years, AMT due",
         [&] { amtPayer(0); },
         {{"USF1040.L41", D(118281)},
          {"USF1040.L42", D(24080)},
          {"USF6251.L28", D(150000)},
          {"USF6251.L30", D(123625)},
          {"USF6251.L37", D(60000)},
          {"USF6251.L41", D(63625)},
          {"USF6251.L42", D(16542.50)},
          {"USF6251.L43", 0},
          {"USF6251.L53", D(12000)},
          {"USF6251.L57", D(32142.50)},
          {"USF6251.L31", D(28542.50)},
          {"USF1040.L43", D(4462.50)}},
         D(1457.50)},
        // 10,000 of the gain is 28% rate gain. Regular: 58,281 (12,080) + 50,000 x 20% +
        // 10,000 x 28% = 24,880. Part III: line 37 50,000, line 41 73,625 x 26% = 19,142.50,
        // 20% x 50,000 = 10,000: 29,142.50. AMT 4,262.50; refund 857.50.
        {"28% rate gain at the minimum tax rate",
         [&] { amtPayer(D(10000)); },
         {{"USF1040.L42", D(24880)},
          {"USF6251.L37", D(50000)},
          {"USF6251.L42", D(19142.50)},
          {"USF6251.L31", D(29142.50)},
          {"USF1040.L43", D(4262.50)}},
         D(857.50)},
        // Wages 30,000 and a 20,000 gain held over five years: line 41 42,300. Schedule D:
        // 22,300 at the Tax Table (row at 22,325: 600 + 15% x 16,325 = 3,048.75 -> 3,049),
        // 27,950 - 22,300 = 5,650 at 8% = 452, 14,350 at 20% = 2,870: 6,371. Form 6251: line
        // 30 50,000 - 35,750 = 14,250; line 40 14,250, line 41 0; line 43 5,650; line 46
        // 5,650 at 8% = 452; line 52 14,250 - 5,650 = 8,600 at 20% = 1,720; line 58 2,172
        // (26% x 14,250 = 3,705). No AMT; owes 6,371.
        {"qualified 5-year gain at 8%",
         [&] { lowBracket("01/15/1995"); },
         {{"USF1040.L42", D(6371)},
          {"USF6251.L30", D(14250)},
          {"USF6251.L41", 0},
          {"USF6251.L43", D(5650)},
          {"USF6251.L46", D(5650)},
          {"USF6251.L47", D(452)},
          {"USF6251.L49", 0},
          {"USF6251.L52", D(8600)},
          {"USF6251.L53", D(1720)},
          {"USF6251.L31", D(2172)},
          {"USF1040.L43", 0}},
         -D(6371)},
        // Held two years: 10% in place of 8%: 565. Regular 3,049 + 565 + 2,870 = 6,484; line
        // 58 565 + 1,720 = 2,285.
        {"gain held two years at 10%",
         [&] { lowBracket("01/15/2000"); },
         {{"USF1040.L42", D(6484)},
          {"USF6251.L46", 0},
          {"USF6251.L48", D(5650)},
          {"USF6251.L49", D(565)},
          {"USF6251.L31", D(2285)}},
         -D(6484)},
        // Line 41 at the 175,000 edge: wages 175,000 and a 100,000 gain; line 36 275,000, no
        // exemption left (35,750 - 25% x 162,500 < 0), line 41 175,000 x 26% = 45,500, plus
        // 20,000: 65,500 (flat 28% x 275,000 - 3,500 = 73,500). Regular: no exemptions (over
        // 137,300 by more than 122,500); line 41 270,300; 170,300 at 35%: 36,690 + 10,167.50
        // = 46,857.50, plus 20,000: 66,857.50. No AMT.
        {"Part III 26% to 175,000",
         [&] { bracketEdge(D(175000)); },
         {{"USF6251.L41", D(175000)},
          {"USF6251.L42", D(45500)},
          {"USF6251.L57", D(73500)},
          {"USF6251.L31", D(65500)},
          {"USF1040.L42", D(66857.50)},
          {"USF1040.L43", 0}},
         -D(66857.50)},
        // One dollar more: 28% x 175,001 - 3,500 = 45,500.28; line 58 65,500.28. Regular on
        // 170,301: 46,857.85 + 20,000.
        {"Part III 28% above 175,000",
         [&] { bracketEdge(D(175001)); },
         {{"USF6251.L42", D(45500.28)}, {"USF6251.L31", D(65500.28)}, {"USF1040.L42", D(66857.85)}},
         -D(66857.85)},
    });
}

// Form 1040, line 65 and the tier 2 excess (2002 Publication 505, worksheets 3.1-3.3): each
// employer's social security and tier 1 railroad retirement tax counts up to $5,263.80
// (6.2% of 84,900), each railroad employer's tier 2 tax up to $3,087.00 (4.9% of 63,000);
// what two or more employers of one person withheld above that is excess. Tier 1 goes on line
// 65, tier 2 is refunded on Form 843 (the Supplement shows it). Every row: joint, wages 52,000
// (withheld 15,000) and 40,200; line 41 92,200 - 7,850 - 6,000 = 78,350, row at 78,375:
// 6,405 + 27% x 31,675 = 14,957.25 -> 14,957; refund 43 plus line 65.
TEST_F(FederalReturnTest, RailroadRetirementTaxWithheld) {
    struct Boxes {
        std::int64_t ss, tier1, tier2;
    };
    const auto railroad = [&](Boxes a, Boxes b, bool bIsSpouses) {
        status(1);
        CFormCopy* first = w2(D(52000), D(15000));
        CFormCopy* second = w2(D(40200), 0);
        for (auto [copy, boxes] : {std::pair{first, a}, std::pair{second, b}}) {
            if (boxes.ss)
                enterMoney(field(copy, "SSWH"), boxes.ss);
            if (boxes.tier1)
                enterMoney(field(copy, "TIER1WH"), boxes.tier1);
            if (boxes.tier2)
                enterMoney(field(copy, "TIER2WH"), boxes.tier2);
        }
        if (bIsSpouses)
            enterCheck(field(second, "SPOUSE"), 1);
    };
    checkReturns(std::vector<ReturnRow>{
        // Tier 1 3,224 + 2,492.40 = 5,716.40: 452.60 excess. Tier 2 2,548 + 1,969.80 =
        // 4,517.80: 1,430.80 for Form 843, not on line 65.
        {"two railroad employers",
         [&] {
             railroad({0, D(3224), D(2548)}, {0, D(2492.40), D(1969.80)}, false);
         },
         {{"USF1040.L42", D(14957)},
          {"USF1040.L65", D(452.60)},
          {"USW1040SUPP.TIER2EXCESS", D(1430.80)}},
         D(495.60)},
        // The second W-2 is the spouse's: one employer each, nothing in excess.
        {"one railroad employer each",
         [&] {
             railroad({0, D(3224), D(2548)}, {0, D(2492.40), D(1969.80)}, true);
         },
         {{"USF1040.L65", 0}, {"USW1040SUPP.TIER2EXCESS", 0}},
         D(43)},
        // The first employer withheld 5,400 of tier 1 tax: only 5,263.80 of it counts (the
        // employer refunds the rest), 5,263.80 + 2,492.40 - 5,263.80 = 2,492.40.
        {"one employer over the maximum",
         [&] {
             railroad({0, D(5400), 0}, {0, D(2492.40), 0}, false);
         },
         {{"USF1040.L65", D(2492.40)}},
         D(2535.40)},
        // Social security from one employer and tier 1 from a railroad count together.
        {"social security and tier 1 together",
         [&] {
             railroad({D(3224), 0, 0}, {0, D(2492.40), 0}, false);
         },
         {{"USF1040.L65", D(452.60)}},
         D(495.60)},
        // The edges: 3,224 + 2,039.80 is the maximum, one cent more is excess; tier 2 2,000
        // + 1,087.00 is its maximum.
        {"tier 1 at the maximum",
         [&] {
             railroad({0, D(3224), D(2000)}, {0, D(2039.80), D(1087)}, false);
         },
         {{"USF1040.L65", 0}, {"USW1040SUPP.TIER2EXCESS", 0}},
         D(43)},
        {"tier 1 a cent above the maximum",
         [&] {
             railroad({0, D(3224), D(2000)}, {0, D(2039.81), D(1087.01)}, false);
         },
         {{"USF1040.L65", D(0.01)}, {"USW1040SUPP.TIER2EXCESS", D(0.01)}},
         D(43.01)},
    });
}

// Schedule R for filers under 65 retired on permanent and total disability (2002 Schedule R:
// Part I boxes 1-9; line 10 5,000 for boxes 1, 2, 4 and 7, 7,500 for 3, 5 and 6; line 11 the
// taxable disability income, box 6 plus 5,000; line 12 the smaller of lines 10 and 11; line
// 17 half of line 36 over 7,500 single, 10,000 joint; 15% of line 19).
TEST_F(FederalReturnTest, CreditForTheDisabled) {
    const auto schR = [&] { return fed->GetFormCopy(fed->FindForm("USSchR"), 1); };
    const auto disabled = [&](int who, std::int64_t income) {
        enterCheck(field(schR(), who == 0 ? "TPDISABLED" : "SPDISABLED"), 1);
        CFormManager* fm = fed;
        const int form = fm->FindForm("USSchR");
        enterMoney(schR()->GetField(fm->FindField(form, "DISINCOME", who)), income);
    };
    const auto pension = [&](std::int64_t taxable) {
        CFormCopy* c = newCopy(fed, "USD1099R");
        enterMoney(field(c, "GROSS"), taxable);
        enterMoney(field(c, "TAXABLE"), taxable);
    };
    const auto singleDisabled = [&](std::int64_t wages, std::int64_t interest) {
        status(0);
        us("TPDOB", "03/03/1952");
        w2(wages, 0);
        if (interest)
            enterMoney(field(newCopy(fed, "USD1099INT"), "INTEREST"), interest);
        disabled(0, wages);
    };
    const auto bornOn = [&](const char* date) {
        status(0);
        us("TPDOB", date);
        pension(D(12000));
    };
    checkReturns(std::vector<ReturnRow>{
        // Single, 50, disability pay 5,000 (wages) and interest 9,000: box 2; lines 10-12
        // 5,000; line 16 14,000 - 7,500 = 6,500, half 3,250; line 19 1,750, 15% = 262.50.
        // Line 41 14,000 - 7,700 = 6,300, row at 6,325: 600 + 15% x 325 = 648.75 -> 649;
        // owes 649 - 262.50 = 386.50 (no EIC: investment income over 2,550).
        {"single, disabled",
         [&] { singleDisabled(D(5000), D(9000)); },
         {{"USSchR.BOX", 2},
          {"USSchR.L10", D(5000)},
          {"USSchR.L11", D(5000)},
          {"USSchR.L12", D(5000)},
          {"USSchR.L17", D(3250)},
          {"USSchR.L19", D(1750)},
          {"USSchR.L20", D(262.50)},
          {"USF1040.L47", D(262.50)}},
         -D(386.50)},
        // Joint, taxpayer 70 and spouse 52 on disability (box 6): line 10 7,500, line 11
        // 5,000 + the spouse's 1,000 = 6,000; line 36 19,000 pension + 1,000 = 20,000: line 17
        // 5,000; line 19 1,000, 15% = 150. Line 41 20,000 - 8,750 - 6,000 = 5,250, row at
        // 5,275: 527.50 -> 528; owes 378.
        {"joint, one 65 and one disabled",
         [&] {
             status(1);
             us("TPDOB", "05/05/1932");
             enterCheck(field(fed, "USF1040", 1, "TP65"), 1);
             us("SPDOB", "05/05/1950");
             pension(D(19000));
             enterCheck(field(w2(D(1000), 0), "SPOUSE"), 1);
             disabled(1, D(1000));
         },
         {{"USSchR.BOX", 6},
          {"USSchR.L10", D(7500)},
          {"USSchR.L11", D(6000)},
          {"USSchR.L12", D(6000)},
          {"USSchR.L17", D(5000)},
          {"USSchR.L20", D(150)},
          {"USF1040.L47", D(150)}},
         -D(378)},
        // Joint, both under 65, only the taxpayer disabled with 5,000 of it (box 4): line 12
        // 5,000; line 36 16,000: line 17 3,000, line 20 15% x 2,000 = 300, held to the tax:
        // line 41 16,000 - 13,850 = 2,150, row at 2,162.50: 216.
        {"joint, one disabled, credit held to the tax",
         [&] {
             status(1);
             us("TPDOB", "05/05/1960");
             us("SPDOB", "05/05/1960");
             pension(D(16000));
             disabled(0, D(5000));
         },
         {{"USSchR.BOX", 4},
          {"USSchR.L12", D(5000)},
          {"USSchR.L20", D(300)},
          {"USSchR.L21", D(216)},
          {"USF1040.L47", D(216)},
          {"USF1040.L55", 0}},
         0},
        // The income edge for box 2: line 36 17,499 leaves line 19 0.50 (15% = 0.08); line 41
        // 9,799, row at 9,775: 600 + 15% x 3,775 = 1,166.25 -> 1,166. At 17,500 nothing is
        // left; line 41 9,800, row at 9,825: 1,173.75 -> 1,174.
        {"disabled at 17,499",
         [&] { singleDisabled(D(17499), 0); },
         {{"USSchR.L19", D(0.50)}, {"USF1040.L47", D(0.08)}},
         -D(1165.92)},
        {"disabled at 17,500",
         [&] { singleDisabled(D(17500), 0); },
         {{"USF1040.L47", 0}},
         -D(1174)},
        // The age edge: born before January 2, 1938 is 65 at the end of 2002 (box 1), with the
        // 1,150 added to the standard deduction. Pension 12,000: line 17 2,250, line 19 2,750,
        // 15% = 412.50, held to the tax on line 41 12,000 - 5,850 - 3,000 = 3,150 (row at
        // 3,175: 317.50 -> 318): nothing owed. A day later: under 65 and not disabled, no
        // credit.
        {"born 1 January 1938",
         [&] { bornOn("01/01/1938"); },
         {{"USSchR.BOX", 1},
          {"USSchR.L10", D(5000)},
          {"USF1040.L38", D(5850)},
          {"USF1040.L47", D(318)}},
         0},
        {"born 2 January 1938",
         [&] { bornOn("01/02/1938"); },
         {{"USSchR.BOX", 0}, {"USSchR.L10", 0}, {"USF1040.L47", 0}},
         -D(433)},
    });
}

// Form 1040's first page: the address and occupations come from the Supplement (the state as
// its postal code), lines 6a-6d count the boxes, the children who lived with the filer, those
// who did not (divorce or separation) and the other dependents, and the table lists the
// first four dependents with the child tax credit box of each.
TEST_F(FederalReturnTest, Form1040FirstPageEntries) {
    loadFederalAndIllinois();
    status(1);
    CFormCopy* supp = fed->GetFormCopy(fed->FindForm("USW1040SUPP"), 1);
    for (auto [name, value] : {std::pair{"ADDRESS", "12 Elm Street"},
                               {"APT", "4B"},
                               {"CITY", "Springfield"},
                               {"STATENAME", " illinois "},
                               {"ZIP", "62701"},
                               {"OCCUPATION", "Teacher"},
                               {"SPOCCUPATION", "Nurse"}})
        enterText(field(supp, name), value);
    struct Dependent {
        const char *first, *relation, *born, *months, *ssn;
    };
    for (const Dependent& d : {Dependent{"Ann", "Daughter", "05/05/1995", "12", "111-22-3333"},
                               Dependent{"Bob", "Son", "05/05/1990", "0", "222-33-4444"},
                               Dependent{"Cora", "Mother", "05/05/1930", "12", "333-44-5555"},
                               Dependent{"Dan", "Grandson", "05/05/1984", "12", "444-55-6666"},
                               Dependent{"Eve", "Son", "05/05/2000", "12", "555-66-7777"}}) {
        CFormCopy* c = newCopy(fed, "USDDEP");
        enterText(field(c, "FNAME"), d.first);
        enterText(field(c, "LNAME"), "Smith");
        enterText(field(c, "RELATION"), d.relation);
        enterText(field(c, "DOB"), d.born);
        enterText(field(c, "MONTHS"), d.months);
        enterText(field(c, "SSN"), d.ssn);
    }
    const auto textOf = [&](const char* name, int element = 0) {
        CField* f = field(fed, "USF1040", 1, name, element);
        EXPECT_NE(f, nullptr) << name;
        return f ? text([&](char* b, int n) { f->GetText(b, n); }) : std::string();
    };
    const auto count = [&](const char* name) {
        CField* f = field(fed, "USF1040", 1, name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f->GetType() == FT_CHECK ? f->IsSet() : f->GetLong() : -1;
    };
    EXPECT_EQ(textOf("ADDRESS"), "12 Elm Street");
    EXPECT_EQ(textOf("APT"), "4B");
    EXPECT_EQ(textOf("CITYLINE"), "Springfield, IL 62701");
    EXPECT_EQ(textOf("OCCUPATION"), "Teacher");
    EXPECT_EQ(textOf("SPOCCUPATION"), "Nurse");
    // 6a and 6b checked (2); Ann, Dan (a grandson is a child) and Eve lived with the couple,
    // Bob did not, the mother is another dependent: 2 + 3 + 1 + 1 = 7.
    EXPECT_EQ(count("BOX6A"), 1);
    EXPECT_EQ(count("BOX6B"), 1);
    EXPECT_EQ(count("L6ab"), 2);
    EXPECT_EQ(count("L6cLIVED"), 3);
    EXPECT_EQ(count("L6cAPART"), 1);
    EXPECT_EQ(count("L6cOTHER"), 1);
    EXPECT_EQ(count("L6d"), 7);
    // Column (4): under 17 at the end of 2002 (born 1986 or later) and a child: Ann, Bob;
    // not the mother, not Dan (18). Eve, the fifth, goes on a statement.
    const char* names[] = {"Ann", "Bob", "Cora", "Dan"};
    const char* relations[] = {"Daughter", "Son", "Mother", "Grandson"};
    const bool credit[] = {true, true, false, false};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(textOf("DEPFNAME", row), names[row]);
        EXPECT_EQ(textOf("DEPLNAME", row), "Smith");
        EXPECT_EQ(textOf("DEPREL", row), relations[row]);
        EXPECT_EQ(field(fed, "USF1040", 1, "DEPCTC", row)->IsSet(), credit[row]);
    }
    EXPECT_EQ(textOf("DEPSSN", 1), "222-33-4444");
    // A separate return shows no spouse's box or occupation; someone who can be claimed
    // checks no 6a.
    status(2);
    enterCheck(field(fed, "USF1040", 1, "TPDEPENDENT"), 1);
    EXPECT_EQ(count("BOX6A"), 0);
    EXPECT_EQ(count("BOX6B"), 0);
    EXPECT_EQ(count("L6ab"), 0);
    EXPECT_EQ(textOf("SPOCCUPATION"), "");
}

// The presidential election campaign boxes: yes and no exclude each other for each spouse.
TEST_F(FederalReturnTest, CampaignBoxesExcludeEachOther) {
    loadFederalAndIllinois();
    CFormCopy* f = fed->GetFormCopy(fed->FindForm("USF1040"), 1);
    const auto number = [&](const char* name) {
        return fed->FindField(fed->FindForm("USF1040"), name, 0);
    };
    f->SelectOption(number("PECFTPYES"));
    f->SelectOption(number("PECFSPNO"));
    f->SelectOption(number("PECFTPNO"));
    EXPECT_FALSE(f->GetField(number("PECFTPYES"))->IsSet());
    EXPECT_TRUE(f->GetField(number("PECFTPNO"))->IsSet());
    EXPECT_TRUE(f->GetField(number("PECFSPNO"))->IsSet());
    EXPECT_NE(f->GetOptionGroup(number("PECFTPYES")), f->GetOptionGroup(number("PECFSPYES")));
}

} // namespace
