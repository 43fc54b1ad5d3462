// The 2002 calculations of the federal and Illinois modules on returns worked out by hand from
// the 2002 Form 1040 and IL-1040 instructions. Values are entered the way the program enters
// them (field slots, then Refresh) and read back from the lines.
#include "moduletest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t D(double dollars) {
    return std::int64_t(dollars * 100 + 0.5);
}

struct W2 {
    std::int64_t wages;
    std::int64_t withheld;
};

struct Scenario {
    const char* name;
    int status; // FS: 0 single, 1 joint, 2 separate, 3 head of household, 4 widow(er)
    bool dependent, tp65, tpblind, sp65, spblind;
    int dependents;
    std::vector<W2> w2s;
    std::int64_t interest;
    // Expected lines 6d, 38, 40, 41, 42 and RefundOwe.
    int l6d;
    std::int64_t l38, l40, l41, l42, refundOwe;
};

// Working for each row (line 41 = line 36 - line 38 - line 40; the Tax Table uses the tax at
// the midpoint of the $50 row, $25 below $3,000, rounded to the dollar):
const Scenario kScenarios[] = {
    // 30,000 - 4,700 - 3,000 = 22,300; row 22,300-22,350 at 22,325:
    // 600 + 15% x 16,325 = 3,048.75 -> 3,049; refund 3,500 - 3,049 = 451.
    {"single",
     0,
     false,
     false,
     false,
     false,
     false,
     0,
     {{D(30000), D(3500)}},
     0,
     1,
     D(4700),
     D(3000),
     D(22300),
     D(3049),
     D(451)},
    // Exemptions 2 + 2 children = 4; 65,500 - (7,850 + 900) - 12,000 = 44,750; row at 44,775:
    // 1,200 + 15% x 32,775 = 6,116.25 -> 6,116; paid 5,000, owes 1,116.
    {"joint, two children, one 65",
     1,
     false,
     true,
     false,
     false,
     false,
     2,
     {{D(40000), D(3000)}, {D(25000), D(2000)}},
     D(500),
     4,
     D(8750),
     D(12000),
     D(44750),
     D(6116),
     -D(1116)},
    // 120,000 - 6,900 - 6,000 = 107,100, past the table: schedule Z
    // 21,115 + 30% x 10,400 = 24,235; refund 25,000 - 24,235 = 765.
    {"head of household, schedule",
     3,
     false,
     false,
     false,
     false,
     false,
     1,
     {{D(120000), D(25000)}},
     0,
     2,
     D(6900),
     D(6000),
     D(107100),
     D(24235),
     D(765)},
    // Line 36 200,000 is 62,700 over 137,300: 26 steps of 2,500, 52 % off 3,000 = 1,440;
    // 200,000 - 4,700 - 1,440 = 193,860; schedule X 36,690 + 35% x 52,610 = 55,103.50.
    {"single, exemption phase-out",
     0,
     false,
     false,
     false,
     false,
     false,
     0,
     {{D(200000), 0}},
     0,
     1,
     D(4700),
     D(1440),
     D(193860),
     D(55103.50),
     -D(55103.50)},
    // 44,000 over 206,000: 18 steps, 36 % off 6,000 = 3,840; 250,000 - 7,850 - 3,840 =
    // 238,310; schedule Y-1 41,995.50 + 35% x 66,360 = 65,221.50.
    {"joint, phase-out",
     1,
     false,
     false,
     false,
     false,
     false,
     0,
     {{D(250000), 0}},
     0,
     2,
     D(7850),
     D(3840),
     D(238310),
     D(65221.50),
     -D(65221.50)},
    // Over 122,500 past the threshold: no exemption; 400,000 - 4,700 = 395,300;
    // 94,720 + 38.6% x 88,250 = 128,784.50.
    {"single, top rate",
     0,
     false,
     false,
     false,
     false,
     false,
     0,
     {{D(400000), 0}},
     0,
     1,
     D(4700),
     0,
     D(395300),
     D(128784.50),
     -D(128784.50)},
    // A dependent: deduction the larger of 750 and 3,000 + 250, no exemption; nothing taxable.
    {"dependent",
     0,
     true,
     false,
     false,
     false,
     false,
     0,
     {{D(3000), D(100)}},
     0,
     0,
     D(3250),
     0,
     0,
     0,
     D(100)},
    // 8,000 - 3,925 - 3,000 = 1,075; $25 row 1,075-1,100 at 1,087.50: 108.75 -> 109.
    {"separate, small",
     2,
     false,
     false,
     false,
     false,
     false,
     0,
     {{D(8000), 0}},
     0,
     1,
     D(3925),
     D(3000),
     D(1075),
     D(109),
     -D(109)},
    // Widow(er) 65 and blind: 7,850 + 2 x 900 = 9,650; 50,000 - 9,650 - 6,000 = 34,350;
    // row at 34,375: 1,200 + 15% x 22,375 = 4,556.25 -> 4,556; refund 1,444.
    {"widow(er), 65 and blind",
     4,
     false,
     true,
     true,
     false,
     false,
     1,
     {{D(50000), D(6000)}},
     0,
     2,
     D(9650),
     D(6000),
     D(34350),
     D(4556),
     D(1444)},
    // Spouse boxes count only on a joint return: single, 4,700 + 1,150 = 5,850;
    // 9,000 - 5,850 - 3,000 = 150; $25 row 150-175 at 162.50: 16.25 -> 16. At 65 the credit
    // for the elderly (Schedule R: 5,000 less half of 9,000 - 7,500, 15% = 637.50) takes all of
    // it: nothing owed.
    {"single 65, spouse boxes ignored",
     0,
     false,
     true,
     false,
     true,
     true,
     0,
     {{D(9000), 0}},
     0,
     1,
     D(5850),
     D(3000),
     D(150),
     D(16),
     0},
    // 7,710 - 4,700 - 3,000 = 10: the table's $5-15 row at 10 -> 1.
    {"first table rows",
     0,
     false,
     false,
     false,
     false,
     false,
     0,
     {{D(7710), 0}},
     0,
     1,
     D(4700),
     D(3000),
     D(10),
     D(1),
     -D(1)},
};

class CalculationTest : public TaxModuleTest {
protected:
    void enterReturn(const Scenario& s) {
        loadFederalAndIllinois();
        enterChoice(field(fed, "USF1040", 1, "FS"), s.status);
        enterCheck(field(fed, "USF1040", 1, "TPDEPENDENT"), s.dependent);
        enterCheck(field(fed, "USF1040", 1, "TP65"), s.tp65);
        enterCheck(field(fed, "USF1040", 1, "TPBLIND"), s.tpblind);
        enterCheck(field(fed, "USF1040", 1, "SP65"), s.sp65);
        enterCheck(field(fed, "USF1040", 1, "SPBLIND"), s.spblind);
        for (int i = 0; i < s.dependents; ++i)
            enterText(field(newCopy(fed, "USDDEP"), "FNAME"), "Kid");
        for (const W2& w : s.w2s) {
            CFormCopy* copy = newCopy(fed, "USDW2");
            enterMoney(field(copy, "WAGES"), w.wages);
            enterMoney(field(copy, "FEDWH"), w.withheld);
        }
        if (s.interest)
            enterMoney(field(newCopy(fed, "USD1099INT"), "INTEREST"), s.interest);
    }
    void w2(std::int64_t wages, std::int64_t withheld) {
        CFormCopy* copy = newCopy(fed, "USDW2");
        enterMoney(field(copy, "WAGES"), wages);
        enterMoney(field(copy, "FEDWH"), withheld);
    }
    void sale(const char* acquired, const char* sold, std::int64_t sales, std::int64_t basis,
              bool wash = false) {
        CFormCopy* copy = newCopy(fed, "USDCAPGAIN");
        enterText(field(copy, "ACQUIRED"), acquired);
        enterText(field(copy, "SOLD"), sold);
        enterMoney(field(copy, "SALES"), sales);
        enterMoney(field(copy, "BASIS"), basis);
        if (wash)
            enterCheck(field(copy, "WASHSALE"), 1);
    }
    void child(const char* relation, const char* born) {
        CFormCopy* copy = newCopy(fed, "USDDEP");
        enterText(field(copy, "RELATION"), relation);
        enterText(field(copy, "DOB"), born);
        enterText(field(copy, "MONTHS"), "12");
    }
    void us(const char* name, const char* text) { enterText(field(fed, "USF1040", 1, name), text); }
};

TEST_F(CalculationTest, Form1040Scenarios) {
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        enterReturn(s);
        EXPECT_EQ(field(fed, "USF1040", 1, "L6d")->GetLong(), s.l6d);
        EXPECT_EQ(money(fed, "USF1040", "L38"), s.l38);
        EXPECT_EQ(money(fed, "USF1040", "L40"), s.l40);
        EXPECT_EQ(money(fed, "USF1040", "L41"), s.l41);
        EXPECT_EQ(money(fed, "USF1040", "L42"), s.l42);
        EXPECT_EQ(fed->GetFieldValue("RefundOwe"), s.refundOwe);
        TearDown();
    }
}

// Income beyond wages, adjustments, itemized deductions, credits and other taxes. Each row
// enters a return and lists the lines the IRS worksheets give for it.
TEST_F(CalculationTest, IncomeDeductionsAndCreditsScenarios) {
    using Row = ReturnRow;
    auto enter1040 = [&](const char* line, std::int64_t amount) {
        enterMoney(field(fed, "USF1040", 1, line), amount);
    };
    const Row rows[] = {
        // Line 10: a 1099-G state refund of 500 with no refund worksheet counts in full; line
        // 19: unemployment 1,000 (1099-G box 1). Line 22: 30,000 + 500 + 1,000 = 31,500; line
        // 34: educator expenses 250 (line 23) + 50 (line 32) = 300; line 35 31,200; line 41
        // 31,200 - 4,700 - 3,000 = 23,500; row at 23,525: 600 + 15% x 17,525 = 3,228.75 ->
        // 3,229; line 55 after the 200 of other credits (line 53): 3,029; line 61 with the 100 of
        // line
        // 58: 3,129; line 69: 3,500 + 400 (line 67) = 3,900; line 70 771, of which line 72
        // applies 300 to 2003: refund 471.
        {"entered income, adjustments, credits, taxes and payments",
         [&] {
             w2(D(30000), D(3500));
             CFormCopy* g = newCopy(fed, "USD1099G");
             enterMoney(field(g, "STREFUND"), D(500));
             enterMoney(field(g, "UNEMP"), D(1000));
             for (auto [line, amount] : {std::pair{"TPEDUCATOR", D(250)},
                                         {"L32", D(50)},
                                         {"L53", D(200)},
                                         {"L58", D(100)},
                                         {"L67", D(400)},
                                         {"L72", D(300)}})
                 enter1040(line, amount);
         },
         {{"USF1040.L22", D(31500)},
          {"USF1040.L34", D(300)},
          {"USF1040.L41", D(23500)},
          {"USF1040.L42", D(3229)},
          {"USF1040.L54", D(200)},
          {"USF1040.L61", D(3129)},
          {"USF1040.L69", D(3900)},
          {"USF1040.L70", D(771)},
          {"USF1040.L71a", D(471)}},
         D(471)},
        // 30,000 - 4,700 - 3,000 = 22,300: tax 3,049; line 61 with 60 of tip tax (line 57):
        // 3,109; withheld 2,000: line 73 1,109 plus the 15 penalty of line 74 = 1,124.
        {"balance due with the estimated tax penalty",
         [&] {
             w2(D(30000), D(2000));
             enter1040("L57", D(60));
             enter1040("L74", D(15));
         },
         {{"USF1040.L61", D(3109)}, {"USF1040.L73", D(1124)}, {"USF1040.L71a", 0}},
         -D(1124)},
        // Interest 300 + 250 = 550 and dividends 700, both over 400: Schedule B. Line 22
        // 41,250; 41,250 - 4,700 - 3,000 = 33,550; row at 33,575: 3,892.50 + 27% x 5,625
        // = 5,411.25 -> 5,411; withheld 5,000: owes 411.
        {"interest and dividends",
         [&] {
             w2(D(40000), D(5000));
             for (auto [payer, amount] : {std::pair{"Bank", D(300)}, {"Credit union", D(250)}}) {
                 CFormCopy* c = newCopy(fed, "USD1099INT");
                 enterText(field(c, "PAYER"), payer);
                 enterMoney(field(c, "INTEREST"), amount);
             }
             enterMoney(field(newCopy(fed, "USD1099DIV"), "ORDDIV"), D(700));
         },
         {{"USF1040.L8a", D(550)},
          {"USF1040.L9", D(700)},
          {"USSchB.Needed", 1},
          {"USF1040.L41", D(33550)},
          {"USF1040.L42", D(5411)}},
         -D(411)},
        // Short-term loss 1,000; long-term 6,000 (held two years) + 5,000 (held seven years,
        // qualified 5-year gain) + distribution 500: line 16 11,500, line 17 10,500. Line 41
        // 30,500 - 7,700 = 22,800. Part IV: ordinary 12,300 (row at 12,325: 600 + 15% x
        // 6,325 = 1,548.75 -> 1,549), 8% x 5,000 = 400, 10% x 5,500 = 550: 2,499, less than
        // the table's 3,124 on 22,800. Withheld 2,000: owes 499.
        {"capital gains, Part IV",
         [&] {
             w2(D(20000), D(2000));
             sale("03/01/2002", "06/01/2002", D(5000), D(6000));
             sale("01/15/2000", "02/01/2002", D(10000), D(4000));
             sale("01/10/1995", "03/01/2002", D(8000), D(3000));
             enterMoney(field(newCopy(fed, "USD1099DIV"), "CAPGAINDIST"), D(500));
         },
         {{"USSchD.L7", -D(1000)},
          {"USF1040.HaveInvInc", 1},
          {"USSchD.L16", D(11500)},
          {"USSchD.L17", D(10500)},
          {"USSchD.QUAL5YR", D(5000)},
          {"USF1040.L13", D(10500)},
          {"USF1040.L41", D(22800)},
          {"USF1040.L42", D(2499)}},
         -D(499)},
        // Long term 20,000 held three years, 5,000 of it 28 % rate gain; a "Various" sale the
        // broker reports as short term gains 500. Line 41 80,500 - 7,700 = 72,800; net gain
        // 20,000 (line 16). Part IV: ordinary 52,800 (row at 52,825: 3,892.50 + 27% x 24,875
        // = 10,608.75 -> 10,609), 20% x 15,000 = 3,000, 28% x 5,000 = 1,400: 15,009, less
        // than the schedule's 16,162.50 -> 16,163. Withheld 10,000: owes 5,009.
        {"capital gains at 20 and 28 percent",
         [&] {
             w2(D(60000), D(10000));
             sale("05/01/1999", "06/01/2002", D(30000), D(10000));
             enterMoney(field(fed->GetFormCopy(fed->FindForm("USDCAPGAIN"), 1), "LTGAIN28"),
                        D(5000));
             CFormCopy* various = newCopy(fed, "USDCAPGAIN");
             enterText(field(various, "ACQUIRED"), "Various");
             enterText(field(various, "LONGSHORT"), "Short Term");
             enterText(field(various, "SOLD"), "07/01/2002");
             enterMoney(field(various, "SALES"), D(1500));
             enterMoney(field(various, "BASIS"), D(1000));
         },
         {{"USSchD.L7", D(500)},
          {"USSchD.L15", D(5000)},
          {"USSchD.L16", D(20000)},
          {"USF1040.L41", D(72800)},
          {"USF1040.L42", D(15009)}},
         -D(5009)},
        // A short-term loss of 8,000 is allowed up to 3,000; the wash-sale loss is not.
        // 47,000 - 7,700 = 39,300; row at 39,325: 3,892.50 + 27% x 11,375 = 6,963.75 ->
        // 6,964; refund 8,000 - 6,964 = 1,036.
        {"capital loss limit, wash sale",
         [&] {
             w2(D(50000), D(8000));
             sale("02/01/2002", "09/01/2002", D(2000), D(10000));
             sale("04/01/2002", "05/01/2002", D(1000), D(1500), true);
         },
         {{"USSchD.L17", -D(8000)}, {"USSchD.L18", -D(3000)}, {"USF1040.L41", D(39300)}},
         D(1036)},
        // Born 1950, covered by a plan: 3,500 limit, modified AGI 40,000 is 4,000 into the
        // 34,000-44,000 range: 35% x 4,000 = 1,400. Student loan interest 1,000 in full
        // (38,600 under 50,000). AGI 37,600 - 7,700 = 29,900; row at 29,925: 3,892.50 + 27%
        // x 1,975 = 4,425.75 -> 4,426; owes 426.
        {"IRA phase-out at 50, student loan interest",
         [&] {
             w2(D(40000), D(4000));
             us("TPDOB", "06/01/1950");
             enterCheck(field(fed, "USF1040", 1, "TPCOVERED"), 1);
             enterMoney(field(fed, "USF1040", 1, "TPIRA"), D(3500));
             enterMoney(field(fed, "USF1040", 1, "STUDENTINT"), D(1000));
         },
         {{"USF1040.L24", D(1400)},
          {"USF1040.HaveIRA", 1},
          {"USF1040.HaveEducation", 1},
          {"USF1040.L25", D(1000)},
          {"USF1040.L35", D(37600)}},
         -D(426)},
        // Born January 1, 1938: 65 on December 31, 2002, so the box is checked from the birth
        // date alone; standard deduction 4,700 + 1,150 = 5,850. 30,000 - 8,850 = 21,150; row
        // at 21,175: 600 + 15% x 15,175 = 2,876.25 -> 2,876; refund 4,000 - 2,876 = 1,124.
        {"65 by the birth date alone",
         [&] {
             w2(D(30000), D(4000));
             us("TPDOB", "01/01/1938");
         },
         {{"USF1040.TP65", 1}, {"USF1040.L37a", 1}, {"USF1040.L38", D(5850)}},
         D(1124)},
        // Born a day later: 65 only in 2003. 30,000 - 7,700 = 22,300; row at 22,325: 600 + 15%
        // x 16,325 = 3,048.75 -> 3,049; refund 951.
        {"64 at the end of 2002",
         [&] {
             w2(D(30000), D(4000));
             us("TPDOB", "01/02/1938");
         },
         {{"USF1040.TP65", 0}, {"USF1040.L37a", 0}, {"USF1040.L38", D(4700)}},
         D(951)},
        // Student loan interest 2,000, modified AGI 60,000: 10,000 / 15,000 = 0.667, less
        // 1,334 = 666. 59,334 - 7,700 = 51,634; row at 51,625: 3,892.50 + 27% x 23,675 =
        // 10,284.75 -> 10,285; owes 1,285.
        {"student loan interest phase-out",
         [&] {
             w2(D(60000), D(9000));
             enterMoney(field(fed, "USF1040", 1, "STUDENTINT"), D(2000));
         },
         {{"USF1040.L25", D(666)}, {"USF1040.L41", D(51634)}},
         -D(1285)},
        // Schedule A: medical 10,000 under 7.5% of 200,000, employee expenses 3,000 under 2%;
        // taxes 15,000, mortgage 15,000, gifts 5,000 = 35,000. Over 137,300 by 62,700: 3% =
        // 1,881 (less than 80% of 35,000): 33,119. Exemption 1,440 (26 steps, 52% off);
        // 200,000 - 33,119 - 1,440 = 165,441; 36,690 + 35% x 24,191 = 45,156.85.
        {"itemized, 3% limitation",
         [&] {
             w2(D(200000), D(50000));
             CFormCopy* a = newCopy(fed, "USSchA");
             for (auto [name, amount] : {std::pair{"L1", D(10000)},
                                         {"L5", D(10000)},
                                         {"L6", D(5000)},
                                         {"L10", D(15000)},
                                         {"L15", D(5000)},
                                         {"L20", D(3000)}})
                 enterMoney(field(a, name), amount);
         },
         {{"USSchA.L4", 0},
          {"USSchA.L26", 0},
          {"USSchA.L28", D(33119)},
          {"USF1040.Itemizing", 1},
          {"USF1040.L38", D(33119)},
          {"USF1040.L42", D(45156.85)}},
         D(4843.15)},
        // Joint, two children under 17: 32,000 - 7,850 - 12,000 = 12,150; row at 12,175:
        // 1,200 + 15% x 175 = 1,226.25 -> 1,226; child tax credit 1,200. EIC two children:
        // 4,140 - 21.06% x (32,025 - 14,520) = 453.45 -> 453. Tax 26, paid 1,000 + 453.
        {"joint, child tax credit and EIC",
         [&] {
             w2(D(32000), D(1000));
             enterChoice(field(fed, "USF1040", 1, "FS"), 1);
             us("TPDOB", "02/02/1970");
             child("Son", "05/05/1995");
             child("Daughter", "07/07/1998");
         },
         {{"USF1040.L50", D(1200)},
          {"USF1040.HaveChildTax", 1},
          {"USF1040.L61", D(26)},
          {"USF1040.L64", D(453)}},
         D(1427)},
        // Head of household, one child: 15,000 - 6,900 - 6,000 = 2,100; $25 row at 2,112.50:
        // 211.25 -> 211, all of it taken by the child tax credit; the other 389 comes back
        // as additional credit (10% x 4,650 = 465 is more). EIC one child, from the exact
        // maximum 34% x 7,370 = 2,505.80: 2,505.80 - 15.98% x (15,025 - 13,520) = 2,505.80 -
        // 240.50 = 2,265.30 -> 2,265. Refund 500 + 2,265 + 389.
        {"head of household, additional child tax credit",
         [&] {
             w2(D(15000), D(500));
             enterChoice(field(fed, "USF1040", 1, "FS"), 3);
             us("TPDOB", "02/02/1975");
             child("Daughter", "01/01/2000");
         },
         {{"USF1040.L50", D(211)}, {"USF1040.L66", D(389)}, {"USF1040.L64", D(2265)}},
         D(3154)},
        // No child, 32 years old, earned 5,000: 7.65% x 5,025 is over the 376 maximum.
        {"EIC without a child",
         [&] {
             w2(D(5000), 0);
             us("TPDOB", "03/03/1970");
         },
         {{"USF1040.L41", 0}, {"USF1040.L64", D(376)}, {"USF1040.HaveChildTax", 0}},
         D(376)},
        // Schedule C 50,000 - 10,000 = 40,000; Schedule SE 92.35% = 36,940, x 15.3% =
        // 5,651.82, half 2,825.91. 37,174.09 - 7,700 = 29,474.09; row at 29,475: 3,892.50 +
        // 27% x 1,525 = 4,304.25 -> 4,304. Total tax 9,955.82; estimated 4 x 2,500.
        {"self-employment tax, estimated payments",
         [&] {
             us("TPDOB", "04/04/1960");
             CFormCopy* c = newCopy(fed, "USSchC");
             enterMoney(field(c, "L1"), D(50000));
             enterMoney(field(c, "L28"), D(10000));
             newCopy(fed, "USWESTPMT");
             for (int q = 0; q < 4; ++q)
                 enterMoney(field(fed, "USWESTPMT", 1, "PAID", q), D(2500));
         },
         {{"USF1040.L12", D(40000)},
          {"USF1040.HaveBusInc", 1},
          {"USF1040.HaveUnderPay", 1},
          {"USSchSE.L4", D(36940)},
          {"USF1040.L56", D(5651.82)},
          {"USF1040.L29", D(2825.91)},
          {"USF1040.L42", D(4304)},
          {"USF1040.L63", D(10000)}},
         D(44.18)},
    };
    checkReturns(rows);
}

// Income from pensions, social security and government payments, the adjustments for
// educators and tuition, excess social security tax and the 2002 credit rules, each row a
// return worked by hand from the 2002 Form 1040 instructions and their worksheets. Every new
// phase-out or bracket has the edge dollar and the next.
TEST_F(CalculationTest, RetirementBenefitsAndWorksheetScenarios) {
    using Row = ReturnRow;
    const auto money = [&](CFormCopy* c, const char* name, std::int64_t amount) {
        enterMoney(field(c, name), amount);
    };
    const auto on = [&](CFormCopy* c, const char* name) { enterCheck(field(c, name), 1); };
    const auto w2full = [&](std::int64_t wages, std::int64_t withheld, std::int64_t ssTax,
                            bool spouse) {
        CFormCopy* c = newCopy(fed, "USDW2");
        money(c, "WAGES", wages);
        money(c, "FEDWH", withheld);
        money(c, "SSWAGES", wages);
        money(c, "SSWH", ssTax);
        if (spouse)
            on(c, "SPOUSE");
    };
    const auto r1099 = [&](std::int64_t gross, std::int64_t taxable, std::int64_t withheld,
                           bool ira) {
        CFormCopy* c = newCopy(fed, "USD1099R");
        money(c, "GROSS", gross);
        if (taxable >= 0)
            money(c, "TAXABLE", taxable);
        money(c, "FEDWH", withheld);
        if (ira)
            on(c, "IRA");
        return c;
    };
    const auto ssa = [&](std::int64_t benefits, bool spouse) {
        CFormCopy* c = newCopy(fed, "USDSSA1099");
        money(c, "BENEFITS", benefits);
        if (spouse)
            on(c, "SPOUSE");
    };
    const auto eicFiler = [&](int status, std::int64_t wages) {
        enterChoice(field(fed, "USF1040", 1, "FS"), status);
        us("TPDOB", "03/03/1970");
        w2(wages, 0);
    };
    const Row rows[] = {
        // EIC, no child, single: the maximum is 7.65% x 4,910 = 375.615. Wages 8,000, row
        // 8,000-8,050 at 8,025: 375.615 - 7.65% x (8,025 - 6,150) = 375.615 - 143.4375 =
        // 232.18 -> 232. Taxable 8,000 - 4,700 - 3,000 = 300; $25 row at 312.50: 31.25 -> 31.
        // Refund 232 - 31.
        {"EIC from the exact maximum",
         [&] { eicFiler(0, D(8000)); },
         {{"USF1040.L64", D(232)}, {"USF1040.L42", D(31)}},
         D(201)},
        // The phase-out starts at 6,150: row 6,100-6,150 (6,125) keeps the 375.615 -> 376;
        // row 6,150-6,200 (6,175): 375.615 - 7.65% x 25 = 373.70 -> 374. Nothing taxable.
        {"EIC no child, last full row",
         [&] { eicFiler(0, D(6149)); },
         {{"USF1040.L64", D(376)}},
         D(376)},
        {"EIC no child, first phase-out row",
         [&] { eicFiler(0, D(6150)); },
         {{"USF1040.L64", D(374)}},
         D(374)},
        // Joint, the start is 1,000 higher: 7,149 -> 376, 7,150 -> 374 (same working).
        {"EIC joint no child, last full row",
         [&] { eicFiler(1, D(7149)); },
         {{"USF1040.L64", D(376)}},
         D(376)},
        {"EIC joint no child, first phase-out row",
         [&] { eicFiler(1, D(7150)); },
         {{"USF1040.L64", D(374)}},
         D(374)},
        // One child: 34% x 7,370 = 2,505.80. Row 13,450-13,500 (13,475) before the 13,520
        // start: 2,505.80 -> 2,506; row 13,550-13,600 (13,575): 2,505.80 - 15.98% x 55 =
        // 2,497.01 -> 2,497. Head of household, taxable 13,499 - 6,900 - 6,000 = 599: $25 row
        // at 587.50 -> 59 less the 59 of child tax credit (600 limited to the tax); additional
        // child tax credit 10% x (13,499 - 10,350) = 314.90 of the 541 left.
        {"EIC one child, before the phase-out",
         [&] {
             eicFiler(3, D(13499));
             child("Son", "05/05/1996");
         },
         {{"USF1040.L64", D(2506)}, {"USF1040.L50", D(59)}, {"USF1040.L66", D(314.90)}},
         D(2820.90)},
        // 13,550 - 12,900 = 650: $25 row at 662.50 -> 66; credit 66; additional 10% x 3,200 =
        // 320 of the 534 left.
        {"EIC one child, in the phase-out",
         [&] {
             eicFiler(3, D(13550));
             child("Son", "05/05/1996");
         },
         {{"USF1040.L64", D(2497)}, {"USF1040.L50", D(66)}, {"USF1040.L66", D(320)}},
         D(2817)},
        // A nephew in the home all year is an eligible foster child: child tax credit 600.
        // Head of household 30,000 - 6,900 - 6,000 = 17,100; row at 17,125: 1,000 + 15% x
        // 7,125 = 2,068.75 -> 2,069; less 600 = 1,469; withheld 2,000: refund 531. (EIC: 30,000
        // is past the one-child limit of 29,201.)
        {"foster child: nephew all year",
         [&] {
             enterChoice(field(fed, "USF1040", 1, "FS"), 3);
             w2(D(30000), D(2000));
             child("Nephew", "04/04/1995");
         },
         {{"USF1040.L50", D(600)}, {"USF1040.L55", D(1469)}, {"USF1040.L64", 0}},
         D(531)},
        // Eleven months is not all year: no child tax credit; owes 2,069 - 2,000.
        {"foster child: nephew eleven months",
         [&] {
             enterChoice(field(fed, "USF1040", 1, "FS"), 3);
             w2(D(30000), D(2000));
             CFormCopy* c = newCopy(fed, "USDDEP");
             enterText(field(c, "RELATION"), "Nephew");
             enterText(field(c, "DOB"), "04/04/1995");
             enterText(field(c, "MONTHS"), "11");
         },
         {{"USF1040.L50", 0}},
         -D(69)},
        // Tax 3,049 on 30,000 single (see the first scenario), withheld 3,500: overpaid 451,
        // less the 15 penalty of line 74 = 436 refunded, nothing owed.
        {"penalty taken from the overpayment",
         [&] {
             w2(D(30000), D(3500));
             enterMoney(field(fed, "USF1040", 1, "L74"), D(15));
         },
         {{"USF1040.L70", D(436)}, {"USF1040.L71a", D(436)}, {"USF1040.L73", 0}},
         D(436)},
        // A penalty of 500 is more than the 451 overpaid: line 70 nothing, line 73 49.
        {"penalty larger than the overpayment",
         [&] {
             w2(D(30000), D(3500));
             enterMoney(field(fed, "USF1040", 1, "L74"), D(500));
         },
         {{"USF1040.L70", 0}, {"USF1040.L73", D(49)}},
         -D(49)},
        // Pension 20,000 with 18,000 taxable (box 2a), IRA 5,000 with box 2a blank (all
        // taxable), RRB-1099-R 6,000 without contributions: lines 15a/15b 5,000, 16a 26,000,
        // 16b 24,000; line 22 29,000 - 4,700 - 3,000 = 21,300; row at 21,325: 600 + 15% x
        // 15,325 = 2,898.75 -> 2,899. Withheld 2,000 + 500: owes 399.
        {"pensions, IRA and railroad retirement",
         [&] {
             us("TPDOB", "01/01/1940");
             r1099(D(20000), D(18000), D(2000), false);
             r1099(D(5000), -1, D(500), true);
             money(newCopy(fed, "USDRRB1099R"), "GROSS", D(6000));
         },
         {{"USF1040.L15a", D(5000)},
          {"USF1040.L15b", D(5000)},
          {"USF1040.L16a", D(26000)},
          {"USF1040.L16b", D(24000)},
          {"USF1040.L22", D(29000)},
          {"USF1040.L62", D(2500)},
          {"USF1040.HavePensions", 1},
          {"USF1040.L42", D(2899)}},
         -D(399)},
        // A direct rollover (code G) is not taxed: 16a 10,000, 16b 0.
        {"direct rollover",
         [&] {
             CFormCopy* c = r1099(D(10000), -1, 0, false);
             enterText(field(c, "DISTCODE"), "G");
         },
         {{"USF1040.L16a", D(10000)}, {"USF1040.L16b", 0}},
         0},
        // Simplified Method on an RRB-1099-R of 12,000: cost 26,000 / 260 = 100 a month x 12 =
        // 1,200; cost left 26,000 - 2,000 = 24,000; tax free 1,200, taxable 10,800. With wages
        // 20,000: 30,800 - 7,700 = 23,100; row at 23,125: 600 + 15% x 17,125 = 3,168.75 ->
        // 3,169; withheld 2,000: owes 1,169.
        {"railroad retirement, Simplified Method",
         [&] {
             w2(D(20000), D(2000));
             CFormCopy* rrb = newCopy(fed, "USDRRB1099R");
             money(rrb, "GROSS", D(12000));
             money(rrb, "CONTRIB", D(26000));
             CFormCopy* w = newCopy(fed, "USWSGR");
             w->SetParentCopy(rrb, 1);
             money(w, "L2", D(26000));
             enterText(field(w, "L3"), "260");
             enterText(field(w, "MONTHS"), "12");
             money(w, "PRIORREC", D(2000));
         },
         {{"USWSGR.L4", D(100)},
          {"USWSGR.L8", D(1200)},
          {"USWSGR.L9", D(10800)},
          {"USF1040.L16b", D(10800)},
          {"USF1040.L42", D(3169)}},
         -D(1169)},
        // Social Security Benefits Worksheet, single, 65: benefits 12,000 (line 2 6,000);
        // other income 25,000 pension + 1,000 interest = 26,000; tax-exempt 500; line 5 32,500;
        // less 25,000 = 7,500 (line 9), under 9,000: half, 3,750, less than 6,000: 20b 3,750.
        // Line 22 29,750 - (4,700 + 1,150) - 3,000 = 20,900; row at 20,925: 600 + 15% x 14,925
        // = 2,838.75 -> 2,839; withheld 2,500: owes 339.
        {"social security, 50 percent band",
         [&] {
             us("TPDOB", "01/01/1935");
             enterCheck(field(fed, "USF1040", 1, "TP65"), 1);
             ssa(D(12000), false);
             r1099(D(25000), D(25000), D(2500), false);
             enterMoney(field(newCopy(fed, "USD1099INT"), "INTEREST"), D(1000));
             enterMoney(field(fed, "USF1040", 1, "L8b"), D(500));
         },
         {{"USF1040.L20a", D(12000)},
          {"USF1040.L20b", D(3750)},
          {"USF1040.HaveSSB", 1},
          {"USF1040.L22", D(29750)},
          {"USF1040.L42", D(2839)}},
         -D(339)},
        // Joint, both 66: benefits 20,000 + 10,000 (line 2 15,000); pension 50,000; line 5
        // 65,000 less 32,000 = 33,000; over 12,000 by 21,000: 85% = 17,850; half of 12,000 =
        // 6,000 (less than 15,000); 23,850, less than 85% x 30,000 = 25,500. Line 22 73,850 -
        // (7,850 + 1,800) - 6,000 = 58,200; row at 58,225: 6,405 + 27% x 11,525 = 9,516.75 ->
        // 9,517; withheld 6,000: owes 3,517.
        {"social security, 85 percent band",
         [&] {
             enterChoice(field(fed, "USF1040", 1, "FS"), 1);
             enterCheck(field(fed, "USF1040", 1, "TP65"), 1);
             enterCheck(field(fed, "USF1040", 1, "SP65"), 1);
             ssa(D(20000), false);
             ssa(D(10000), true);
             r1099(D(50000), D(50000), D(6000), false);
         },
         {{"USF1040.L20b", D(23850)}, {"USF1040.L41", D(58200)}, {"USF1040.L42", D(9517)}},
         -D(3517)},
        // The base amount's edge: half of 10,000 plus 20,000 is exactly 25,000: nothing
        // taxable; one dollar more of pension makes line 9 1: half of it, 0.50. Either way
        // 12,300 (or 12,301.50) is taxable; row at 12,325: 600 + 15% x 6,325 = 1,548.75 ->
        // 1,549 owed.
        {"social security, at the base amount",
         [&] {
             ssa(D(10000), false);
             r1099(D(20000), D(20000), 0, false);
         },
         {{"USF1040.L20b", 0}},
         -D(1549)},
        {"social security, a dollar over the base amount",
         [&] {
             ssa(D(10000), false);
             r1099(D(20001), D(20001), 0, false);
         },
         {{"USF1040.L20b", D(0.50)}},
         -D(1549)},
        // Two employers withheld 3,100 + 3,100 from the taxpayer: 6,200 - 5,263.80 = 936.20;
        // the spouse's one W-2 (1,240) gives nothing. Wages 120,000 - 7,850 - 6,000 = 106,150:
        // schedule Y-1 1,200 + 5,205 + 27% x 59,450 = 22,456.50. Payments 18,000 + 936.20 =
        // 18,936.20: owes 3,520.30.
        {"excess social security per spouse",
         [&] {
             enterChoice(field(fed, "USF1040", 1, "FS"), 1);
             w2full(D(50000), D(8000), D(3100), false);
             w2full(D(50000), D(8000), D(3100), false);
             w2full(D(20000), D(2000), D(1240), true);
         },
         {{"USF1040.L65", D(936.20)}, {"USF1040.L42", D(22456.50)}},
         -D(3520.30)},
        // State refund 800; 2001 itemized 5,000 against the 2001 single standard deduction
        // 4,550: 450 taxable. 40,450 - 7,700 = 32,750; row at 32,775: 3,892.50 + 27% x 4,825 =
        // 5,195.25 -> 5,195; withheld 5,000: owes 195.
        {"state refund worksheet",
         [&] {
             w2(D(40000), D(5000));
             money(newCopy(fed, "USD1099G"), "STREFUND", D(800));
             money(newCopy(fed, "USWSTREFUND"), "PYSCHA28", D(5000));
         },
         {{"USWSTREFUND.L3", D(4550)},
          {"USWSTREFUND.L5", D(450)},
          {"USF1040.L10", D(450)},
          {"USF1040.HaveStRefund", 1}},
         -D(195)},
        // No 2001 itemized deductions: nothing taxable; tax on 32,300 (row at 32,325: 3,892.50
        // + 27% x 4,375 = 5,073.75 -> 5,074); owes 74.
        {"state refund, not itemized in 2001",
         [&] {
             w2(D(40000), D(5000));
             money(newCopy(fed, "USD1099G"), "STREFUND", D(800));
             newCopy(fed, "USWSTREFUND");
         },
         {{"USF1040.L10", 0}},
         -D(74)},
        // Educator 400 -> 250; tuition 3,500 -> 3,000 at modified AGI 59,750. AGI 56,750 -
        // 7,700 = 49,050; row at 49,075: 3,892.50 + 27% x 21,125 = 9,596.25 -> 9,596; withheld
        // 8,000: owes 1,596.
        {"educator expenses and tuition",
         [&] {
             w2(D(60000), D(8000));
             enterMoney(field(fed, "USF1040", 1, "TPEDUCATOR"), D(400));
             enterMoney(field(fed, "USF1040", 1, "TUITION"), D(3500));
         },
         {{"USF1040.L23", D(250)}, {"USF1040.L26", D(3000)}, {"USF1040.L34", D(3250)}},
         -D(1596)},
        // Tuition cutoff: modified AGI 65,250 - 250 = 65,000 keeps the 3,000; 65,001 loses it.
        // 65,250 - 3,250 - 7,700 = 54,300; row at 54,325: 3,892.50 + 27% x 26,375 = 11,013.75
        // -> 11,014. 65,251 - 250 - 7,700 = 57,301; row at 57,325: 3,892.50 + 27% x 29,375 =
        // 11,823.75 -> 11,824.
        {"tuition at the cutoff",
         [&] {
             w2(D(65250), 0);
             enterMoney(field(fed, "USF1040", 1, "TPEDUCATOR"), D(250));
             enterMoney(field(fed, "USF1040", 1, "TUITION"), D(3000));
         },
         {{"USF1040.L26", D(3000)}},
         -D(11014)},
        {"tuition a dollar past the cutoff",
         [&] {
             w2(D(65251), 0);
             enterMoney(field(fed, "USF1040", 1, "TPEDUCATOR"), D(250));
             enterMoney(field(fed, "USF1040", 1, "TUITION"), D(3000));
         },
         {{"USF1040.L26", 0}},
         -D(11824)},
        // A daughter of 21 at school all year is a qualifying child for the EIC: head of
        // household, 20,000, row at 20,025: 2,505.80 - 15.98% x 6,505 = 1,466.30 -> 1,466. Tax
        // 20,000 - 6,900 - 6,000 = 7,100, row at 7,125: 712.50 -> 713. Refund 1,466 - 713.
        {"EIC for a student of 21",
         [&] {
             enterChoice(field(fed, "USF1040", 1, "FS"), 3);
             w2(D(20000), 0);
             child("Daughter", "04/04/1981");
             on(fed->GetFormCopy(fed->FindForm("USDDEP"), 1), "STUDENT");
         },
         {{"USF1040.L64", D(1466)}, {"USF1040.L50", 0}},
         D(753)},
        // Not at school, 21 is too old: no EIC; owes 713.
        {"no EIC for a non-student of 21",
         [&] {
             enterChoice(field(fed, "USF1040", 1, "FS"), 3);
             w2(D(20000), 0);
             child("Daughter", "04/04/1981");
         },
         {{"USF1040.L64", 0}},
         -D(713)},
        // A permanently disabled son of 32 qualifies at any age: as the student above.
        {"EIC for a disabled son",
         [&] {
             enterChoice(field(fed, "USF1040", 1, "FS"), 3);
             w2(D(20000), 0);
             child("Son", "04/04/1970");
             on(fed->GetFormCopy(fed->FindForm("USDDEP"), 1), "DISABLED");
         },
         {{"USF1040.L64", D(1466)}},
         D(753)},
        // Form 2106: 3,000 + 1,000 - 500 = 3,500 on Schedule A, line 20; over 2% of 100,000:
        // 1,500; with taxes 8,000 itemized 9,500. 100,000 - 9,500 - 3,000 = 87,500, row at
        // 87,525: 14,625 + 30% x 19,825 = 20,572.50 -> 20,573; withheld 20,000: owes 573.
        {"employee business expenses",
         [&] {
             w2(D(100000), D(20000));
             CFormCopy* a = newCopy(fed, "USSchA");
             money(a, "L5", D(8000));
             CFormCopy* e = newCopy(fed, "USF2106");
             money(e, "L1", D(3000));
             money(e, "L4", D(1000));
             money(e, "REIMB", D(500));
         },
         {{"USF2106.L10", D(3500)}, {"USSchA.L26", D(1500)}, {"USF1040.L38", D(9500)}},
         -D(573)},
        // Joint educators: 100 and 300 -> 100 + 250. 40,000 - 350 - 7,850 - 6,000 = 25,800;
        // row at 25,825: 1,200 + 15% x 13,825 = 3,273.75 -> 3,274.
        {"two educators",
         [&] {
             enterChoice(field(fed, "USF1040", 1, "FS"), 1);
             w2(D(40000), D(3274));
             enterMoney(field(fed, "USF1040", 1, "TPEDUCATOR"), D(100));
             enterMoney(field(fed, "USF1040", 1, "SPEDUCATOR"), D(300));
         },
         {{"USF1040.L23", D(350)}},
         0},
    };
    checkReturns(rows);
}

// The credits of Forms 2441, 8863 and 8880 and Schedule R, worked by hand from the 2002
// forms and their tables, with the edges of every percentage band and phase-out.
TEST_F(CalculationTest, NonrefundableCreditScenarios) {
    using Row = ReturnRow;
    const auto kind = [&](const char* form) { return fed->GetFormCopy(fed->FindForm(form), 1); };
    const auto care = [&](std::int64_t expenses) {
        enterMoney(field(kind("USF2441"), "EXPENSES"), expenses);
    };
    const auto status = [&](int fs) { enterChoice(field(fed, "USF1040", 1, "FS"), fs); };
    const auto saver = [&](int fs, std::int64_t wages) {
        status(fs);
        us("TPDOB", "03/03/1970");
        w2(wages, 0);
        enterMoney(field(kind("USF8880"), "DEFERRALS"), D(1000));
    };
    const auto pension = [&](std::int64_t taxable) {
        CFormCopy* c = newCopy(fed, "USD1099R");
        enterMoney(field(c, "GROSS"), taxable);
        enterMoney(field(c, "TAXABLE"), taxable);
    };
    const auto elderly = [&](std::int64_t pay, std::int64_t benefits) {
        us("TPDOB", "01/01/1932");
        enterCheck(field(fed, "USF1040", 1, "TP65"), 1);
        pension(pay);
        if (benefits)
            enterMoney(field(newCopy(fed, "USDSSA1099"), "BENEFITS"), benefits);
    };
    const auto tuition = [&](int fs, std::int64_t wages, std::int64_t withheld, const char* name,
                             std::int64_t expenses) {
        status(fs);
        w2(wages, withheld);
        enterMoney(field(kind("USF8863"), name), expenses);
    };
    const Row rows[] = {
        // Hope: all of the first 1,000 and half the next 1,000 of 3,000 = 1,500. Tax on 22,300
        // (30,000 single) is 3,049; line 55 1,549; withheld 3,000: refund 1,451.
        {"Hope credit",
         [&] { tuition(0, D(30000), D(3000), "HOPEEXP", D(3000)); },
         {{"USF8863.HOPE", D(1500)}, {"USF1040.L48", D(1500)}, {"USF1040.L55", D(1549)}},
         D(1451)},
        // Lifetime learning: 20% of 5,000 = 1,000; line 36 46,000: 51,000 - 46,000 = 5,000 of
        // 10,000 kept = 0.500 -> 500. Tax on 38,300 (row at 38,325: 3,892.50 + 27% x 10,375 =
        // 6,693.75 -> 6,694) less 500; withheld 6,000: owes 194.
        {"lifetime learning credit, half phased out",
         [&] { tuition(0, D(46000), D(6000), "LIFEEXP", D(6000)); },
         {{"USF8863.L5", D(1000)}, {"USF8863.L11", 500}, {"USF1040.L48", D(500)}},
         -D(194)},
        // The phase-out's ends: all of it at 41,000 (tax on 33,300, row at 33,325: 3,892.50 +
        // 27% x 5,375 = 5,343.75 -> 5,344), none at 51,000 (tax on 43,300, row at 43,325:
        // 3,892.50 + 27% x 15,375 = 8,043.75 -> 8,044).
        {"education credit at 41,000",
         [&] { tuition(0, D(41000), 0, "LIFEEXP", D(5000)); },
         {{"USF8863.L11", 1000}, {"USF1040.L48", D(1000)}},
         -D(4344)},
        {"education credit at 51,000",
         [&] { tuition(0, D(51000), 0, "LIFEEXP", D(5000)); },
         {{"USF8863.L11", 0}, {"USF1040.L48", 0}},
         -D(8044)},
        // Joint, 92,000: 10,000 of the 20,000 range left: half of the 1,500 Hope credit. Tax on
        // 92,000 - 7,850 - 6,000 = 78,150 (row at 78,175: 6,405 + 27% x 31,475 = 14,903.25 ->
        // 14,903) less 750.
        {"education credit, joint phase-out",
         [&] { tuition(1, D(92000), 0, "HOPEEXP", D(2000)); },
         {{"USF8863.L11", 500}, {"USF1040.L48", D(750)}},
         -D(14153)},
        // Schedule R, single, 70: pension 10,000 and social security 1,000 (none taxable: 500
        // + 10,000 is under 25,000). 5,000 - 1,000 - half of (10,000 - 7,500) = 2,750; 15% =
        // 412.50, limited to the tax on 10,000 - 5,850 - 3,000 = 1,150 ($25 row at 1,162.50:
        // 116.25 -> 116).
        {"credit for the elderly, limited to the tax",
         [&] { elderly(D(10000), D(1000)); },
         {{"USSchR.L13a", D(1000)},
          {"USSchR.L17", D(1250)},
          {"USSchR.L20", D(412.50)},
          {"USF1040.L47", D(116)},
          {"USF1040.L55", 0}},
         0},
        // Joint, both 70: pension 20,000, social security 2,000 (untaxed). 7,500 - 2,000 -
        // half of 10,000 = 500; 15% = 75. Tax on 20,000 - 9,650 - 6,000 = 4,350 (row at
        // 4,375: 437.50 -> 438) less 75: owes 363.
        {"credit for the elderly, joint",
         [&] {
             status(1);
             elderly(D(20000), D(2000));
             us("SPDOB", "06/06/1932");
             enterCheck(field(fed, "USF1040", 1, "SP65"), 1);
         },
         {{"USSchR.L10", D(7500)}, {"USSchR.L19", D(500)}, {"USF1040.L47", D(75)}},
         -D(363)},
        // Line 16 starts above 7,500: nothing at 7,500, half of a dollar at 7,501.
        {"credit for the elderly at 7,500",
         [&] { elderly(D(7500), 0); },
         {{"USSchR.L16", 0}, {"USSchR.L17", 0}},
         0},
        {"credit for the elderly at 7,501",
         [&] { elderly(D(7501), 0); },
         {{"USSchR.L16", D(1)}, {"USSchR.L17", D(0.50)}},
         0},
        // Joint, two children under 13, expenses 6,000 -> 4,800; earned 40,000 and 15,000;
        // line 36 55,000 is over 28,000: 20% = 960. Tax 55,000 - 7,850 - 12,000 = 35,150, row
        // at 35,175: 1,200 + 15% x 23,175 = 4,676.25 -> 4,676; child tax credit 1,200 within
        // 4,676 - 960; line 55 2,516; withheld 3,000: refund 484.
        {"child care, two children",
         [&] {
             status(1);
             w2(D(40000), D(3000));
             CFormCopy* sp = newCopy(fed, "USDW2");
             enterMoney(field(sp, "WAGES"), D(15000));
             enterCheck(field(sp, "SPOUSE"), 1);
             child("Son", "05/05/1995");
             child("Daughter", "07/07/1997");
             care(D(6000));
         },
         {{"USF2441.L3", D(4800)},
          {"USF2441.RATE", 20},
          {"USF1040.L46", D(960)},
          {"USF1040.L50", D(1200)},
          {"USF1040.L55", D(2516)}},
         D(484)},
        // A spouse at school 9 months counts 9 x 200 = 1,800 of earned income: the smallest of
        // 2,400, 30,000 and 1,800; 20% = 360. Tax 30,000 - 7,850 - 9,000 = 13,150, row at
        // 13,175: 1,376.25 -> 1,376; less 360 and 600 = 416. EIC one child joint: 2,505.80 -
        // 15.98% x (30,025 - 14,520) = 28.10 -> 28. Refund 1,000 + 28 - 416 = 612.
        {"child care, student spouse",
         [&] {
             status(1);
             w2(D(30000), D(1000));
             child("Son", "05/05/1998");
             care(D(3000));
             enterText(field(kind("USF2441"), "SPSTUDENTMONTHS"), "9");
         },
         {{"USF2441.L5", D(1800)},
          {"USF2441.L6", D(1800)},
          {"USF1040.L46", D(360)},
          {"USF1040.L64", D(28)}},
         D(612)},
        // The 30% rate holds up to line 36 of 10,000; one dollar more is 29%. Line 9: 30% and
        // 29% of 1,000; no tax to take it (head of household, 10,000 - 12,900). EIC one child
        // at the maximum 2,505.80 -> 2,506.
        {"child care rate at 10,000",
         [&] {
             status(3);
             w2(D(10000), 0);
             child("Son", "05/05/1996");
             care(D(1000));
         },
         {{"USF2441.RATE", 30}, {"USF2441.L9", D(300)}, {"USF1040.L46", 0}},
         D(2506)},
        {"child care rate at 10,001",
         [&] {
             status(3);
             w2(D(10001), 0);
             child("Son", "05/05/1996");
             care(D(1000));
         },
         {{"USF2441.RATE", 29}, {"USF2441.L9", D(290)}},
         D(2506)},
        // 28,000 is the last of 21%, 28,001 the first of 20%. Tax 28,000 - 12,900 = 15,100,
        // row at 15,125: 1,000 + 15% x 5,125 = 1,768.75 -> 1,769 (the same row for 15,101);
        // less 210 (200) and 600. EIC: 2,505.80 - 15.98% x (28,025 - 13,520) = 187.90 -> 188.
        // Owes 959 - 188 = 771 (969 - 188 = 781).
        {"child care rate at 28,000",
         [&] {
             status(3);
             w2(D(28000), 0);
             child("Son", "05/05/1996");
             care(D(1000));
         },
         {{"USF2441.RATE", 21}, {"USF1040.L46", D(210)}, {"USF1040.L64", D(188)}},
         -D(771)},
        {"child care rate at 28,001",
         [&] {
             status(3);
             w2(D(28001), 0);
             child("Son", "05/05/1996");
             care(D(1000));
         },
         {{"USF2441.RATE", 20}, {"USF1040.L46", D(200)}},
         -D(781)},
        // IRA 2,000 deducted, line 36 12,000: 50% = 1,000, limited to the tax on 4,300 (row
        // at 4,325: 432.50 -> 433).
        {"retirement savings credit limited to the tax",
         [&] {
             us("TPDOB", "03/03/1970");
             w2(D(14000), 0);
             enterMoney(field(fed, "USF1040", 1, "TPIRA"), D(2000));
         },
         {{"USF1040.L24", D(2000)},
          {"USF8880.L6", D(2000)},
          {"USF8880.L10", D(1000)},
          {"USF1040.L49", D(433)},
          {"USF1040.L55", 0}},
         0},
        // Deferrals 1,000, single: 50% to 15,000, 20% to 16,250, 10% to 25,000. Tax on 7,300
        // (row at 7,325: 600 + 15% x 1,325 = 798.75 -> 799; 7,301 the same): owes 799 - 500,
        // 799 - 200.
        {"saver's credit, single at 15,000",
         [&] { saver(0, D(15000)); },
         {{"USF8880.RATE", 50}, {"USF1040.L49", D(500)}},
         -D(299)},
        {"saver's credit, single at 15,001",
         [&] { saver(0, D(15001)); },
         {{"USF8880.RATE", 20}, {"USF1040.L49", D(200)}},
         -D(599)},
        // Tax on 8,550 (row at 8,575: 600 + 15% x 2,575 = 986.25 -> 986): less 200 or 100.
        {"saver's credit, single at 16,250",
         [&] { saver(0, D(16250)); },
         {{"USF1040.L49", D(200)}},
         -D(786)},
        {"saver's credit, single at 16,251",
         [&] { saver(0, D(16251)); },
         {{"USF1040.L49", D(100)}},
         -D(886)},
        // Tax on 17,300 (row at 17,325: 600 + 15% x 11,325 = 2,298.75 -> 2,299): less 100 or 0.
        {"saver's credit, single at 25,000",
         [&] { saver(0, D(25000)); },
         {{"USF1040.L49", D(100)}},
         -D(2199)},
        {"saver's credit, single at 25,001",
         [&] { saver(0, D(25001)); },
         {{"USF8880.RATE", 0}, {"USF1040.L49", 0}},
         -D(2299)},
        // Joint: 50% to 30,000. Tax on 30,000 - 7,850 - 6,000 = 16,150 (row at 16,175: 1,200 +
        // 15% x 4,175 = 1,826.25 -> 1,826; 16,151 the same row): less 500 or 200.
        {"saver's credit, joint at 30,000",
         [&] { saver(1, D(30000)); },
         {{"USF1040.L49", D(500)}},
         -D(1326)},
        {"saver's credit, joint at 30,001",
         [&] { saver(1, D(30001)); },
         {{"USF1040.L49", D(200)}},
         -D(1626)},
        // Head of household: 50% to 22,500. Tax on 12,600 (row at 12,625: 1,000 + 15% x 2,625
        // = 1,393.75 -> 1,394; 12,601 the same row).
        {"saver's credit, head of household at 22,500",
         [&] { saver(3, D(22500)); },
         {{"USF1040.L49", D(500)}},
         -D(894)},
        {"saver's credit, head of household at 22,501",
         [&] { saver(3, D(22501)); },
         {{"USF1040.L49", D(200)}},
         -D(1194)},
        // EIC on a business: earned income is the net profit 5,000 less half the SE tax
        // (4,617.50 x 15.3% = 706.48, half 353.24): 4,646.76, row at 4,625: 7.65% = 353.81
        // -> 354. Owes the SE tax 706.48 less 354.
        {"EIC on self-employment",
         [&] {
             us("TPDOB", "03/03/1970");
             CFormCopy* c = newCopy(fed, "USSchC");
             enterMoney(field(c, "L1"), D(5000));
         },
         {{"USF1040.L29", D(353.24)}, {"USF1040.L64", D(354)}},
         -D(352.48)},
    };
    checkReturns(rows);
}

// Form 6251 on returns worked by hand from the 2002 form, with the edges of the exemption's
// phase-out and of the 26 % bracket.
TEST_F(CalculationTest, AlternativeMinimumTaxScenarios) {
    struct Row {
        const char* name;
        int status;
        std::int64_t wages, withheld, stateTaxes, mortgage, gifts;
        int children;
        std::vector<std::pair<std::string, std::int64_t>> lines;
        std::int64_t refundOwe;
    };
    const Row rows[] = {
        // Joint, two children, wages 200,000; taxes 20,000, mortgage 20,000, gifts 5,000 =
        // 45,000 less 3% of (200,000 - 137,300) = 1,881: 43,119. Line 39 156,881, four
        // exemptions 12,000: 144,881; schedule Y-1 24,265.50 + 30% x 32,031 = 33,874.80.
        // Form 6251: 156,881 + 20,000 taxes - 1,881 limitation = 175,000; exemption 49,000 -
        // 25% x 25,000 = 42,750; 132,250 x 26% = 34,385; less 33,874.80 = 510.20. The child
        // tax credit is gone (90 x 50 over 110,000). Withheld 35,000 - 34,385: refund 615.
        {"joint itemizer pays AMT",
         1,
         D(200000),
         D(35000),
         D(20000),
         D(20000),
         D(5000),
         2,
         {{"USF6251.L28", D(175000)},
          {"USF6251.L29", D(42750)},
          {"USF6251.L31", D(34385)},
          {"USF1040.L42", D(33874.80)},
          {"USF1040.L43", D(510.20)},
          {"USF1040.L50", 0}},
         D(615)},
        // Taxes 10,000 alone, 3% of 12,700 = 381 off: line 39 140,381, AMTI 150,000: the full
        // 49,000. Regular 134,381: 24,265.50 + 30% x 21,531 = 30,724.80; AMT 101,000 x 26%
        // is less.
        {"AMT exemption at 150,000",
         1,
         D(150000),
         0,
         D(10000),
         0,
         0,
         0,
         {{"USF6251.L28", D(150000)}, {"USF6251.L29", D(49000)}, {"USF1040.L43", 0}},
         -D(30724.80)},
        // One dollar more: 381.03 off; AMTI 150,001; exemption 48,999.75. Regular 134,382.03:
        // 24,265.50 + 6,459.61 = 30,725.11.
        {"AMT exemption at 150,001",
         1,
         D(150001),
         0,
         D(10000),
         0,
         0,
         0,
         {{"USF6251.L28", D(150001)}, {"USF6251.L29", D(48999.75)}},
         -D(30725.11)},
        // Single without Schedule A: AMTI is line 36. 191,100 less 35,750 - 25% x 78,600 =
        // 16,100 leaves 175,000: 26% = 45,500. Regular: exemption 3,000 less 22 x 2% = 1,680;
        // 191,100 - 4,700 - 1,680 = 184,720; 36,690 + 35% x 43,470 = 51,904.50 (no AMT).
        {"26 percent to 175,000",
         0,
         D(191100),
         0,
         0,
         0,
         0,
         0,
         {{"USF6251.L30", D(175000)}, {"USF6251.L31", D(45500)}, {"USF1040.L43", 0}},
         -D(51904.50)},
        // 191,101: exemption 16,099.75, line 30 175,001.25: 28% = 49,000.35 less 3,500 =
        // 45,500.35. Regular on 184,721: 51,904.85.
        {"28 percent above 175,000",
         0,
         D(191101),
         0,
         0,
         0,
         0,
         0,
         {{"USF6251.L30", D(175001.25)}, {"USF6251.L31", D(45500.35)}},
         -D(51904.85)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        loadFederalAndIllinois();
        enterChoice(field(fed, "USF1040", 1, "FS"), r.status);
        w2(r.wages, r.withheld);
        for (int i = 0; i < r.children; ++i)
            child("Son", "05/05/1995");
        if (r.stateTaxes) {
            CFormCopy* a = newCopy(fed, "USSchA");
            enterMoney(field(a, "L5"), r.stateTaxes);
            enterMoney(field(a, "L10"), r.mortgage);
            enterMoney(field(a, "L15"), r.gifts);
        }
        expectLines(r.lines, r.refundOwe);
        TearDown();
    }
}

// Schedule E with the passive loss allowance of Form 8582, the K-1s and Schedule F, worked by
// hand from the 2002 forms; the allowance's phase-out has its edge rows.
TEST_F(CalculationTest, RentalAndFarmScenarios) {
    using Row = ReturnRow;
    const auto rental = [&](std::int64_t rents, std::int64_t expenses) {
        CFormCopy* c = newCopy(fed, "USSCHEP1");
        enterMoney(field(c, "RENTS"), rents);
        enterMoney(field(c, "EXPENSES"), expenses);
    };
    const Row rows[] = {
        // A 3,000 rental loss within the 25,000 allowance: 50,000 - 3,000 - 7,700 = 39,300,
        // tax 6,964 (row at 39,325: 3,892.50 + 27% x 11,375 = 6,963.75); refund 36.
        {"rental loss allowed",
         [&] {
             w2(D(50000), D(7000));
             rental(D(12000), D(15000));
         },
         {{"USF1040.L17", -D(3000)}, {"USF1040.L22", D(47000)}},
         D(36)},
        // Modified AGI 140,000: 25,000 - half of 40,000 = 5,000 of the 30,000 loss. 135,000 -
        // 4,700 - 3,000 = 127,300; 14,625 + 30% x 59,600 = 32,505.
        {"rental loss, allowance phased out",
         [&] {
             w2(D(140000), 0);
             rental(D(10000), D(40000));
         },
         {{"USF1040.L17", -D(5000)}},
         -D(32505)},
        // The phase-out starts after 100,000: all 25,000 there, 24,999.50 a dollar above. Tax
        // on 67,300 and 67,301.50 alike (row at 67,325: 3,892.50 + 27% x 39,375 = 14,523.75).
        {"rental allowance at 100,000",
         [&] {
             w2(D(100000), 0);
             rental(0, D(30000));
         },
         {{"USF1040.L17", -D(25000)}},
         -D(14524)},
        {"rental allowance at 100,001",
         [&] {
             w2(D(100001), 0);
             rental(0, D(30000));
         },
         {{"USF1040.L17", -D(24999.50)}},
         -D(14524)},
        // K-1s: partnership 10,000, S corporation -2,000, the partnership's rental real estate
        // 1,500: line 17 9,500. 39,500 - 7,700 = 31,800, row at 31,825: 3,892.50 + 27% x
        // 3,875 = 4,938.75 -> 4,939; withheld 5,000: refund 61.
        {"partnership and S corporation K-1s",
         [&] {
             w2(D(30000), D(5000));
             CFormCopy* p = newCopy(fed, "USDPARTK1");
             enterMoney(field(p, "L1"), D(10000));
             enterMoney(field(p, "L2"), D(1500));
             enterMoney(field(newCopy(fed, "USDSCORPK1"), "L1"), -D(2000));
         },
         {{"USF1040.L17", D(9500)}},
         D(61)},
        // Schedule F 30,000 - 20,000 = 10,000, self-employment income: 9,235 x 15.3% =
        // 1,412.96, half 706.48. 9,293.52 - 7,700 = 1,593.52, $25 row at 1,587.50: 158.75 ->
        // 159. EIC, no child, earned 9,293.52: row at 9,275: 375.615 - 7.65% x 3,125 = 136.55
        // -> 137. Owes 159 + 1,412.96 - 137.
        {"farm profit",
         [&] {
             us("TPDOB", "03/03/1960");
             CFormCopy* farm = newCopy(fed, "USSCHF");
             enterMoney(field(farm, "L11"), D(30000));
             enterMoney(field(farm, "L35"), D(20000));
         },
         {{"USF1040.L18", D(10000)},
          {"USF1040.L56", D(1412.96)},
          {"USF1040.L29", D(706.48)},
          {"USF1040.L42", D(159)},
          {"USF1040.L64", D(137)}},
         -D(1434.96)},
    };
    checkReturns(rows);
}

TEST_F(CalculationTest, OverriddenLineFeedsTheLinesBelow) {
    enterReturn(kScenarios[0]);
    CField* l7 = field(fed, "USF1040", 1, "L7");
    l7->SetFlag(FF_OVERRIDDEN, 1);
    enterMoney(l7, D(10000));
    // 10,000 - 4,700 - 3,000 = 2,300; $25 row at 2,312.50: 231.25 -> 231; 3,500 - 231.
    EXPECT_EQ(money(fed, "USF1040", "L7"), D(10000));
    EXPECT_EQ(money(fed, "USF1040", "L42"), D(231));
    EXPECT_EQ(fed->GetFieldValue("RefundOwe"), D(3269));
    // Clearing the override brings the W-2 wages back.
    l7->SetFlag(FF_OVERRIDDEN, 0);
    l7->Refresh();
    EXPECT_EQ(money(fed, "USF1040", "L7"), D(30000));
    EXPECT_EQ(fed->GetFieldValue("RefundOwe"), D(451));
    // Deleting the W-2 takes its wages and withholding away.
    fed->DeleteFormCopy(fed->GetFormCopy(fed->FindForm("USDW2"), 1));
    EXPECT_EQ(money(fed, "USF1040", "L7"), 0);
    EXPECT_EQ(fed->GetFieldValue("RefundOwe"), 0);
}

TEST_F(CalculationTest, IllinoisBuildsOnTheFederalReturn) {
    enterReturn(kScenarios[1]);
    const int w2 = fed->FindForm("USDW2");
    for (int ordinal : {1, 2}) {
        CFormCopy* copy = fed->GetFormCopy(w2, ordinal);
        enterText(field(copy, "STATE"), ordinal == 1 ? "il" : "IL");
        enterMoney(field(copy, "STWH"), ordinal == 1 ? D(1500) : D(1000));
    }
    // Federal AGI 65,500; 4 exemptions x 2,000 + 1 box (65) x 1,000 = 9,000; net 56,500;
    // tax 3 % = 1,695; withheld 2,500: refund 805.
    EXPECT_EQ(money(il, "IL1040", "FEDAGI"), D(65500));
    EXPECT_EQ(money(il, "IL1040", "EXEMPTALLOW"), D(9000));
    EXPECT_EQ(money(il, "IL1040", "TAX"), D(1695));
    EXPECT_EQ(il->GetFieldValue("RefundOwe"), D(805));
    // The spouse's box counts on a joint return.
    enterCheck(field(fed, "USF1040", 1, "SPBLIND"), 1);
    EXPECT_EQ(money(il, "IL1040", "EXEMPTALLOW"), D(10000));
    EXPECT_EQ(il->GetFieldValue("RefundOwe"), D(835));
    // An unlinked state no longer follows federal changes until it recalculates itself.
    fed->UnlinkStateModule(il);
    enterMoney(field(fed->GetFormCopy(w2, 1), "WAGES"), D(50000));
    EXPECT_EQ(money(il, "IL1040", "FEDAGI"), D(65500));
    il->RecalculateAll();
    EXPECT_EQ(money(il, "IL1040", "FEDAGI"), D(75500));
}

// Bulk writes under DeferRecalculation: nothing is worked out until the last matching off,
// which brings the federal return and its linked state up to date in one go; an extra off
// must not switch recalculation off for good.
TEST_F(CalculationTest, DeferredRecalculationCatchesUpAtTheLastOff) {
    enterReturn(kScenarios[0]);
    const std::int64_t before = money(fed, "USF1040", "L7");
    fed->DeferRecalculation(1);
    fed->DeferRecalculation(1);
    w2(D(20000), D(1000));
    CFormCopy* extra = newCopy(fed, "USDW2");
    enterMoney(field(extra, "WAGES"), D(5000));
    extra->Prepare();
    EXPECT_EQ(money(fed, "USF1040", "L7"), before);
    fed->DeferRecalculation(0);
    EXPECT_EQ(money(fed, "USF1040", "L7"), before) << "still one level deep";
    fed->DeferRecalculation(0);
    EXPECT_EQ(money(fed, "USF1040", "L7"), before + D(25000));
    EXPECT_EQ(money(il, "IL1040", "FEDAGI"), before + D(25000));
    // Unmatched offs are ignored: the next change recalculates at once.
    fed->DeferRecalculation(0);
    fed->DeleteFormCopy(extra);
    EXPECT_EQ(money(fed, "USF1040", "L7"), before + D(20000));
    // Nothing changed while deferred: the off leaves the figures as they are.
    fed->DeferRecalculation(1);
    fed->DeferRecalculation(0);
    EXPECT_EQ(money(fed, "USF1040", "L7"), before + D(20000));
}

TEST_F(CalculationTest, NewHampshireTaxesInterestAndDividends) {
    fed = formManager("FEDCALC.so");
    CFormManager* nh = formManager("NHCALC.so");
    ASSERT_TRUE(fed && nh);
    EXPECT_EQ(text([&](char* b, int n) { nh->GetModuleTitle(b, n); }), "New Hampshire");
    nh->AttachFederal(fed);
    nh->CreateDefaultForms();
    fed->LinkStateModule(nh);
    enterCheck(field(fed, "USF1040", 1, "TP65"), 1);
    enterMoney(field(newCopy(fed, "USD1099INT"), "INTEREST"), D(3000));
    enterMoney(field(newCopy(fed, "USD1099DIV"), "ORDDIV"), D(2000));
    // 5,000 less 2,400 and 1,200 for 65 or older = 1,400; 5 % = 70; estimated 50: owes 20.
    enterMoney(field(nh, "NHDP10", 1, "ESTPAY"), D(50));
    EXPECT_EQ(money(nh, "NHDP10", "EXEMPTIONS"), D(3600));
    EXPECT_EQ(money(nh, "NHDP10", "TAX"), D(70));
    EXPECT_EQ(nh->GetFieldValue("RefundOwe"), -D(20));
    // Below the exemption nothing is due and the estimate comes back.
    enterMoney(field(fed->GetFormCopy(fed->FindForm("USD1099DIV"), 1), "ORDDIV"), 0);
    EXPECT_EQ(money(nh, "NHDP10", "TAX"), 0);
    EXPECT_EQ(nh->GetFieldValue("RefundOwe"), D(50));
}

} // namespace
