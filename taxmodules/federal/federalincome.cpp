#include "educationdeductions.h"
#include "federalreturn.h"
#include "federalsections.h"

#include "moduleformmanager.h"
#include "moduletext.h"

#include <algorithm>
#include <cctype>

namespace qv {
namespace {

using namespace tax2002;

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Long term when held more than one year: sold after the anniversary of the purchase (a
// purchase on 29 February has its anniversary on 28 February). `years` 5 tells the
// qualified 5-year holding.
bool heldMoreThan(std::int32_t acquired, std::int32_t sold, int years) {
    int y = 0, m = 0, d = 0;
    if (!dateOf(acquired, y, m, d))
        return false;
    std::int32_t anniversary = dayNumber(y + years, m, d);
    if (anniversary == 0)
        anniversary = dayNumber(y + years, m, d - 1);
    return sold > anniversary;
}

// Each sale's gain into its term's column. A wash-sale loss is disallowed (it moves into the
// basis of the replacement shares), a wash-sale gain stays.
CapitalGains capitalGains(ModuleFormManager& fm) {
    CapitalGains g;
    for (ModuleCopy* c : fm.copiesOf("USDCAPGAIN")) {
        g.any = true;
        const std::int64_t sales = c->value("SALES");
        std::int64_t gain = sales - c->value("BASIS");
        const bool wash = c->isSet("WASHSALE");
        if (wash && gain < 0)
            gain = 0;
        const std::int32_t acquired = std::int32_t(c->value("ACQUIRED"));
        const std::int32_t sold = std::int32_t(c->value("SOLD"));
        bool longTerm = false;
        bool fiveYears = false;
        if (acquired > 0) {
            longTerm = heldMoreThan(acquired, sold, 1);
            fiveYears = heldMoreThan(acquired, sold, 5);
        } else {
            // "Various" or no date: the term the broker reported; inherited property is
            // always long term.
            const std::string term = lower(c->text("LONGSHORT"));
            longTerm = acquired == DATE_INHERITED ||
                       (term.find("short") == std::string::npos &&
                        (term.find("long") != std::string::npos || acquired == DATE_VARIOUS));
        }
        c->setCalculated("HTMLGAIN", gain);
        c->setCalculated("STGAIN", longTerm ? 0 : gain);
        c->setCalculated("MIDLTGAIN", longTerm && !fiveYears ? gain : 0);
        c->setCalculated("LONGLTGAIN", fiveYears ? gain : 0);
        c->setCalculatedText("YESWASHSALE", wash ? "Yes" : "");
        c->setCalculatedText("TERM", longTerm ? "L" : "S");
        if (longTerm) {
            const std::int64_t part28 = c->value("LTGAIN28");
            g.longSales += sales;
            g.longGain += gain;
            g.rate28 += part28;
            if (fiveYears && gain > 0)
                g.fiveYear += std::max<std::int64_t>(0, gain - part28);
        } else {
            g.shortSales += sales;
            g.shortGain += gain;
        }
    }
    return g;
}

} // namespace

void calculateWages(FederalReturn& r) {
    // Form 1040, line 7 (wages) and line 62 (federal income tax withheld): box 1 and box 2 of
    // every Form W-2.
    std::int64_t wages = 0;
    const auto w2s = r.fm.copiesOf("USDW2");
    for (ModuleCopy* w2 : w2s) {
        wages += w2->value("WAGES");
        r.withheld += w2->value("FEDWH");
        const int owner = r.joint && w2->isSet("SPOUSE") ? 1 : 0;
        r.ssWages[owner] += w2->value("SSWAGES");
        r.wagesOf[owner] += w2->value("WAGES");
        r.ssMedicareWithheld += w2->value("SSWH") + w2->value("MEDWH");
        r.careBenefits += w2->value("DEPCARE");
    }
    r.haveW2 = !w2s.empty();
    r.line("L7", wages, nullptr,
           "Line 7: wages, salaries, tips, etc., the total of box 1 of your Forms W-2.");
    for (ModuleCopy* w2 : w2s)
        r.from(*w2, "WAGES");
}

void calculateInterestAndDividends(FederalReturn& r) {
    // Schedule B, line 2: interest from every Form 1099-INT; line 4 less excludable savings
    // bond interest (line 3) is Form 1040, line 8a.
    ModuleCopy* schB = r.fm.firstCopy("USSchB");
    std::int64_t interest = 0;
    const auto ints = r.fm.copiesOf("USD1099INT");
    for (ModuleCopy* c : ints)
        interest += c->value("INTEREST");
    interest = r.set(schB, "L2", interest, nullptr,
                     "Schedule B, line 2: add the amounts on line 1, the interest of your Forms "
                     "1099-INT.");
    for (ModuleCopy* c : ints)
        r.from(*c, "INTEREST");
    const std::int64_t schedule4 = r.set(
        schB, "L4", interest - (schB ? schB->value("L3") : 0), "{0} - {1}",
        "Schedule B, line 4: subtract line 3 (excludable savings bond interest, Form 8815) from "
        "line 2.",
        {{"L2", schB}, {"L3", schB}});
    const std::int64_t line8a =
        schB ? r.line("L8a", schedule4, "{0}", "Line 8a: taxable interest, Schedule B, line 4.",
                      {{"L4", schB}})
             : r.line("L8a", interest, nullptr,
                      "Line 8a: taxable interest, the interest of your Forms 1099-INT.");
    if (!schB)
        for (ModuleCopy* c : ints)
            r.from(*c, "INTEREST");
    // Schedule B, line 6: ordinary dividends, box 1 of every Form 1099-DIV; Form 1040, line 9.
    std::int64_t dividends = 0;
    const auto divs = r.fm.copiesOf("USD1099DIV");
    for (ModuleCopy* c : divs) {
        dividends += c->value("ORDDIV");
        r.distributions += c->value("CAPGAINDIST");
        r.distributed28 += c->value("RATE28GAIN");
        r.distributedFiveYear += c->value("QUAL5YRGAIN");
        r.distributed1250 += c->value("SEC1250GAIN");
    }
    const std::int64_t schedule6 =
        r.set(schB, "L6", dividends, nullptr,
              "Schedule B, line 6: ordinary dividends, box 1 of your Forms 1099-DIV.");
    for (ModuleCopy* c : divs)
        r.from(*c, "ORDDIV");
    const std::int64_t line9 =
        schB ? r.line("L9", schedule6, "{0}", "Line 9: ordinary dividends, Schedule B, line 6.",
                      {{"L6", schB}})
             : r.line("L9", dividends, nullptr,
                      "Line 9: ordinary dividends, box 1 of your Forms 1099-DIV.");
    if (!schB)
        for (ModuleCopy* c : divs)
            r.from(*c, "ORDDIV");
    // Schedule B is needed when either part is over $400.
    r.set(schB, "Needed", line8a > dollars(400) || line9 > dollars(400));
    r.haveInterestOrDividends = !ints.empty() || !divs.empty();
}

void calculateSelfEmployment(FederalReturn& r) {
    // Schedule C, line 31: net profit, line 7 (gross income: receipts less returns and cost
    // of goods sold, plus other income) less line 28 (expenses) and line 30 (home office).
    std::int64_t business[2] = {0, 0};
    const auto schCs = r.fm.copiesOf("USSchC");
    for (ModuleCopy* c : schCs) {
        const std::int64_t l7 =
            r.set(c, "L7", c->value("L1") - c->value("L2") - c->value("L4") + c->value("L6"));
        business[r.joint && c->isSet("SPOUSE") ? 1 : 0] +=
            r.set(c, "L31", l7 - c->value("L28") - c->value("L30"));
    }
    r.haveBusiness = !schCs.empty();
    // Form 1040, line 12: business income or loss.
    r.line("L12", business[0] + business[1], nullptr,
           "Line 12: business income or (loss), Schedule C, line 31.");
    for (ModuleCopy* c : schCs)
        r.from(*c, "L31");
    // Schedules E and F: the farm profit is self-employment income beside the business's.
    r.rentals = rentalsAndFarms(r.fm, r.joint);
    for (int who = 0; who < 2; ++who)
        r.selfEmployed[who] = business[who] + r.rentals.farm[who];
    // Schedule SE, line 4: 92.35 % of net profit; line 12: self-employment tax, each spouse's
    // wage base reduced by the social security wages of his or her own W-2s.
    ModuleCopy* se = r.fm.firstCopy("USSchSE");
    for (int who = 0; who < 2; ++who) {
        const std::int64_t net = std::max<std::int64_t>(0, r.selfEmployed[who]) * 9235 / 10000;
        const std::int64_t tax = selfEmploymentTax(net, r.ssWages[who]);
        if (se) {
            se->setCalculated("L4", net, who);
            se->setCalculated("L12", tax, who);
        }
        r.seTax += tax;
        r.seTaxOf[who] = tax;
        if (tax > 0)
            r.seEarnings += net;
    }
    r.set(se, "Needed", r.seTax > 0);
    // Form 1040, line 29: one-half of self-employment tax.
    r.line("L29", (r.seTax + 1) / 2, se ? "({0} + {1}) / 2" : nullptr,
           "Line 29: one-half of self-employment tax, Schedule SE, line 13.");
    if (se) {
        r.from(*se, "L12");
        r.from(*se, "L12", 1);
    }
}

void calculateCareBenefits(FederalReturn& r) {
    // Form 2441, Part III: the dependent care benefits not excluded are wages on line 7.
    ModuleCopy* f2441 = r.fm.firstCopy("USF2441");
    if (!f2441)
        return;
    const std::int64_t taxable =
        dependentCareBenefits(*f2441, r.status, r.earnedOfEach(), r.careChildren, r.careBenefits);
    if (taxable <= 0)
        return;
    r.line("L7", r.wagesOf[0] + r.wagesOf[1] + taxable, nullptr,
           "Line 7: box 1 of your Forms W-2 and the taxable dependent care benefits of Form "
           "2441, line 23.");
    for (ModuleCopy* w2 : r.fm.copiesOf("USDW2"))
        r.from(*w2, "WAGES");
    r.from(*f2441, "L23");
}

void calculateCapitalGains(FederalReturn& r) {
    // Schedule D: line 7 net short-term (sales less the 2001 carryover on line 6), line 16
    // net long-term (sales, the Form 4797 gain on line 11, capital gain distributions on line
    // 13, less the carryover on line 14), line 15 the 28 % rate gain (column (g) of the sales
    // and of line 13, less the carryover, which goes into both columns), line 17 the sum; a
    // net loss is allowed on line 18 up to $3,000 ($1,500 married filing separately).
    ModuleCopy* schD = r.schD = r.fm.firstCopy("USSchD");
    r.gains = capitalGains(r.fm);
    r.property = businessPropertySales(r.fm);
    const CapitalGains& gains = r.gains;
    const std::int64_t stCarry = schD ? schD->value("L6") : 0;
    const std::int64_t ltCarry = schD ? schD->value("L14") : 0;
    r.set(schD, "L3", gains.shortSales);
    r.d7 = r.set(schD, "L7", gains.shortGain - stCarry);
    r.set(schD, "L10", gains.longSales);
    const std::int64_t d11 = r.set(schD, "L11", r.property.capitalGain);
    r.set(schD, "L13", r.distributions);
    r.set(schD, "L13g", r.distributed28);
    r.d15 = r.set(schD, "L15", gains.rate28 + r.distributed28 - ltCarry);
    r.d16 = r.set(schD, "L16", gains.longGain + d11 + r.distributions - ltCarry);
    const std::int64_t d17 = r.d17 =
        r.set(schD, "L17", r.d7 + r.d16, "{0} + {1}",
              "Schedule D, line 17: combine lines 7 and 16.", {{"L7", schD}, {"L16", schD}});
    const std::int64_t lossLimit = r.status == Separate ? dollars(1500) : dollars(3000);
    const std::int64_t d18 = r.set(schD, "L18", d17 < 0 ? -std::min(-d17, lossLimit) : 0);
    r.set(schD, "Needed",
          gains.any || stCarry != 0 || ltCarry != 0 || r.distributions != 0 || d11 != 0);
    // Form 1040, line 13: capital gain, or the allowed loss.
    if (d17 >= 0)
        r.line("L13", d17, "{0}", "Line 13: capital gain, Schedule D, line 17.", {{"L17", schD}});
    else
        r.line("L13", d18, "{0}",
               "Line 13: capital loss, Schedule D, line 18: the smaller of the loss or $3,000 "
               "($1,500 married filing separately).",
               {{"L18", schD}});
}

void calculateOtherIncome(FederalReturn& r) {
    // Form 1040, lines 10, 15a-16b and 19: state refunds and unemployment (Forms 1099-G),
    // IRA distributions, pensions and annuities (Forms 1099-R and RRB-1099-R). A line whose
    // statements are not in the return keeps the amount typed on it.
    r.government = governmentPayments(r.fm);
    if (r.fromStatements("L10", r.government.any, r.government.taxableRefunds) != 0 &&
        r.government.any) {
        r.explain("L10", nullptr,
                  "Line 10: taxable refunds of state and local income taxes, by the State and "
                  "Local Income Tax Refund Worksheet (Forms 1099-G).");
        r.fromEach("USD1099G", "STREFUND");
    }
    r.retirement = retirementIncome(r.fm);
    r.line("L15a", r.retirement.iraGross);
    r.fromStatements("L15b", r.retirement.any, r.retirement.iraTaxable);
    r.line("L16a", r.retirement.pensionGross);
    r.fromStatements("L16b", r.retirement.any, r.retirement.pensionTaxable);
    if (r.retirement.any) {
        r.explain("L15b", nullptr,
                  "Lines 15a-15b: IRA distributions and their taxable amount (Forms 1099-R "
                  "marked IRA, box 2a; a direct rollover is not taxed).");
        r.explain("L16b", nullptr,
                  "Lines 16a-16b: pensions and annuities and their taxable amount (Forms 1099-R "
                  "box 2a or the Simplified Method Worksheet, and Forms RRB-1099-R).");
    }
    r.fromStatements("L19", r.government.any, r.government.unemployment);
    if (r.government.any) {
        r.explain("L19", nullptr, "Line 19: unemployment compensation, box 1 of Forms 1099-G.");
        r.fromEach("USD1099G", "UNEMP");
    }
    // Form 1040, line 14: other gains or losses, Form 4797, line 18.
    r.fromStatements("L14", r.property.any, r.property.ordinary);
    // Form 1040, line 23: educator expenses. The adjustments that every worksheet of this
    // return subtracts: lines 23 and 27 through 33a.
    const std::int64_t line23 =
        r.line("L23", educatorExpenses(r.value("TPEDUCATOR"), r.value("SPEDUCATOR"), r.joint),
               "min({0}, 250) + min({1}, 250)",
               "Line 23: educator expenses, up to $250 for each eligible educator (both spouses "
               "on a joint return).",
               {"TPEDUCATOR", "SPEDUCATOR"});
    r.otherAdjustments =
        line23 + r.value("L29") + r.sumOf({"L27", "L28", "L30", "L31", "L32", "L33a"});
    // Form 1040, line 18: Schedule F. Line 17: Schedule E, whose rental loss Form 8582 limits
    // by modified AGI: the income without the loss and without line 20b, less the adjustments
    // but the IRA, student loan and tuition deductions.
    const RentalsAndFarms& rentals = r.rentals;
    r.fromStatements("L18", rentals.anyFarm, rentals.farm[0] + rentals.farm[1]);
    const std::int64_t otherIncome = r.sumOf({"L7", "L8a", "L9", "L10", "L12", "L13", "L15b",
                                              "L16b", "L18", "L19", "L11", "L14", "L21"});
    const std::int64_t rentalMagi = otherIncome + rentals.partnerships +
                                    std::max<std::int64_t>(0, rentals.rentals) - r.otherAdjustments;
    // Form 8582: the losses 2001 did not allow join this year's before the limit; what the
    // limit leaves unallowed carries to 2003.
    ModuleCopy* carry = r.fm.firstCopy("USW8582");
    const std::int64_t prior = carry ? std::max<std::int64_t>(0, carry->value("PYUNALLOWED")) : 0;
    const std::int64_t net = rentals.rentals - prior;
    const std::int64_t allowed = allowedRentalLoss(net, r.status, r.isSet("MFSAPART"), rentalMagi);
    r.set(carry, "NET", net);
    r.set(carry, "ALLOWED", std::min<std::int64_t>(0, allowed));
    r.set(carry, "CARRYOVER", std::max<std::int64_t>(0, allowed - net));
    const std::int64_t line17 =
        r.fromStatements("L17", rentals.anyRental || prior > 0, rentals.partnerships + allowed);
    if (rentals.anyRental || prior > 0)
        r.explain("L17", "K-1 ordinary income + {0}",
                  "Line 17: Schedule E: rents and royalties less expenses, the K-1s and Form "
                  "4835, a rental real estate loss no more than Form 8582 allows.",
                  {{"ALLOWED", carry}});
    // Income other than social security benefits: lines 7 through 21 but 20b.
    r.incomeBeforeBenefits = otherIncome + line17;
    r.benefits = socialSecurityBenefits(r.fm);
    r.line("L20a", r.benefits.benefits, nullptr,
           "Line 20a: social security benefits, box 5 of your Forms SSA-1099.");
    r.fromEach("USDSSA1099", "BENEFITS");
}

} // namespace qv
