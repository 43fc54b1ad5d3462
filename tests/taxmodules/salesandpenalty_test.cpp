// Capital gain distributions by rate, Form 4797, Form 8615 and Form 2210 on 2002 returns
// worked by hand from the 2002 forms and instructions. Amounts are entered as the program
// enters them and read back from the lines.
#include "moduletest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t D(double dollars) {
    return std::int64_t(dollars * 100 + 0.5);
}

class SalesAndPenaltyTest : public TaxModuleTest {
protected:
    void w2(std::int64_t wages, std::int64_t withheld) {
        CFormCopy* copy = newCopy(fed, "USDW2");
        enterMoney(field(copy, "WAGES"), wages);
        enterMoney(field(copy, "FEDWH"), withheld);
    }
    void us(const char* name, const char* text) { enterText(field(fed, "USF1040", 1, name), text); }
    // One Form 1099-DIV: boxes 1, 2a, 2b, 2c and 2d.
    void dividends(std::int64_t ordinary, std::int64_t total, std::int64_t rate28,
                   std::int64_t fiveYear, std::int64_t section1250) {
        CFormCopy* c = newCopy(fed, "USD1099DIV");
        enterMoney(field(c, "ORDDIV"), ordinary);
        enterMoney(field(c, "CAPGAINDIST"), total);
        enterMoney(field(c, "RATE28GAIN"), rate28);
        enterMoney(field(c, "QUAL5YRGAIN"), fiveYear);
        enterMoney(field(c, "SEC1250GAIN"), section1250);
    }
    enum Kind { Equipment = 0, Building = 1, Land = 2 };
    void sale(Kind kind, const char* acquired, const char* sold, std::int64_t sales,
              std::int64_t basis, std::int64_t depreciation) {
        CFormCopy* c = newCopy(fed, "USDBUSASS");
        enterChoice(field(c, "PROPTYPE"), kind);
        enterText(field(c, "ACQUIRED"), acquired);
        enterText(field(c, "SOLD"), sold);
        enterMoney(field(c, "SALES"), sales);
        enterMoney(field(c, "BASIS"), basis);
        enterMoney(field(c, "DEPR"), depreciation);
    }
    // A child of the given birth date with interest only, and Form 8615 for a parent filing
    // jointly with taxable income 80,000 and tax 15,403 (row 80,000-80,050 at 80,025: 6,405
    // + 27% x 33,325 = 8,997.75 -> 15,402.75 -> 15,403).
    void child(const char* born, std::int64_t interest, std::int64_t otherChildren = 0) {
        us("TPDOB", born);
        enterCheck(field(fed, "USF1040", 1, "TPDEPENDENT"), 1);
        enterMoney(field(newCopy(fed, "USD1099INT"), "INTEREST"), interest);
        CFormCopy* f = newCopy(fed, "USF8615");
        enterChoice(field(f, "PARENTFS"), 1);
        enterMoney(field(f, "L6"), D(80000));
        enterMoney(field(f, "L10"), D(15403));
        if (otherChildren)
            enterMoney(field(f, "L7"), otherChildren);
    }
    // Form 2210 with the 2001 tax and adjusted gross income.
    CFormCopy* form2210(std::int64_t priorTax, std::int64_t priorAgi) {
        CFormCopy* f = newCopy(fed, "USF2210");
        enterMoney(field(f, "PYTAX"), priorTax);
        enterMoney(field(f, "PYAGI"), priorAgi);
        return f;
    }
    void estimates(std::initializer_list<std::int64_t> paid, const char* const* dates = nullptr) {
        newCopy(fed, "USWESTPMT");
        int q = 0;
        for (std::int64_t amount : paid) {
            enterMoney(field(fed, "USWESTPMT", 1, "PAID", q), amount);
            if (dates)
                enterText(field(fed, "USWESTPMT", 1, "DATE", q), dates[q]);
            ++q;
        }
    }
};

// Boxes 2b-2d reach Schedule D: line 13 and its column (g), the unrecaptured section 1250
// gain of line 19 and the qualified 5-year gain of line 29.
TEST_F(SalesAndPenaltyTest, CapitalGainDistributionsByRate) {
    checkReturns(std::vector<ReturnRow>{
        // Wages 80,000; dividends 1,000; distributions 10,000 of which 2,000 28% rate gain,
        // 3,000 qualified 5-year gain and 1,500 unrecaptured section 1250 gain. Line 22
        // 91,000 - 4,700 - 3,000 = 83,300. Lines 15 and 19 over zero: the Schedule D Tax
        // Worksheet. Net gain 10,000, adjusted net gain 10,000 - 2,000 - 1,500 = 6,500.
        // Ordinary 83,300 - 10,000 = 73,300 is past the 15% bracket (27,950): nothing at 8 or
        // 10%. Row 73,300-73,350 at 73,325: 14,625 + 30% x 5,625 = 16,312.50 -> 16,313; 20%
        // x 6,500 = 1,300; 25% x 1,500 = 375; 28% x 2,000 = 560: 18,548, less than the table's
        // 19,313 on 83,300 (14,625 + 30% x 15,625 = 19,312.50). Withheld 15,000: owes 3,548.
        {"25 and 28 percent gain",
         [&] {
             w2(D(80000), D(15000));
             dividends(D(1000), D(10000), D(2000), D(3000), D(1500));
         },
         {{"USSchD.L13", D(10000)},
          {"USSchD.L13g", D(2000)},
          {"USSchD.L15", D(2000)},
          {"USSchD.L19", D(1500)},
          {"USWDTAX.Needed", 1},
          {"USWDTAX.AT20", D(6500)},
          {"USWDTAX.AT25", D(1500)},
          {"USWDTAX.AT28", D(2000)},
          {"USSchD.L40", D(18548)},
          {"USF1040.L42", D(18548)}},
         -D(3548)},
        // Distributions 8,000, 5,000 of them qualified 5-year gain; wages 20,000. Line 41
        // 28,000 - 7,700 = 20,300. Part IV: 21 and 23 8,000; 24 12,300, tax (row at 12,325:
        // 600 + 15% x 6,325) 1,548.75 -> 1,549; 26 20,300; 28 8,000; 30 5,000 at 8% = 400;
        // 32 3,000 at 10% = 300; lines 23 and 28 the same: no 20%. 38 2,249 against 39
        // (row at 20,325: 600 + 15% x 14,325 = 2,748.75 -> 2,749): 2,249. Withheld 2,000.
        {"qualified 5-year gain at 8 percent",
         [&] {
             w2(D(20000), D(2000));
             dividends(0, D(8000), 0, D(5000), 0);
         },
         {{"USSchD.L24", D(12300)},
          {"USSchD.L25", D(1549)},
          {"USSchD.L28", D(8000)},
          {"USSchD.L29", D(5000)},
          {"USSchD.L31", D(400)},
          {"USSchD.L33", D(300)},
          {"USSchD.L37", 0},
          {"USSchD.L39", D(2749)},
          {"USSchD.L40", D(2249)},
          {"USWDTAX.Needed", 0}},
         -D(249)},
        // A net short-term loss of 3,000 takes the 2,000 of 28% rate gain and 1,000 of the
        // 1,500 unrecaptured gain (worksheet lines 14-17): 500 left at 25%. Line 16 10,000,
        // line 17 7,000; wages 80,000: line 41 87,000 - 7,700 = 79,300. Adjusted gain 7,000 -
        // 500 = 6,500; ordinary 72,300 (row at 72,325: 14,625 + 30% x 4,625 = 16,012.50 ->
        // 16,013); 20% x 6,500 = 1,300; 25% x 500 = 125: 17,438 (the table on 79,300: 14,625 +
        // 30% x 11,625 = 18,112.50 -> 18,113). Withheld the same: nothing owed.
        {"short-term loss against the 28 and 25 percent gain",
         [&] {
             w2(D(80000), D(17438));
             dividends(0, D(10000), D(2000), 0, D(1500));
             CFormCopy* c = newCopy(fed, "USDCAPGAIN");
             enterText(field(c, "ACQUIRED"), "02/01/2002");
             enterText(field(c, "SOLD"), "05/01/2002");
             enterMoney(field(c, "SALES"), D(1000));
             enterMoney(field(c, "BASIS"), D(4000));
         },
         {{"USSchD.L7", -D(3000)},
          {"USSchD.L17", D(7000)},
          {"USSchD.L19", D(500)},
          {"USWDTAX.AT25", D(500)},
          {"USWDTAX.AT28", 0},
          {"USF1040.L42", D(17438)}},
         0},
    });
}

// Form 4797: each sale to its part, ordinary gain to Form 1040 line 14 and the net section
// 1231 gain to Schedule D line 11 with its unrecaptured section 1250 gain.
TEST_F(SalesAndPenaltyTest, BusinessPropertySales) {
    checkReturns(std::vector<ReturnRow>{
        // Equipment (1245) held 1998-2002: 12,000 + 15,000 - 20,000 = 7,000 gain, all
        // recapture (line 25b). Building (1250, straight line) held 1990-2002: 150,000 +
        // 30,000 - 100,000 = 80,000, no recapture, 30,000 unrecaptured. Land held two years:
        // loss 5,000 (Part I). Truck held nine months: 3,000 + 500 - 4,000 = -500 (Part II).
        // Line 7 -5,000 + 80,000 = 75,000 to Schedule D line 11; line 18 -500 + 7,000 =
        // 6,500 to line 14. Line 22 121,500; line 41 121,500 - 7,700 = 113,800. Worksheet:
        // adjusted gain 75,000 - 30,000 = 45,000 (its 5-year part no help past the 15%
        // bracket); ordinary 38,800 (row at 38,825: 3,892.50 + 27% x 10,875 = 6,828.75 ->
        // 6,829), 20% x 45,000 = 9,000, 25% x 30,000 = 7,500: 23,329 against the schedule's
        // 14,625 + 30% x 46,100 = 28,455. Withheld 5,000: owes 18,329.
        {"recapture, section 1231 gain and unrecaptured 1250 gain",
         [&] {
             w2(D(40000), D(5000));
             sale(Equipment, "01/10/1998", "06/01/2002", D(12000), D(20000), D(15000));
             sale(Building, "03/01/1990", "07/01/2002", D(150000), D(100000), D(30000));
             sale(Land, "05/01/2000", "08/01/2002", D(20000), D(25000), 0);
             sale(Equipment, "01/01/2002", "10/01/2002", D(3000), D(4000), D(500));
         },
         {{"USF4797.L2", -D(5000)},
          {"USF4797.L30", D(87000)},
          {"USF4797.L31", D(7000)},
          {"USF4797.L32", D(80000)},
          {"USF4797.L7", D(75000)},
          {"USF4797.L10", -D(500)},
          {"USF4797.L18", D(6500)},
          {"USF4797.UNRECAP", D(30000)},
          {"USF4797.Needed", 1},
          {"USSchD.L11", D(75000)},
          {"USF1040.L14", D(6500)},
          {"USF1040.L13", D(75000)},
          {"USF1040.L41", D(113800)},
          {"USWDTAX.AT25", D(30000)},
          {"USF1040.L42", D(23329)}},
         -D(18329)},
        // Building gain 50,000 + 10,000 - 40,000 = 20,000 (10,000 unrecaptured) less 6,000
        // of 1231 losses from earlier years: 14,000 to Schedule D, 6,000 ordinary (line 12);
        // unrecaptured 10,000 - 6,000 = 4,000. Line 41 50,000 - 7,700 = 42,300; ordinary
        // 28,300 (row at 28,325: 3,892.50 + 27% x 375 = 3,993.75 -> 3,994), 20% x 10,000 =
        // 2,000, 25% x 4,000 = 1,000: 6,994 (the table's 7,774). Withheld 3,000.
        {"earlier years' section 1231 losses",
         [&] {
             w2(D(30000), D(3000));
             sale(Building, "03/01/1990", "07/01/2002", D(50000), D(40000), D(10000));
             enterMoney(field(fed, "USF4797", 1, "L8"), D(6000));
         },
         {{"USF4797.L9", D(14000)},
          {"USF4797.L12", D(6000)},
          {"USF4797.L18", D(6000)},
          {"USF4797.UNRECAP", D(4000)},
          {"USSchD.L11", D(14000)},
          {"USSchD.L19", D(4000)},
          {"USF1040.L42", D(6994)}},
         -D(3994)},
        // Land bought 06/01/2001 and sold a year later to the day is not held more than a year:
        // the 2,000 gain is ordinary (Part II). Line 41 32,000 - 7,700 = 24,300, row at 24,325:
        // 600 + 15% x 18,325 = 3,348.75 -> 3,349.
        {"held exactly one year",
         [&] {
             w2(D(30000), D(3000));
             sale(Land, "06/01/2001", "06/01/2002", D(10000), D(8000), 0);
         },
         {{"USF4797.L10", D(2000)}, {"USF4797.L7", 0}, {"USF1040.L14", D(2000)}},
         -D(349)},
        // A day later it is section 1231 gain: Schedule D line 11. Part IV: 24 22,300 (tax
        // 3,049), 28 2,000 at 10% = 200: 3,249 against 3,349.
        {"held a year and a day",
         [&] {
             w2(D(30000), D(3000));
             sale(Land, "06/01/2001", "06/02/2002", D(10000), D(8000), 0);
         },
         {{"USF4797.L10", 0},
          {"USF4797.L7", D(2000)},
          {"USF1040.L14", 0},
          {"USSchD.L11", D(2000)},
          {"USSchD.L33", D(200)},
          {"USF1040.L42", D(3249)}},
         -D(249)},
    });
}

// Form 8615 on the child's return: the parent's rate on net investment income.
TEST_F(SalesAndPenaltyTest, KiddieTax) {
    checkReturns(std::vector<ReturnRow>{
        // Born 1995, interest 5,000: standard deduction 750, no exemption: line 41 4,250. Lines
        // 1-5: 5,000 - 1,500 = 3,500, smaller than 4,250. Line 8 83,500 at the joint rates
        // (row at 83,525: 6,405 + 27% x 36,825 = 16,347.75 -> 16,348) less 15,403 = 945;
        // line 14 750 at the child's rate ($25 row at 762.50: 76.25 -> 76); 1,021 against
        // the child's own 428 (row at 4,275).
        {"child's investment income at the parent's rate",
         [&] { child("05/05/1995", D(5000)); },
         {{"USF8615.L3", D(3500)},
          {"USF8615.L5", D(3500)},
          {"USF8615.L9", D(16348)},
          {"USF8615.L11", D(945)},
          {"USF8615.L15", D(76)},
          {"USF8615.L17", D(428)},
          {"USF8615.L18", D(1021)},
          {"USF1040.L42", D(1021)},
          {"USF1040.HaveKidTax", 1}},
         -D(1021)},
        // Another child's line 5 of 1,500: line 8 85,000 (row at 85,025: 6,405 + 27% x
        // 38,325 = 16,752.75 -> 16,753), line 11 1,350, this child's share 3,500 / 5,000 =
        // 0.700: 945.
        {"share with another child",
         [&] { child("05/05/1995", D(5000), D(1500)); },
         {{"USF8615.L11", D(1350)},
          {"USF8615.L12a", D(5000)},
          {"USF8615.L13", D(945)},
          {"USF1040.L42", D(1021)}},
         -D(1021)},
        // Investment income of 1,500 is not more than 1,500: no line 5; the child's own tax on
        // 750 is 76. At 1,501 line 5 is 1, which adds nothing at the parent's rate (80,001
        // stays in the row of 80,000).
        {"investment income 1,500",
         [&] { child("05/05/1995", D(1500)); },
         {{"USF8615.L3", 0}, {"USF8615.Needed", 0}, {"USF1040.L42", D(76)}},
         -D(76)},
        {"investment income 1,501",
         [&] { child("05/05/1995", D(1501)); },
         {{"USF8615.L5", D(1)}, {"USF8615.Needed", 1}, {"USF1040.L42", D(76)}},
         -D(76)},
        // Born 1 January 1989 the child is 14 at the end of 2002: the form does not apply; a
        // day later it does.
        {"fourteen at the end of 2002",
         [&] { child("01/01/1989", D(5000)); },
         {{"USF8615.Needed", 0}, {"USF8615.L5", 0}, {"USF1040.L42", D(428)}},
         -D(428)},
        {"thirteen at the end of 2002",
         [&] { child("01/02/1989", D(5000)); },
         {{"USF8615.Needed", 1}, {"USF1040.L42", D(1021)}},
         -D(1021)},
    });
}

// Form 2210's exceptions and short method. Wages 50,000, single: line 41 42,300, tax (row at
// 42,325: 3,892.50 + 27% x 14,375 = 7,773.75) 7,774 on lines 55 and 61; 90% = 6,996.60.
TEST_F(SalesAndPenaltyTest, EstimatedTaxPenalty) {
    const char* const onTime[] = {"04/15/2002", "06/17/2002", "09/16/2002", "01/15/2003"};
    checkReturns(std::vector<ReturnRow>{
        // Withheld 4,000; 2001 tax 5,000 is the required payment; underpaid 1,000 x .03713 =
        // 37.13, reaching line 74 and the amount owed: 3,774 + 37.13.
        {"short method",
         [&] {
             w2(D(50000), D(4000));
             form2210(D(5000), D(40000));
         },
         {{"USF2210.L10", D(7774)},
          {"USF2210.L11", D(6996.60)},
          {"USF2210.L13", D(3774)},
          {"USF2210.L15", D(5000)},
          {"USF2210.L19", D(1000)},
          {"USF2210.L20", D(37.13)},
          {"USF2210.L22", D(37.13)},
          {"USF1040.L74", D(37.13)},
          {"USF1040.L73", D(3811.13)}},
         -D(3811.13)},
        // Paid 16 March 2003, 30 days early: 1,000 x 30 x .00014 = 4.20 off.
        {"paid before April 15",
         [&] {
             w2(D(50000), D(4000));
             enterText(field(form2210(D(5000), D(40000)), "DATEPAID"), "03/16/2003");
         },
         {{"USF2210.L21", D(4.20)}, {"USF1040.L74", D(32.93)}},
         -D(3806.93)},
        // 90% of this year's tax is the smaller requirement: 6,996.60 - 6,000 = 996.60 x
        // .03713 = 37.0038 -> 37.00.
        {"ninety percent of the 2002 tax",
         [&] {
             w2(D(50000), D(6000));
             form2210(D(20000), D(40000));
         },
         {{"USF2210.L15", D(6996.60)}, {"USF2210.L19", D(996.60)}, {"USF1040.L74", D(37)}},
         -D(1811)},
        // Tax less withholding of 999 owes no penalty; 1,000 does (6,996.60 - 6,774 = 222.60 x
        // .03713 = 8.27).
        {"999 short",
         [&] {
             w2(D(50000), D(6775));
             form2210(D(9000), D(40000));
         },
         {{"USF2210.L13", D(999)}, {"USF2210.Needed", 0}, {"USF1040.L74", 0}},
         -D(999)},
        {"1,000 short",
         [&] {
             w2(D(50000), D(6774));
             form2210(D(9000), D(40000));
         },
         {{"USF2210.L19", D(222.60)}, {"USF2210.Needed", 1}, {"USF1040.L74", D(8.27)}},
         -D(1008.27)},
        // Wages 200,000: tax 55,103.50 (line 41 193,860). A 2001 tax of 40,000 withheld in
        // full is enough at a 2001 AGI of 150,000; a dollar more asks 112%: 44,800, underpaid
        // 4,800 x .03713 = 178.22.
        {"2001 AGI 150,000",
         [&] {
             w2(D(200000), D(40000));
             form2210(D(40000), D(150000));
         },
         {{"USF2210.L14", D(40000)}, {"USF1040.L74", 0}},
         -D(15103.50)},
        {"2001 AGI 150,001",
         [&] {
             w2(D(200000), D(40000));
             form2210(D(40000), D(150001));
         },
         {{"USF2210.L14", D(44800)}, {"USF2210.L19", D(4800)}, {"USF1040.L74", D(178.22)}},
         -D(15281.72)},
        // Four equal installments of 500 by the due dates (15 June and 15 September 2002 fell
        // on a weekend): short method, 5,000 - 4,000 = 1,000 underpaid.
        {"four equal installments",
         [&] {
             w2(D(50000), D(2000));
             estimates({D(500), D(500), D(500), D(500)}, onTime);
             form2210(D(5000), D(40000));
         },
         {{"USF2210.L17", D(2000)}, {"USF2210.REGULAR", 0}, {"USF1040.L74", D(37.13)}},
         -D(3811.13)},
        // Unequal installments take the regular method: 1,250 due each quarter, withholding
        // 500 on each due date. Q1 1,500 (250 over), Q2 1,000 + 250: paid. Q3 750 short from
        // 16 September; Q4's 500 pays 500 of it on 15 January (6% x 106 + 5% x 15 = 711
        // rate-days), 250 stays open to 15 April (636 + 525 = 1,161): (355,500 + 290,250) /
        // 36,500 = 17.69. Q4 1,250 short for 90 days at 5%: 562,500 / 36,500 = 15.41.
        {"unequal installments",
         [&] {
             w2(D(50000), D(2000));
             estimates({D(1000), D(500), 0, 0});
             form2210(D(5000), D(40000));
         },
         {{"USF2210.L19", D(1500)},
          {"USF2210.REGULAR", 1},
          {"USF2210.L22", D(33.10)},
          {"USF1040.L74", D(33.10)}},
         -D(4307.10)},
        // Wages 80,000 withheld 6,000: tax 16,013 (line 41 72,300, row at 72,325); 2001 tax
        // 12,000: 3,000 due each quarter, 1,500 withheld on each date. Paid 1,000 on 15 April
        // and 2,000 on 15 January. Q1 500 short, paid on 17 June (63 days at 6%): 5.18. Q2
        // 2,000 short: 1,500 paid 16 September (91 days), 500 on 15 January (197 + 15 days):
        // (819,000 + 628,500) / 36,500 = 39.66. Q3 3,000 short to 15 January: 3,000 x 711 /
        // 36,500 = 58.44. Q4 3,000 short to 15 April: 36.99. Total 140.27.
        {"regular method, late payment",
         [&] {
             w2(D(80000), D(6000));
             estimates({D(1000), 0, 0, D(2000)}, onTime);
             form2210(D(12000), D(70000));
         },
         {{"USF2210.L15", D(12000)}, {"USF2210.L19", D(3000)}, {"USF1040.L74", D(140.27)}},
         -D(7153.27)},
        // Only 2,000 on 15 April: Q1 paid, 500 over; Q2 1,000 short, Q3 1,500. The 15 January
        // withholding pays Q2's 1,000 (1,257 rate-days) and 500 of Q3 (711); 1,000 of Q3
        // (1,161) and Q4's 3,000 (450) run to 15 April: 34.44 + 41.55 + 36.99 = 112.98.
        {"regular method, front-loaded payment",
         [&] {
             w2(D(80000), D(6000));
             estimates({D(2000), 0, 0, 0}, onTime);
             form2210(D(12000), D(70000));
         },
         {{"USF2210.L19", D(4000)}, {"USF1040.L74", D(112.98)}},
         -D(8125.98)},
    });
}

} // namespace
