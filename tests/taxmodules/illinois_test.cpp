// The 2002 Illinois schedules on returns worked out by hand from the 2002 IL-1040, Schedule
// ICR, Schedule CR and Schedule NR instructions: the property tax and K-12 education expense
// credits, the credit for tax paid to other states, and the tax of part-year residents and
// nonresidents. Every return is entered through the interface slots the program uses.
//
// Rules used in the working below:
// - Base income = federal AGI + additions - subtractions; exemption allowance $2,000 per
//   federal exemption. Resident tax = 3 % of (base - allowance), to the cent.
// - Schedule ICR: line 3 = tax - Schedule CR credit; property tax credit = 5 % of (tax paid
//   on the principal residence - business portion), not more than line 3; K-12 credit =
//   25 % of (tuition + book + lab fees - $250), not more than $500 nor what line 3 leaves.
// - Schedule CR: each state's credit is the smaller of the tax paid to it and the Illinois
//   tax times (income taxed by both / Illinois base income), the ratio to three decimals.
// - Schedule NR: the share is column B base income / column A base income to three
//   decimals, at most 1; the exemption allowance times the share is the Illinois exemption;
//   tax = 3 % of (column B base income - Illinois exemption).
// - Full-year nonresidents may take neither Schedule ICR nor Schedule CR.
#include "moduletest.h"

#include <quorva/detailsstore.h>
#include <quorva/printitem.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t D(double dollars) {
    return std::int64_t(dollars * 100 + (dollars < 0 ? -0.5 : 0.5));
}

class IllinoisTest : public TaxModuleTest {
protected:
    // A federal return: filing status, dependents and Form 1040 figures.
    void start(int status = 0, int dependents = 0) {
        loadFederalAndIllinois();
        enterChoice(field(fed, "USF1040", 1, "FS"), status);
        for (int i = 0; i < dependents; ++i)
            enterText(field(newCopy(fed, "USDDEP"), "FNAME"), "Kid");
    }
    void w2(std::int64_t wages, const char* state = "IL", std::int64_t stateWithheld = 0) {
        CFormCopy* copy = newCopy(fed, "USDW2");
        enterMoney(field(copy, "WAGES"), wages);
        enterText(field(copy, "STATE"), state);
        enterMoney(field(copy, "STWH"), stateWithheld);
    }
    void interest(std::int64_t amount) {
        enterMoney(field(newCopy(fed, "USD1099INT"), "INTEREST"), amount);
    }

    CFormCopy* add(const char* form) { return newCopy(il, form); }
    static void set(CFormCopy* copy, const char* name, std::int64_t cents) {
        enterMoney(field(copy, name), cents);
    }
    static std::int64_t get(CFormCopy* copy, const char* name) {
        CField* f = field(copy, name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f->GetMoney() : 0;
    }
    static double decimal(CFormCopy* copy, const char* name) {
        CField* f = field(copy, name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f->GetDouble() : 0;
    }
    std::int64_t line(const char* name) { return money(il, "IL1040", name); }

    CFormCopy* propertyTax(std::int64_t paid, std::int64_t business = 0) {
        CFormCopy* icr = add("ILSchICR");
        set(icr, "PROPTAX", paid);
        set(icr, "BUSPORTION", business);
        return icr;
    }
    void student(std::int64_t tuition, std::int64_t books = 0, std::int64_t labs = 0) {
        CFormCopy* copy = add("ILK12Exp");
        enterText(field(copy, "STUDENT"), "Pat");
        set(copy, "TUITION", tuition);
        set(copy, "BOOKFEES", books);
        set(copy, "LABFEES", labs);
    }
    CFormCopy* otherState(const char* code, std::int64_t incomeBoth, std::int64_t taxPaid) {
        CFormCopy* cr = add("ILSchCR");
        enterText(field(cr, "STATE"), code);
        set(cr, "INCOMEBOTH", incomeBoth);
        set(cr, "OTHERTAX", taxPaid);
        return cr;
    }
    // Schedule NR with column B of the wages and interest lines.
    CFormCopy* scheduleNR(bool nonresident, std::int64_t wagesB, std::int64_t interestB = 0) {
        CFormCopy* nr = add("ILSchNR");
        enterChoice(field(nr, "RESIDENCY"), nonresident ? 1 : 0);
        set(nr, "WAGESB", wagesB);
        set(nr, "INTERESTB", interestB);
        return nr;
    }
};

// Single residents, one exemption ($2,000), all wages on Illinois W-2s.
struct K12 {
    std::int64_t tuition, books = 0, labs = 0;
};
struct IcrRow {
    const char* name;
    std::int64_t wages, propertyTax, business;
    std::vector<K12> students; // one K-12 copy each
    std::int64_t propertyCredit, educationCredit, totalTax;
};

const IcrRow kIcrRows[] = {
    // Tax (40,000 - 2,000) x 3 % = 1,140. Property 3,000 x 5 % = 150. K-12 2,000 + 150 book
    // + 50 lab = 2,200; 1,950 x 25 % = 487.50 (under 500 and under 1,140 - 150 = 990).
    // Total 637.50; tax after credits 1,140 - 637.50 = 502.50.
    {"both credits",
     D(40000),
     D(3000),
     0,
     {{D(2000), D(150), D(50)}},
     D(150),
     D(487.50),
     D(502.50)},
    // Business portion 1,000 of 4,000: 3,000 x 5 % = 150.
    {"business portion", D(40000), D(4000), D(1000), {}, D(150), 0, D(990)},
    // Two students 1,200 + 1,050 = 2,250: 2,000 x 25 % = 500, exactly the cap.
    {"K-12 at the cap", D(40000), 0, 0, {{D(1200)}, {D(1050)}}, 0, D(500), D(640)},
    // 2,254: 2,004 x 25 % = 501 -> 500.
    {"K-12 a dollar past the cap", D(40000), 0, 0, {{D(2254)}}, 0, D(500), D(640)},
    // 250 expenses: nothing over the floor; 251: 1 x 25 % = 0.25.
    {"K-12 at the floor", D(40000), 0, 0, {{D(250)}}, 0, 0, D(1140)},
    {"K-12 a dollar over the floor", D(40000), 0, 0, {{D(251)}}, 0, D(0.25), D(1139.75)},
    // Tax (5,000 - 2,000) x 3 % = 90. Property 1,800 x 5 % = 90: exactly the tax.
    {"property credit equals the tax", D(5000), D(1800), 0, {}, D(90), 0, 0},
    // 1,801 x 5 % = 90.05 -> limited to 90; K-12 1,000 -> 187.50 but no tax left.
    {"property credit over the tax", D(5000), D(1801), 0, {{D(1000)}}, D(90), 0, 0},
    // Tax 90; property 1,000 -> 50; 40 left for K-12 650 -> 100 -> 40.
    {"K-12 limited by the tax left", D(5000), D(1000), 0, {{D(650)}}, D(50), D(40), 0},
};

TEST_F(IllinoisTest, ScheduleIcrCreditsAndTheirLimits) {
    for (const IcrRow& r : kIcrRows) {
        SCOPED_TRACE(r.name);
        start();
        w2(r.wages);
        CFormCopy* icr = propertyTax(r.propertyTax, r.business);
        for (const K12& k : r.students)
            student(k.tuition, k.books, k.labs);
        EXPECT_EQ(get(icr, "PROPCREDIT"), r.propertyCredit);
        EXPECT_EQ(get(icr, "EDUCREDIT"), r.educationCredit);
        EXPECT_EQ(get(icr, "TOTALCREDIT"), r.propertyCredit + r.educationCredit);
        EXPECT_EQ(line("ICRCREDIT"), r.propertyCredit + r.educationCredit);
        EXPECT_EQ(line("TOTALTAX"), r.totalTax);
        TearDown();
    }
}

TEST_F(IllinoisTest, IcrLinesAndTheRefund) {
    // Single, wages 40,000 with 1,200 Illinois tax withheld; the "both credits" return.
    start();
    w2(D(40000), "IL", D(1200));
    CFormCopy* icr = propertyTax(D(3000));
    student(D(2000), D(150), D(50));
    EXPECT_EQ(get(icr, "TAXLINE"), D(1140));
    EXPECT_EQ(get(icr, "AVAILABLE"), D(1140));
    EXPECT_EQ(get(icr, "NETPROPTAX"), D(3000));
    EXPECT_EQ(get(icr, "REMAINING"), D(990));
    EXPECT_EQ(get(icr, "EDUEXP"), D(2200));
    EXPECT_EQ(get(icr, "EDUOVER"), D(1950));
    EXPECT_EQ(get(icr, "EDU25"), D(487.50));
    EXPECT_EQ(get(il->GetFormCopy(il->FindForm("ILK12Exp"), 1), "TOTAL"), D(2200));
    // Paid 1,200 against 502.50: refund 697.50.
    EXPECT_EQ(il->GetFieldValue("RefundOwe"), D(697.50));
    // The K-12 copies count even before Schedule ICR itself is added.
    il->DeleteFormCopy(icr);
    EXPECT_EQ(line("ICRCREDIT"), D(487.50));
    // A negative fee is no expense, not a reduction of the others: 2,000 + 150 + 0 = 2,150;
    // 1,900 x 25 % = 475.
    set(il->GetFormCopy(il->FindForm("ILK12Exp"), 1), "LABFEES", -D(500));
    EXPECT_EQ(line("ICRCREDIT"), D(475));
}

// Single resident, wages 50,000: tax (50,000 - 2,000) x 3 % = 1,440.
struct CrRow {
    const char* name;
    std::int64_t incomeBoth, taxPaid;
    double ratio;
    std::int64_t limit, credit;
};

const CrRow kCrRows[] = {
    // 10,000 / 50,000 = 0.200; 1,440 x 0.200 = 288; paid 350 -> 288.
    {"limited by the Illinois tax", D(10000), D(350), 0.2, D(288), D(288)},
    {"paid less than the limit", D(10000), D(200), 0.2, D(288), D(200)},
    // The edge: paid exactly the limit, then a dollar more.
    {"paid the limit", D(10000), D(288), 0.2, D(288), D(288)},
    {"paid a dollar over the limit", D(10000), D(289), 0.2, D(288), D(288)},
    // 12,345 / 50,000 = 0.2469 -> 0.247; 1,440 x 0.247 = 355.68.
    {"ratio to three decimals", D(12345), D(400), 0.247, D(355.68), D(355.68)},
    // Income taxed by both cannot be more than all the Illinois income: ratio 1.
    {"ratio at most one", D(60000), D(2000), 1.0, D(1440), D(1440)},
};

TEST_F(IllinoisTest, ScheduleCrLimitsTheCreditByTheIncomeRatio) {
    for (const CrRow& r : kCrRows) {
        SCOPED_TRACE(r.name);
        start();
        w2(D(50000));
        CFormCopy* cr = otherState("MO", r.incomeBoth, r.taxPaid);
        EXPECT_EQ(get(cr, "BASEINCOME"), D(50000));
        EXPECT_EQ(get(cr, "ILTAX"), D(1440));
        EXPECT_DOUBLE_EQ(decimal(cr, "RATIO"), r.ratio);
        EXPECT_EQ(get(cr, "LIMIT"), r.limit);
        EXPECT_EQ(get(cr, "CREDIT"), r.credit);
        EXPECT_EQ(line("CRCREDIT"), r.credit);
        EXPECT_EQ(line("TOTALTAX"), D(1440) - r.credit);
        TearDown();
    }
}

TEST_F(IllinoisTest, CreditsOfSeveralStatesAndScheduleIcrShareTheTax) {
    start();
    w2(D(50000), "IL", D(1500));
    // Missouri 10,000 -> 288 (paid 350); New York 5,000 / 50,000 = 0.100 -> 144, paid 100.
    otherState("MO", D(10000), D(350));
    CFormCopy* ny = otherState("NY", D(5000), D(100));
    EXPECT_EQ(get(ny, "LIMIT"), D(144));
    EXPECT_EQ(line("CRCREDIT"), D(388));
    // Schedule ICR works on 1,440 - 388 = 1,052: property 30,000 x 5 % = 1,500 -> 1,052.
    CFormCopy* icr = propertyTax(D(30000));
    EXPECT_EQ(get(icr, "CRCREDIT"), D(388));
    EXPECT_EQ(get(icr, "AVAILABLE"), D(1052));
    EXPECT_EQ(get(icr, "PROPCREDIT"), D(1052));
    EXPECT_EQ(line("TOTALCREDITS"), D(1440));
    EXPECT_EQ(line("TOTALTAX"), 0);
    // Everything withheld comes back.
    EXPECT_EQ(il->GetFieldValue("RefundOwe"), D(1500));
    // A copy naming Illinois itself is no other state: New York's 100 comes off the credit,
    // 288 + 0 = 288, and the property credit grows to 1,440 - 288 = 1,152.
    enterText(field(ny, "STATE"), "il");
    EXPECT_EQ(get(ny, "CREDIT"), 0);
    EXPECT_EQ(line("CRCREDIT"), D(288));
    EXPECT_EQ(get(icr, "PROPCREDIT"), D(1152));
}

// Part-year residents and nonresidents, all single unless told.
struct NrRow {
    const char* name;
    int status, dependents;
    bool nonresident;
    std::vector<std::pair<std::int64_t, const char*>> w2s; // wages, state
    std::int64_t interest, wagesB, interestB;
    double share;
    std::int64_t exemptA, exemptIL, net, tax;
};

const NrRow kNrRows[] = {
    // Moved from Indiana on July 1: Indiana job 20,000, Illinois job 30,000, interest 1,000
    // of which 600 after the move. A = 51,000, B = 30,600; 0.600; 2,000 x 0.6 = 1,200;
    // 30,600 - 1,200 = 29,400; x 3 % = 882.
    {"part-year, single",
     0,
     0,
     false,
     {{D(20000), "IN"}, {D(30000), "IL"}},
     D(1000),
     D(30000),
     D(600),
     0.6,
     D(2000),
     D(1200),
     D(29400),
     D(882)},
    // Joint, two children: 4 exemptions = 8,000. A = 60,000, B = 36,000: 0.600 -> 4,800;
    // 36,000 - 4,800 = 31,200; x 3 % = 936.
    {"part-year, joint with children",
     1,
     2,
     false,
     {{D(36000), "IL"}, {D(24000), "WI"}},
     0,
     D(36000),
     0,
     0.6,
     D(8000),
     D(4800),
     D(31200),
     D(936)},
    // 20,000 / 30,000 = 0.6667 -> 0.667; 2,000 x 0.667 = 1,334; 18,666 x 3 % = 559.98.
    {"part-year, share rounded",
     0,
     0,
     false,
     {{D(10000), "IN"}, {D(20000), "IL"}},
     0,
     D(20000),
     0,
     0.667,
     D(2000),
     D(1334),
     D(18666),
     D(559.98)},
    // Missouri resident working in Illinois, interest 2,000 from home: A = 42,000,
    // B = 40,000; 0.95238 -> 0.952; 1,904; 38,096 x 3 % = 1,142.88.
    {"nonresident",
     0,
     0,
     true,
     {{D(40000), "IL"}},
     D(2000),
     D(40000),
     0,
     0.952,
     D(2000),
     D(1904),
     D(38096),
     D(1142.88)},
    // Column B larger than column A (over-allocated): the share stops at 1.000.
    {"share at most one",
     0,
     0,
     false,
     {{D(30000), "IL"}},
     0,
     D(31000),
     0,
     1.0,
     D(2000),
     D(2000),
     D(29000),
     D(870)},
    // Nothing allocated to Illinois: no share, no exemption, no tax.
    {"no Illinois income", 0, 0, true, {{D(30000), "IN"}}, 0, 0, 0, 0.0, D(2000), 0, 0, 0},
    // B = 1,000: 1,000 / 30,000 = 0.0333 -> 0.033; 66; 934 x 3 % = 28.02.
    {"small Illinois income",
     0,
     0,
     true,
     {{D(30000), "IN"}},
     0,
     D(1000),
     0,
     0.033,
     D(2000),
     D(66),
     D(934),
     D(28.02)},
};

// Form IL-1040, lines 2 and 5-6 from the federal return: federally tax-exempt interest (line
// 8b) added; the taxable social security benefits, pensions and IRA distributions (lines 15b,
// 16b and 20b) and the state refund of line 10 subtracted, with nothing typed. Single, one
// exemption (2,000), 3%.
TEST_F(IllinoisTest, AdditionsAndSubtractionsComeFromTheFederalReturn) {
    const auto pension = [&](std::int64_t amount) {
        CFormCopy* r = newCopy(fed, "USD1099R");
        enterMoney(field(r, "GROSS"), amount);
        enterText(field(r, "DISTCODE"), "7");
    };
    const struct {
        const char* name;
        std::function<void()> enter;
        std::int64_t added, subtracted, base, tax;
    } rows[] = {
        // A retiree's 20,000 pension: base income 0, no tax.
        {"pension alone", [&] { pension(D(20000)); }, 0, D(20000), 0, 0},
        // Wages 30,000, pension 20,000, tax-exempt interest 500, a 300 state refund (1099-G,
        // no worksheet: all taxable): 50,300 + 500 - 20,300 = 30,500; 28,500 x 3% = 855.
        {"wages, pension, exempt interest and a refund",
         [&] {
             w2(D(30000));
             pension(D(20000));
             enterMoney(field(fed, "USF1040", 1, "L8b"), D(500));
             enterMoney(field(newCopy(fed, "USD1099G"), "STREFUND"), D(300));
         },
         D(500), D(20300), D(30500), D(855)},
        // Wages 30,000 and 12,000 of benefits: 36,000 over 34,000, taxable 85% x 2,000 +
        // 4,500 = 6,200 (less than 10,200). 36,200 - 6,200 = 30,000; 28,000 x 3% = 840.
        {"taxable social security",
         [&] {
             w2(D(30000));
             enterMoney(field(newCopy(fed, "USDSSA1099"), "BENEFITS"), D(12000));
         },
         0, D(6200), D(30000), D(840)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        start();
        r.enter();
        EXPECT_EQ(line("TOTALADD"), r.added);
        EXPECT_EQ(line("TOTALSUB"), r.subtracted);
        EXPECT_EQ(line("BASEINCOME"), r.base);
        EXPECT_EQ(line("TAX"), r.tax);
        TearDown();
    }
}

TEST_F(IllinoisTest, ScheduleNrTaxesTheIllinoisPortion) {
    for (const NrRow& r : kNrRows) {
        SCOPED_TRACE(r.name);
        start(r.status, r.dependents);
        for (const auto& [wages, state] : r.w2s)
            w2(wages, state);
        if (r.interest)
            interest(r.interest);
        CFormCopy* nr = scheduleNR(r.nonresident, r.wagesB, r.interestB);
        EXPECT_DOUBLE_EQ(decimal(nr, "SHARE"), r.share);
        EXPECT_EQ(get(nr, "EXEMPTALLOW"), r.exemptA);
        EXPECT_EQ(get(nr, "ILEXEMPT"), r.exemptIL);
        EXPECT_EQ(get(nr, "NETINCOME"), r.net);
        EXPECT_EQ(get(nr, "TAX"), r.tax);
        EXPECT_EQ(line("NETINCOME"), r.net);
        EXPECT_EQ(line("TAX"), r.tax);
        TearDown();
    }
}

TEST_F(IllinoisTest, ScheduleNrColumnsFollowTheFederalReturn) {
    // The part-year single return: column A copies Form 1040, column B adds up.
    start();
    w2(D(20000), "IN");
    w2(D(30000), "IL", D(800));
    interest(D(1000));
    CFormCopy* nr = scheduleNR(false, D(30000), D(600));
    EXPECT_EQ(get(nr, "WAGESA"), D(50000));
    EXPECT_EQ(get(nr, "INTERESTA"), D(1000));
    EXPECT_EQ(get(nr, "TOTINCA"), D(51000));
    EXPECT_EQ(get(nr, "AGIA"), D(51000));
    EXPECT_EQ(get(nr, "BASEA"), D(51000));
    EXPECT_EQ(get(nr, "TOTINCB"), D(30600));
    EXPECT_EQ(get(nr, "BASEB"), D(30600));
    // Withheld 800 against 882: 82 owed.
    EXPECT_EQ(il->GetFieldValue("RefundOwe"), -D(82));
    // Illinois additions and subtractions in column B: +400 - 1,000 = 30,000, share
    // 30,000 / (51,000 + 400 - 1,000 = 50,400) = 0.5952 -> 0.595; 1,190; 28,810 -> 864.30.
    set(il->GetFormCopy(il->FindForm("IL1040"), 1), "ADDITIONS", D(400));
    set(il->GetFormCopy(il->FindForm("IL1040"), 1), "SUBTRACTIONS", D(1000));
    set(nr, "ADDB", D(400));
    set(nr, "SUBB", D(1000));
    EXPECT_EQ(get(nr, "BASEA"), D(50400));
    EXPECT_EQ(get(nr, "BASEB"), D(30000));
    EXPECT_DOUBLE_EQ(decimal(nr, "SHARE"), 0.595);
    EXPECT_EQ(line("TAX"), D(864.30));
    // Without Schedule NR the filer is a full-year resident again: (50,400 - 2,000) x 3 %.
    il->DeleteFormCopy(nr);
    EXPECT_EQ(line("TAX"), D(1452));
}

TEST_F(IllinoisTest, PartYearResidentsTakeCreditsNonresidentsDoNot) {
    // The part-year single return (tax 882 on B = 30,600). Indiana taxed 3,060 of the income
    // received while an Illinois resident: 3,060 / 30,600 = 0.100; 88.20; paid 120 -> 88.20.
    // Property tax on the Illinois home 2,000 x 5 % = 100. 882 - 88.20 - 100 = 693.80.
    start();
    w2(D(20000), "IN");
    w2(D(30000), "IL", D(800));
    interest(D(1000));
    CFormCopy* nr = scheduleNR(false, D(30000), D(600));
    CFormCopy* cr = otherState("IN", D(3060), D(120));
    propertyTax(D(2000));
    EXPECT_EQ(get(cr, "BASEINCOME"), D(30600));
    EXPECT_EQ(get(cr, "LIMIT"), D(88.20));
    EXPECT_EQ(line("CRCREDIT"), D(88.20));
    EXPECT_EQ(line("ICRCREDIT"), D(100));
    EXPECT_EQ(line("TOTALTAX"), D(693.80));
    EXPECT_EQ(il->GetFieldValue("RefundOwe"), D(106.20));
    // As a full-year nonresident the same entries give no credit at all: tax 882 stays.
    enterChoice(field(nr, "RESIDENCY"), 1);
    EXPECT_EQ(get(cr, "CREDIT"), 0);
    EXPECT_EQ(line("CRCREDIT"), 0);
    EXPECT_EQ(line("ICRCREDIT"), 0);
    EXPECT_EQ(line("TOTALTAX"), D(882));
}

std::string upper(std::string s) {
    for (char& ch : s)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

class NoDetails final : public CDetailsStore {
public:
    int GetDetailsListSize(CField*) override { return 0; }
    int ReadDetailsList(CField*, void*, int) override { return 0; }
    int GetDetailsNoteSize(CField*) override { return 0; }
    int ReadDetailsNote(CField*, void*, int) override { return 0; }
    void AddPrintItem(CPrintItem*) override {}
    void ResetPrintItems() override {}
    CPrintItem* GetPrintItem(int) override { return nullptr; }
    int GetPrintItemCount() override { return 0; }
};

TEST_F(IllinoisTest, SchedulesPrintOnTheirPageImagesWithTheirValues) {
    // The part-year return with both credits: each schedule prints its own page image with
    // its amounts on the grid.
    start();
    w2(D(20000), "IN");
    w2(D(30000), "IL", D(800));
    interest(D(1000));
    scheduleNR(false, D(30000), D(600));
    otherState("IN", D(3060), D(120));
    propertyTax(D(2000));
    NoDetails store;
    CPrintManager* pm = printManager("ILCALC.so", il);
    ASSERT_NE(pm, nullptr);
    pm->AttachFederalFormManager(fed);
    pm->SetDetailsStore(&store);
    struct Case {
        const char* form;
        const char* amount;
    };
    for (const Case& c : {Case{"ILSchNR", "29,400.00"}, Case{"ILSchCR", "88.20"},
                          Case{"ILSchICR", "100.00"}, Case{"IL1040", "693.80"}}) {
        SCOPED_TRACE(c.form);
        pm->ClearItems();
        pm->AddCopy(il->GetFormCopy(il->FindForm(c.form), 1));
        ASSERT_EQ(pm->GetItemCount(), 1);
        CPrintItem* item = pm->GetItem(0);
        bool image = false, amount = false;
        for (int i = 0; i < item->GetElementCount(); ++i) {
            CPrintElement* e = item->GetElement(i);
            image = image || ((e->GetType() & 0xFFFF) == PET_IMAGE &&
                              upper(e->GetText()) == upper(c.form) + ".1");
            amount = amount || std::string(e->GetText()) == c.amount;
        }
        EXPECT_TRUE(image);
        EXPECT_TRUE(amount);
    }
}

} // namespace
