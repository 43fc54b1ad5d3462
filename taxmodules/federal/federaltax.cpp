#include "alternativeminimumtax.h"
#include "capitalgaintax.h"
#include "earlydistributions.h"
#include "educationcredits.h"
#include "elderlydisabledcredit.h"
#include "federalreturn.h"
#include "federalsections.h"
#include "investmentinterest.h"
#include "kiddietax.h"
#include "minimumtaxgains.h"
#include "personalcredits.h"

#include "moduleformmanager.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

std::int64_t sumOf(ModuleCopy& copy, std::initializer_list<const char*> names) {
    std::int64_t sum = 0;
    for (const char* name : names)
        sum += copy.value(name);
    return sum;
}

// Schedule A, lines 1-28 and the Itemized Deductions Worksheet.
std::int64_t itemizedDeductions(ModuleCopy& a, FilingStatus status, std::int64_t agi) {
    // Schedule A, line 4: medical and dental expenses over 7.5 % of line 36.
    const std::int64_t l4 = std::max<std::int64_t>(0, a.value("L1") - percentOf(agi, 75));
    a.setCalculated("L4", l4);
    // Line 9: taxes you paid, lines 5-8.
    const std::int64_t l9 = a.value("L5") + a.value("L6") + a.value("L7") + a.value("L8");
    a.setCalculated("L9", l9);
    // Line 14: interest you paid, lines 10-13.
    const std::int64_t l14 = a.value("L10") + a.value("L11") + a.value("L12") + a.value("L13");
    a.setCalculated("L14", l14);
    // Line 18: gifts to charity, lines 15-17.
    const std::int64_t l18 = a.value("L15") + a.value("L16") + a.value("L17");
    a.setCalculated("L18", l18);
    // Line 26: job expenses and most other miscellaneous deductions (lines 20-22) over 2 %
    // of line 36.
    const std::int64_t l23 = a.value("L20") + a.value("L21") + a.value("L22");
    const std::int64_t l26 = std::max<std::int64_t>(0, l23 - percentOf(agi, 20));
    a.setCalculated("L26", l26);
    const std::int64_t total = l4 + l9 + l14 + l18 + a.value("L19") + l26 + a.value("L27");
    // Line 28 with the Itemized Deductions Worksheet above $137,300 ($68,650 separate):
    // 80 % of the deductions other than medical, investment interest, casualty and gambling
    // losses, but no more than 3 % of the excess of line 36 over the limit.
    const std::int64_t limit = status == Separate ? dollars(68650) : dollars(137300);
    std::int64_t reduction = 0;
    const std::int64_t exempt = l4 + a.value("L13") + a.value("L19") + a.value("GAMBLING");
    if (agi > limit && total > exempt)
        reduction = std::min(percentOf(total - exempt, 800), percentOf(agi - limit, 30));
    a.setCalculated("L28", total - reduction);
    return a.value("L28");
}

// Schedule A, line 20: the Forms 2106 (line 10 of each: lines 1 and 4 less reimbursements),
// or what was typed without them.
void employeeExpenses(FederalReturn& r) {
    const auto forms2106 = r.fm.copiesOf("USF2106");
    if (!r.schA || forms2106.empty())
        return;
    std::int64_t expenses = 0;
    for (ModuleCopy* c : forms2106)
        expenses +=
            r.set(c, "L10",
                  std::max<std::int64_t>(0, c->value("L1") + c->value("L4") - c->value("REIMB")));
    r.schA->setCalculated("L20", expenses);
}

} // namespace

namespace {

// Whole dollars with thousands separators; `cents` is not negative.
std::string withCommas(std::int64_t cents) {
    const std::string digits = std::to_string(cents / 100);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

const char* statusColumn(FilingStatus status) {
    switch (status) {
    case Joint:
    case Widow:
        return "Married filing jointly";
    case Separate:
        return "Married filing separately";
    case HeadOfHousehold:
        return "Head of a household";
    default:
        return "Single";
    }
}

// The Tax Table row or rate schedule that taxes `income`, for the trace of line 42.
std::string taxTableRow(FilingStatus status, std::int64_t income) {
    if (income >= dollars(100000)) {
        static const char* const kSchedules[] = {"X", "Y-1", "Y-2", "Z", "Y-1"};
        return std::string("Tax Rate Schedule ") + kSchedules[status] + " (" +
               statusColumn(status) + ").";
    }
    std::int64_t low = 0, high = 0;
    if (income < dollars(5)) {
        high = dollars(5);
    } else if (income < dollars(25)) {
        low = income < dollars(15) ? dollars(5) : dollars(15);
        high = low + dollars(10);
    } else {
        const std::int64_t width = income < dollars(3000) ? dollars(25) : dollars(50);
        low = income / width * width;
        high = low + width;
    }
    return "Tax Table row: at least " + withCommas(low) + " but less than " + withCommas(high) +
           ", " + statusColumn(status) + " column.";
}

// Line 42 with the computation it came from: Form 8615, Schedule D Part IV or its tax
// worksheet, or the Tax Table or rate schedule.
void lineFortyTwo(FederalReturn& r, std::int64_t tax42) {
    ModuleCopy* f8615 = r.fm.firstCopy("USF8615");
    ModuleCopy* worksheet = r.fm.firstCopy("USWDTAX");
    if (f8615 && f8615->isSet("Needed")) {
        r.line("L42", tax42, "{0}",
               "Line 42: tax of a child under 14 with investment income over $1,500, Form "
               "8615, line 18.",
               {{"L18", f8615}});
    } else if (worksheet && worksheet->isSet("Needed")) {
        r.line("L42", tax42, "{0}",
               "Line 42: tax from the Schedule D Tax Worksheet (28% rate gain or unrecaptured "
               "section 1250 gain).",
               {{"TAX", worksheet}});
    } else if (r.schD && r.schD->value("TAX") != 0) {
        r.line("L42", tax42, "{0}",
               "Line 42: tax from Schedule D, Part IV, line 40 (lines 16 and 17 both gains).",
               {{"L40", r.schD}});
    } else {
        r.line("L42", tax42, "tax on {0}",
               r.value("L41") >= dollars(100000)
                   ? "Line 42: tax on line 41 from the Tax Rate Schedules (line 41 is $100,000 "
                     "or more)."
                   : "Line 42: tax on line 41 from the Tax Table.",
               {"L41"});
        r.detail(taxTableRow(r.status, r.value("L41")));
    }
}

// Schedule A, line 13: Form 4952, line 8, when investment interest is entered there; the
// amount typed on line 13 otherwise.
void investmentInterest(FederalReturn& r) {
    ModuleCopy* f4952 = r.fm.firstCopy("USF4952");
    if (!f4952)
        return;
    InvestmentIncome income;
    income.interestAndDividends = r.value("L8a") + r.value("L9");
    income.netGain = r.d17;
    income.netCapitalGain = r.d16 > 0 && r.d17 > 0 ? std::min(r.d16, r.d17) : 0;
    const std::int64_t deduction = investmentInterestDeduction(*f4952, income);
    if (r.schA && f4952->value("L3") > 0)
        r.set(r.schA, "L13", deduction, "{0}",
              "Schedule A, line 13: investment interest, Form 4952, line 8.", {{"L8", f4952}});
}

} // namespace

void calculateTaxableIncome(FederalReturn& r) {
    ModuleCopy& f = r.f;
    // Form 1040, line 36: amount from line 35.
    const std::int64_t line36 =
        r.line("L36", r.value("L35"), "{0}",
               "Line 36: amount from line 35 (adjusted gross income).", {"L35"});
    // Form 1040, line 37a: boxes for 65 or older and blind; the spouse's on a joint return.
    // A birth date before January 2, 1938 checks the 65-or-older box, so that the deduction,
    // Schedule R and the paper form agree; without a birth date the box is the filer's own.
    if (sixtyFiveBy2002(std::int32_t(f.value("TPDOB"))))
        f.setCalculated("TP65", 1);
    if (r.joint && sixtyFiveBy2002(std::int32_t(f.value("SPDOB"))))
        f.setCalculated("SP65", 1);
    const std::int64_t boxes =
        r.line("L37a", int(f.isSet("TP65")) + int(f.isSet("TPBLIND")) +
                           (r.joint ? int(f.isSet("SP65")) + int(f.isSet("SPBLIND")) : 0));
    r.explain("L37a", nullptr,
              "Line 37a: check if you (or your spouse, on a joint return) were 65 or older "
              "(born before January 2, 1938) or blind; enter the number of boxes checked.",
              {"TP65", "TPBLIND", "SP65", "SPBLIND"});
    // Form 1040, line 38: itemized deductions (Schedule A, line 28) when they are larger or
    // the taxpayer chooses them, else the standard deduction; earned income for a dependent is
    // the wages and the net self-employment earnings.
    const std::int64_t standard = standardDeduction(r.status, int(boxes), r.dependent,
                                                    r.value("L7") + r.seEarnings - r.value("L29"));
    r.schA = r.fm.firstCopy("USSchA");
    employeeExpenses(r);
    investmentInterest(r);
    const std::int64_t itemized = r.schA ? itemizedDeductions(*r.schA, r.status, line36) : 0;
    r.itemizing = r.schA && (f.isSet("ITEMIZE") || itemized > standard);
    r.line("Itemizing", r.itemizing);
    const std::int64_t line38 =
        r.itemizing
            ? r.line("L38", itemized, "{0}",
                     "Line 38: itemized deductions from Schedule A, line 28, larger than the "
                     "standard deduction or chosen.",
                     {{"L28", r.schA}})
            : r.line("L38", standard, nullptr,
                     "Line 38: the standard deduction for your filing status, with the "
                     "additional amount for each box on line 37a (a dependent: the larger of "
                     "$750 or earned income plus $250).",
                     {"L37a"});
    // Form 1040, line 39: line 36 minus line 38.
    const std::int64_t line39 =
        r.line("L39", std::max<std::int64_t>(0, line36 - line38), "{0} - {1}",
               "Line 39: subtract line 38 from line 36.", {"L36", "L38"});
    // Form 1040, line 40: exemptions, with the phase-out above the status's threshold.
    const std::int64_t line40 =
        r.line("L40", exemptions(r.status, int(r.value("L6d")), line36), "$3,000 x {0} by {1}",
               "Line 40: if line 36 is $103,000 or less, multiply $3,000 by the total number of "
               "exemptions on line 6d; above the filing status's threshold use the Deduction "
               "for Exemptions Worksheet.",
               {"L6d", "L36"});
    // Form 1040, line 41: taxable income.
    r.line("L41", std::max<std::int64_t>(0, line39 - line40), "{0} - {1}",
           "Line 41: taxable income, line 40 subtracted from line 39 (zero or less: 0).",
           {"L39", "L40"});
}

void calculateRegularTax(FederalReturn& r) {
    const std::int64_t line41 = r.value("L41");
    // Form 1040, line 42: tax; with a net capital gain (lines 16 and 17 both gains) Schedule
    // D, Part IV or its tax worksheet. The unrecaptured section 1250 gain comes from Form 4797
    // and box 2d of the Forms 1099-DIV, the qualified 5-year gain from the sales, box 2c and
    // Form 4797.
    ScheduleDTaxInputs dTax;
    dTax.status = r.status;
    dTax.taxableIncome = line41;
    dTax.line7 = r.d7;
    dTax.line15 = r.d15;
    dTax.line16 = r.d16;
    dTax.line17 = r.d17;
    dTax.unrecaptured1250 = r.unrecaptured1250 = r.property.unrecaptured1250 + r.distributed1250;
    dTax.fiveYearGain = r.fiveYearGain =
        r.gains.fiveYear + r.distributedFiveYear + r.property.fiveYearGain;
    dTax.electedGain = electedCapitalGain(r.fm.firstCopy("USF4952"), std::min(r.d16, r.d17));
    std::int64_t tax42 = scheduleDTax(r.schD, r.fm.firstCopy("USWDTAX"), dTax);
    // Form 8615: a child under 14 pays the parent's rate on investment income over $1,500.
    if (ModuleCopy* f8615 = r.fm.firstCopy("USF8615")) {
        ChildReturn child;
        child.status = r.status;
        child.birthDay = std::int32_t(r.value("TPDOB"));
        child.itemizing = r.itemizing;
        child.investmentIncome = r.value("L8a") + r.value("L9") +
                                 std::max<std::int64_t>(0, r.value("L13")) +
                                 r.sumOf({"L15b", "L16b", "L19", "L20b"});
        child.taxableIncome = line41;
        child.tax = tax42;
        if (r.d16 > 0 && r.d17 > 0) {
            // As on the Schedule D Tax Worksheet: a net short-term loss nets against the 28 %
            // rate gain first, what is left of it against the 1250 gain.
            const std::int64_t netted28 = r.d15 + std::min<std::int64_t>(0, r.d7);
            child.gain.net = std::min(r.d16, r.d17);
            child.gain.rate28 = std::max<std::int64_t>(0, netted28);
            child.gain.unrecaptured1250 = std::max<std::int64_t>(
                0, r.unrecaptured1250 - std::max<std::int64_t>(0, -netted28));
            child.gain.fiveYear = r.fiveYearGain;
        }
        tax42 = kiddieTax(*f8615, child);
    }
    lineFortyTwo(r, tax42);
}

void calculateMinimumTax(FederalReturn& r) {
    // Form 1040, line 43: Form 6251, with its Part III when Schedule D has a net capital gain.
    MinimumTaxGains gains;
    gains.partIII = r.d16 > 0 && r.d17 > 0;
    gains.taxableIncome = r.value("L41");
    gains.netGain = std::min(r.d16, r.d17);
    // A net short-term loss reduces the 28 % rate gain first and what is left of it the
    // unrecaptured section 1250 gain, as on the Schedule D worksheet.
    const std::int64_t netted28 = r.d15 + std::min<std::int64_t>(0, r.d7);
    gains.rate28Gain = std::max<std::int64_t>(0, netted28);
    gains.unrecaptured1250 =
        std::max<std::int64_t>(0, r.unrecaptured1250 - std::max<std::int64_t>(0, -netted28));
    gains.fiveYearGain = r.fiveYearGain;
    // Form 6251 from Schedule A: the 3 % limitation is what Schedule A, line 28 lost to it.
    ModuleCopy* form = r.fm.firstCopy("USF6251");
    std::int64_t amt = 0;
    if (form) {
        ModuleCopy* schA = r.schA;
        MinimumTaxInputs in;
        in.status = r.status;
        in.itemizing = r.itemizing && schA;
        in.line36 = r.value("L36");
        in.line39 = r.value("L39");
        in.taxRefund = r.value("L10");
        in.regularTax = std::max<std::int64_t>(0, r.value("L42") - r.value("L45"));
        in.gains = gains;
        // Form 6251, line 29 for a child under 14 with Form 8615: earned income as for the
        // dependent's standard deduction (wages and net self-employment earnings).
        ModuleCopy* f8615 = r.fm.firstCopy("USF8615");
        in.childUnder14 = f8615 && underFourteen(std::int32_t(r.value("TPDOB")));
        in.earnedIncome = r.value("L7") + r.seEarnings - r.value("L29");
        if (in.itemizing) {
            in.medical = schA->value("L4");
            in.taxes = schA->value("L9");
            in.miscellaneous = schA->value("L26");
            in.limitation =
                sumOf(*schA, {"L4", "L9", "L14", "L18", "L19", "L26", "L27"}) - schA->value("L28");
        }
        amt = alternativeMinimumTax(*form, in);
    }
    const std::int64_t line43 = r.line("L43", amt);
    if (form)
        r.explain("L43", "{0}", "Line 43: alternative minimum tax, Form 6251, line 35.",
                  {{"L35", form}});
    r.set(form, "Needed", line43 > 0);
    // Form 1040, line 44: lines 42 and 43.
    r.line("L44", r.value("L42") + line43, "{0} + {1}", "Line 44: add lines 42 and 43.",
           {"L42", "L43"});
}

void calculateCredits(FederalReturn& r) {
    ModuleCopy& f = r.f;
    const std::int64_t line36 = r.value("L36");
    const std::int64_t line44 = r.value("L44");
    // Form 1040, line 46: Form 2441, after the foreign tax credit of line 45.
    const EarnedIncomes earnedOf = r.earnedOfEach();
    const std::int64_t line45 = r.value("L45");
    ModuleCopy* f2441 = r.fm.firstCopy("USF2441");
    const std::int64_t line46 =
        r.line("L46", f2441 ? childCareCredit(*f2441, r.status, earnedOf, r.careChildren, line36,
                                              line44 - line45)
                            : 0);
    if (f2441)
        r.explain("L46", "{0}",
                  "Line 46: credit for child and dependent care expenses, Form 2441, line 11.",
                  {{"L11", f2441}});
    r.set(f2441, "Needed", line46 > 0);
    // Form 1040, line 47: Schedule R for a filer 65 or older or retired on permanent and
    // total disability (a married filer filing separately only after living apart all
    // year); the nontaxable social security benefits are line 20a less line 20b.
    ModuleCopy* schR = r.fm.firstCopy("USSchR");
    ElderlyOrDisabled filers;
    filers.aged[0] = f.isSet("TP65"); // checked from the birth date with line 37a
    filers.aged[1] = r.joint && f.isSet("SP65");
    filers.disabled[0] = schR && schR->isSet("TPDISABLED");
    filers.disabled[1] = r.joint && schR && schR->isSet("SPDISABLED");
    filers.livedApart = f.isSet("MFSAPART");
    const std::int64_t line47 =
        r.line("L47", schR ? elderlyOrDisabledCredit(*schR, r.status, filers,
                                                     r.value("L20a") - r.value("L20b"), line36,
                                                     line44 - line45 - line46)
                           : 0);
    if (schR)
        r.explain("L47", "{0}",
                  "Line 47: credit for the elderly or the disabled, Schedule R, line 22.",
                  {{"L22", schR}});
    r.set(schR, "Needed", line47 > 0);
    // Form 1040, line 48: Form 8863.
    ModuleCopy* f8863 = r.fm.firstCopy("USF8863");
    const std::int64_t line48 =
        r.line("L48", f8863 ? educationCredits(*f8863, r.status, r.dependent, line36,
                                               line44 - line45 - line46 - line47)
                            : 0);
    if (f8863)
        r.explain("L48", "{0}", "Line 48: education credits, Form 8863, line 14.",
                  {{"L14", f8863}});
    r.set(f8863, "Needed", line48 > 0);
    // Form 1040, line 49: Form 8880, after the credits of lines 45 through 48.
    ModuleCopy* f8880 = r.fm.firstCopy("USF8880");
    const std::int64_t line49 = r.line(
        "L49", f8880 ? retirementSavingsCredit(*f8880, r.status, r.dependent, r.tpBorn, r.spBorn,
                                               r.value("TPIRA"), r.joint ? r.value("SPIRA") : 0,
                                               line36, line44 - line45 - line46 - line47 - line48)
                     : 0);
    if (f8880)
        r.explain("L49", "{0}",
                  "Line 49: retirement savings contributions credit, Form 8880, line 14.",
                  {{"L14", f8880}});
    r.set(f8880, "Needed", line49 > 0);
}

void calculateChildTaxCredit(FederalReturn& r) {
    const std::int64_t line36 = r.value("L36");
    const std::int64_t line44 = r.value("L44");
    // Lines 45 to 49: the credits the Child Tax Credit Worksheet takes first (line 2).
    const std::int64_t creditsBefore50 = r.sumOf({"L45", "L46", "L47", "L48", "L49"});
    // Form 1040, line 50 (Child Tax Credit Worksheet): $600 per child under 17, less $50 for
    // each $1,000 or part of it by which modified AGI (line 36) is over $75,000 ($110,000
    // joint, $55,000 separate); no more than the tax on line 44.
    std::int64_t childCredit = dollars(600) * r.creditChildren;
    const std::int64_t ctcStart = r.joint                ? dollars(110000)
                                  : r.status == Separate ? dollars(55000)
                                                         : dollars(75000);
    if (line36 > ctcStart)
        childCredit = std::max<std::int64_t>(
            0,
            childCredit - dollars(50) * ((line36 - ctcStart + dollars(1000) - 1) / dollars(1000)));
    r.childCredit = childCredit;
    const std::int64_t line50 =
        r.line("L50", std::min(childCredit, std::max<std::int64_t>(0, line44 - creditsBefore50)));
    r.explain("L50", nullptr,
              "Line 50: child tax credit by the Child Tax Credit Worksheet: $600 for each "
              "qualifying child under 17, less $50 for each $1,000 of line 36 over $75,000 "
              "($110,000 joint, $55,000 separate), no more than line 44 less lines 45-49.",
              {"L36", "L44", "L45", "L46", "L47", "L48", "L49"});
    // Form 1040, lines 54 and 55: total credits, lines 45 through 53, and the tax after them.
    const std::int64_t line54 =
        r.line("L54", creditsBefore50 + line50 + r.sumOf({"L51", "L52", "L53"}), nullptr,
               "Line 54: add lines 45 through 53. These are your total credits.",
               {"L45", "L46", "L47", "L48", "L49", "L50", "L51", "L52", "L53"});
    r.line("L55", std::max<std::int64_t>(0, line44 - line54), "{0} - {1}",
           "Line 55: subtract line 54 from line 44 (more than line 44: 0).", {"L44", "L54"});
}

void calculateTotalTax(FederalReturn& r) {
    // Form 1040, line 56: self-employment tax (Schedule SE).
    const std::int64_t line56 = r.line("L56", r.seTax);
    if (ModuleCopy* se = r.fm.firstCopy("USSchSE"))
        r.explain("L56", nullptr, "Line 56: self-employment tax, Schedule SE, line 12.",
                  {{"L12", se}, {"L12", se, 1}});
    // Form 1040, line 58: Form 5329 when there are early distributions or an exception typed
    // on it; otherwise what was typed on the line.
    ModuleCopy* f5329 = r.fm.firstCopy("USF5329");
    if (f5329 && (r.retirement.earlyDistributions != 0 || f5329->value("L2") != 0))
        r.line("L58", earlyDistributionTax(*f5329, r.retirement.earlyDistributions), "{0}",
               "Line 58: tax on qualified plans, including IRAs: Form 5329, line 4 (10% of "
               "early distributions).",
               {{"L4", f5329}});
    else if (f5329)
        earlyDistributionTax(*f5329, 0);
    // Form 1040, line 61: total tax, lines 55 through 60 (57, 59 and 60 as entered).
    r.line("L61", r.value("L55") + line56 + r.sumOf({"L57", "L58", "L59", "L60"}), nullptr,
           "Line 61: add lines 55 through 60. This is your total tax.",
           {"L55", "L56", "L57", "L58", "L59", "L60"});
}

} // namespace qv
