#include "estimatedpenalty.h"
#include "federalreturn.h"
#include "federalsections.h"

#include "moduleformmanager.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

// Earned income (Worksheet B): wages and the net profit (Schedule SE, line 3) less line 29.
std::int64_t earnedIncome(FederalReturn& r) {
    return r.value("L7") + r.selfEmployed[0] + r.selfEmployed[1] - r.value("L29");
}

} // namespace

void calculateWithholding(FederalReturn& r) {
    // Form 1040, line 62: federal income tax withheld on Forms W-2, 1099-R, RRB-1099-R,
    // SSA-1099 and 1099-G.
    r.line("L62", r.withheld + r.retirement.withheld + r.benefits.withheld + r.government.withheld,
           nullptr,
           "Line 62: federal income tax withheld from Forms W-2 (box 2) and 1099 (the Forms "
           "1099-R, SSA-1099 and 1099-G below).");
    for (const char* kind : {"USDW2", "USD1099R", "USDRRB1099R"})
        for (ModuleCopy* c : r.fm.copiesOf(kind))
            r.from(*c, "FEDWH");
    // Form 1040, line 63: 2002 estimated tax payments and the 2001 overpayment applied.
    ModuleCopy* est = r.estimates = r.fm.firstCopy("USWESTPMT");
    std::int64_t estimated = 0;
    if (est) {
        estimated = est->value("PRIOR");
        for (int q = 0; q < 4; ++q)
            estimated += est->value("PAID", q);
        estimated = r.set(est, "TOTAL", estimated);
    }
    r.line("L63", estimated);
    r.explain("L63", "{0}",
              "Line 63: 2002 estimated tax payments and the amount applied from 2001.",
              {{"TOTAL", est}});
}

void calculateEarnedIncomeCredit(FederalReturn& r) {
    // Form 1040, line 64 (Earned Income Credit Worksheet): the table amount for earned income
    // and, from the phase-out start on, for line 36 when that is smaller. Not married filing
    // separately, not with investment income over $2,550, not as a dependent; without a
    // qualifying child only from 25 to 64 years. Investment income: interest, tax-exempt
    // interest, dividends, a capital gain and net rents and royalties (Schedule E, Part I),
    // the last two only when positive.
    const std::int64_t earned = earnedIncome(r);
    const std::int64_t line36 = r.value("L36");
    const std::int64_t investment = r.sumOf({"L8a", "L8b", "L9"}) +
                                    std::max<std::int64_t>(0, r.value("L13")) +
                                    std::max<std::int64_t>(0, r.rentals.rentsAndRoyalties);
    bool eicAllowed = r.status != Separate && !r.dependent && investment <= dollars(2550);
    if (eicAllowed && r.eicChildren == 0) {
        const auto ofAge = [](int born) { return born >= 1938 && born <= 1977; };
        eicAllowed = ofAge(r.tpBorn) || (r.joint && ofAge(r.spBorn));
    }
    std::int64_t eic = 0;
    if (eicAllowed) {
        eic = earnedIncomeCreditTable(r.eicChildren, r.joint, earned);
        const std::int64_t start =
            (r.eicChildren == 0 ? dollars(6150) : dollars(13520)) + (r.joint ? dollars(1000) : 0);
        if (line36 >= start && line36 != earned)
            eic = std::min(eic, earnedIncomeCreditTable(r.eicChildren, r.joint, line36));
    }
    r.line("L64", eic, nullptr,
           "Line 64: earned income credit from the EIC Table for your earned income and, if "
           "smaller, for line 36 (investment income over $2,550: none).",
           {"L7", "L36"});
}

void calculateRefundableCredits(FederalReturn& r) {
    // Form 1040, line 66 (Form 8812): the child tax credit not allowed on line 50, up to 10 %
    // of earned income over $10,350; with three or more children the social security and
    // Medicare taxes paid (withheld and half the self-employment tax) less the earned income
    // credit, when that is larger.
    const std::int64_t unallowed = r.childCredit - r.value("L50");
    std::int64_t additional = 0;
    if (unallowed > 0) {
        std::int64_t cap =
            std::max<std::int64_t>(0, percentOf(earnedIncome(r) - dollars(10350), 100));
        if (r.creditChildren >= 3)
            cap = std::max(cap, r.ssMedicareWithheld + r.value("L29") - r.value("L64"));
        additional = std::min(unallowed, cap);
    }
    r.line("L66", additional);
    r.explain("L66", nullptr,
              "Line 66: additional child tax credit, Form 8812: the child tax credit line 50 "
              "could not take, up to 10% of earned income over $10,350 (with three or more "
              "children the social security and Medicare taxes less the earned income credit, "
              "if more).",
              {"L50", "L7"});
    // Form 1040, line 65: excess social security and tier 1 RRTA tax withheld.
    r.line("L65", excessSocialSecurity(r.fm, r.joint));
    r.explain("L65", nullptr,
              "Line 65: excess social security and tier 1 RRTA tax withheld, over $5,263.80 "
              "for each person with more than one employer.");
    r.fromEach("USDW2", "SSWH");
    // Excess tier 2 railroad retirement tax: no payment on this return; the Form 1040
    // Supplement shows what each spouse claims back on Form 843.
    if (ModuleCopy* supp = r.fm.firstCopy("USW1040SUPP")) {
        const ExcessWithheld tier2 = excessTier2(r.fm, r.joint);
        for (int who = 0; who < 2; ++who)
            supp->setCalculated("TIER2EXCESS", tier2.of[who], who);
    }
}

void calculateBalance(FederalReturn& r) {
    // Form 1040, line 69: total payments, lines 62 through 68 (67 and 68 as entered).
    const std::int64_t line69 =
        r.line("L69", r.sumOf({"L62", "L63", "L64", "L65", "L66", "L67", "L68"}), nullptr,
               "Line 69: add lines 62 through 68. These are your total payments.",
               {"L62", "L63", "L64", "L65", "L66", "L67", "L68"});
    // Form 1040, line 74: Form 2210 by its short method, or by the regular method when the
    // estimated payments were unequal or late; without the form, the penalty typed on the line.
    if (ModuleCopy* f2210 = r.fm.firstCopy("USF2210")) {
        PenaltyInputs in;
        in.status = r.status;
        in.taxAfterCredits = r.value("L55");
        in.otherTaxes = r.sumOf({"L56", "L57", "L58", "L59"});
        in.earnedIncomeCredit = r.value("L64");
        in.additionalChildCredit = r.value("L66");
        in.withheld = r.value("L62") + r.value("L65");
        in.estimated = r.value("L63");
        ModuleCopy* est = r.estimates;
        for (int q = 0; q < 4 && est; ++q) {
            in.installments[q] = est->value("PAID", q) + (q == 0 ? est->value("PRIOR") : 0);
            in.paidOn[q] = std::int32_t(est->value("DATE", q));
        }
        const Penalty penalty = estimatedTaxPenalty(*f2210, in);
        if (penalty.computed)
            r.line("L74", penalty.amount, "{0}",
                   "Line 74: estimated tax penalty, Form 2210, line 22.", {{"L22", f2210}});
    }
    // Form 1040, line 70: overpaid, less the line 74 estimated tax penalty; line 71a:
    // refunded, less what line 72 applies to the 2003 estimated tax; line 73: amount you owe,
    // with the penalty (what of it the overpayment does not cover).
    const std::int64_t balance = line69 - r.value("L61") - r.value("L74");
    const std::int64_t line70 =
        r.line("L70", std::max<std::int64_t>(0, balance), "{0} - {1} - {2}",
               "Line 70: if line 69 is more than line 61, subtract line 61 from line 69 (less "
               "the estimated tax penalty of line 74). This is the amount you overpaid.",
               {"L69", "L61", "L74"});
    const std::int64_t line71a =
        r.line("L71a", line70 - std::clamp<std::int64_t>(r.value("L72"), 0, line70), "{0} - {1}",
               "Line 71a: amount of line 70 you want refunded to you (line 72 goes to your 2003 "
               "estimated tax).",
               {"L70", "L72"});
    const std::int64_t line73 =
        r.line("L73", std::max<std::int64_t>(0, -balance), "{0} + {1} - {2}",
               "Line 73: amount you owe, line 61 less line 69, with the estimated tax penalty "
               "of line 74.",
               {"L61", "L74", "L69"});
    if (line71a > 0)
        r.line("RefundOwe", line71a, "{0}", "The refund: line 71a.", {"L71a"});
    else
        r.line("RefundOwe", -line73, "-{0}", "The amount you owe: line 73, shown negative.",
               {"L73"});
}

} // namespace qv
