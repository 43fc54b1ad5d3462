#include "educationdeductions.h"
#include "federalreturn.h"
#include "federalsections.h"

#include "moduleformmanager.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

// IRA Deduction Worksheet for one spouse: the contribution up to $3,000 ($3,500 at 50 or
// older), phased out over $10,000 of modified AGI from the status's start when an employer
// plan covers this spouse (or, for the other one, the spouse). The reduced limit rounds up to
// the next $10 and is never below $200.
std::int64_t iraDeduction(std::int64_t contribution, bool fifty, bool covered, bool spouseCovered,
                          FilingStatus status, std::int64_t magi) {
    if (contribution <= 0)
        return 0;
    const std::int64_t cap = fifty ? dollars(3500) : dollars(3000);
    std::int64_t start = -1;
    if (status == Separate && (covered || spouseCovered))
        start = 0;
    else if (covered)
        start = status == Joint || status == Widow ? dollars(54000) : dollars(34000);
    else if (spouseCovered && status == Joint)
        start = dollars(150000);
    std::int64_t limit = cap;
    if (start >= 0 && magi > start) {
        const std::int64_t left = start + dollars(10000) - magi;
        if (left <= 0)
            return 0;
        limit = (cap * left / dollars(10000) + dollars(10) - 1) / dollars(10) * dollars(10);
        limit = std::max(limit, dollars(200));
    }
    return std::min(contribution, limit);
}

// Line 20b by the Social Security Benefits Worksheet, given the adjustments it subtracts;
// without statements line 20b keeps what was typed on it.
std::int64_t taxableBenefits(FederalReturn& r, std::int64_t adjustments) {
    if (!r.benefits.any)
        return r.value("L20b");
    return taxableSocialSecurity(r.status, r.isSet("MFSAPART"), r.value("L20a"),
                                 r.incomeBeforeBenefits, r.value("L8b"), adjustments);
}

} // namespace

void calculateTotalIncome(FederalReturn& r) {
    // Form 1040, line 24: IRA deduction. Modified AGI leaves out the IRA, student loan
    // interest and tuition and fees deductions; with social security benefits it counts the
    // benefits taxable before the IRA deduction (Publication 590, Appendix B, worksheet 1).
    // Compensation caps the pair's deductions.
    const std::int64_t iraMagi =
        r.incomeBeforeBenefits + taxableBenefits(r, r.otherAdjustments) - r.otherAdjustments;
    const std::int64_t line29 = r.value("L29");
    const std::int64_t compensation =
        std::max<std::int64_t>(0, r.value("L7") + r.seEarnings - line29);
    const bool tpCovered = r.isSet("TPCOVERED");
    const bool spCovered = r.joint && r.isSet("SPCOVERED");
    std::int64_t ira = iraDeduction(r.value("TPIRA"), r.tpBorn > 0 && r.tpBorn <= 1952, tpCovered,
                                    spCovered, r.status, iraMagi);
    if (r.joint)
        ira += iraDeduction(r.value("SPIRA"), r.spBorn > 0 && r.spBorn <= 1952, spCovered,
                            tpCovered, r.status, iraMagi);
    const std::int64_t line24 =
        r.line("L24", std::min(ira, compensation), nullptr,
               "Line 24: IRA deduction by the IRA Deduction Worksheet: each contribution up to "
               "$3,000 ($3,500 at 50 or older), phased out by modified AGI when an employer plan "
               "covers you or your spouse, no more than compensation.",
               {"TPIRA", "SPIRA"});
    // Form 1040, line 20b (Social Security Benefits Worksheet) with the IRA deduction, and
    // line 22: total income.
    const std::int64_t line20b =
        r.fromStatements("L20b", r.benefits.any, taxableBenefits(r, r.otherAdjustments + line24));
    if (r.benefits.any)
        r.explain("L20b", nullptr,
                  "Line 20b: taxable social security benefits by the Social Security Benefits "
                  "Worksheet: up to 85% of line 20a as the other income and half the benefits "
                  "pass $25,000 and $34,000 ($32,000 and $44,000 joint).",
                  {"L20a"});
    r.line("L22", r.incomeBeforeBenefits + line20b, nullptr,
           "Line 22: add the amounts in the far right column for lines 7 through 21. This is "
           "your total income.",
           {"L7", "L8a", "L9", "L10", "L11", "L12", "L13", "L14", "L15b", "L16b", "L17", "L18",
            "L19", "L20b", "L21"});
}

void calculateAdjustedGrossIncome(FederalReturn& r) {
    const std::int64_t line22 = r.value("L22");
    const std::int64_t line24 = r.value("L24");
    // Form 1040, line 25 (Student Loan Interest Deduction Worksheet): up to $2,500, reduced
    // by the share of modified AGI (line 22 less lines 23, 24 and 27-33a) over $50,000
    // ($100,000 joint) in $15,000 ($30,000), the share rounded to three places; none married
    // filing separately or as a dependent.
    std::int64_t studentLoan = 0;
    if (r.status != Separate && !r.dependent) {
        const std::int64_t paid = std::min(r.value("STUDENTINT"), dollars(2500));
        const std::int64_t magi = line22 - line24 - r.otherAdjustments;
        const std::int64_t start = r.joint ? dollars(100000) : dollars(50000);
        const std::int64_t range = r.joint ? dollars(30000) : dollars(15000);
        std::int64_t share = 0; // thousandths
        if (magi > start)
            share = std::min<std::int64_t>(1000, ((magi - start) * 2000 / range + 1) / 2);
        studentLoan = std::max<std::int64_t>(0, paid - (paid * share + 500) / 1000);
    }
    const std::int64_t line25 =
        r.line("L25", studentLoan, nullptr,
               "Line 25: student loan interest deduction, up to $2,500, reduced by modified AGI "
               "over $50,000 ($100,000 joint) by the Student Loan Interest Deduction Worksheet.",
               {"STUDENTINT"});
    // Form 1040, line 26 (Tuition and Fees Deduction Worksheet): modified AGI is line 22
    // less lines 23-25 and 27-33a.
    const std::int64_t line26 =
        r.line("L26",
               tuitionAndFees(r.value("TUITION"), r.status, r.dependent,
                              line22 - line24 - line25 - r.otherAdjustments),
               nullptr,
               "Line 26: tuition and fees deduction, up to $3,000 of qualified tuition, none "
               "with modified AGI over $65,000 ($130,000 joint).",
               {"TUITION"});
    // Form 1040, line 34: total adjustments; line 35: adjusted gross income.
    const std::int64_t line34 =
        r.line("L34", r.otherAdjustments + line24 + line25 + line26, nullptr,
               "Line 34: add lines 23 through 33a.",
               {"L23", "L24", "L25", "L26", "L27", "L28", "L29", "L30", "L31", "L32", "L33a"});
    r.line("L35", line22 - line34, "{0} - {1}",
           "Line 35: subtract line 34 from line 22. This is your adjusted gross income.",
           {"L22", "L34"});
}

} // namespace qv
