#include "alternativeminimumtax.h"

#include "modulecopy.h"

#include <algorithm>
#include <string>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

std::int64_t nonNegative(std::int64_t amount) {
    return std::max<std::int64_t>(0, amount);
}

// Form 6251, lines 8-27 as typed: investment interest (8), net operating loss deduction (10,
// positive), private activity bond interest (11), incentive stock options (13), depreciation
// (17) and the other adjustments (26) add, each with its sign; the alternative tax net
// operating loss deduction (27, typed as a positive amount) subtracts.
std::int64_t typedAdjustments(ModuleCopy& form) {
    std::int64_t sum = 0;
    for (const char* line : {"L8", "L10", "L11", "L13", "L17", "L26"})
        sum += form.value(line);
    return sum - nonNegative(form.value("L27"));
}

// Form 6251, line 28: alternative minimum taxable income.
std::int64_t minimumTaxableIncome(ModuleCopy& form, const MinimumTaxInputs& in) {
    // Line 1: line 39 after itemizing, else line 36 and on to line 7 (the standard deduction
    // is not allowed, the state refund still comes out).
    const std::int64_t l1 = in.itemizing ? in.line39 : in.line36;
    form.setCalculated("L1", l1);
    std::int64_t amti = l1;
    if (in.itemizing) {
        // Line 2: medical, the smaller of Schedule A line 4 and 2.5 % of line 36; line 3
        // taxes; line 5 miscellaneous deductions; line 6 the 3 % limitation (negative).
        const std::int64_t l2 = std::min(in.medical, (in.line36 * 25 + 500) / 1000);
        form.setCalculated("L2", l2);
        form.setCalculated("L3", in.taxes);
        form.setCalculated("L5", in.miscellaneous);
        form.setCalculated("L6", -in.limitation);
        amti += l2 + in.taxes + in.miscellaneous - in.limitation;
    } else {
        for (const char* line : {"L2", "L3", "L5", "L6"})
            form.setCalculated(line, 0);
    }
    // Line 7: the refund of taxes on Form 1040, line 10, taken back out (negative).
    form.setCalculated("L7", -in.taxRefund);
    form.setCalculated("L28", amti + form.value("L7") + typedAdjustments(form));
    return form.value("L28");
}

// Form 6251, line 29: the exemption less 25 % of the income over the phase-out start.
std::int64_t exemption(FilingStatus status, std::int64_t amti) {
    std::int64_t amount = dollars(35750), start = dollars(112500);
    if (status == Joint || status == Widow) {
        amount = dollars(49000);
        start = dollars(150000);
    } else if (status == Separate) {
        amount = dollars(24500);
        start = dollars(75000);
    }
    return nonNegative(amount - (nonNegative(amti - start) + 2) / 4);
}

// Part III is blank without a net capital gain.
void clearPartIII(ModuleCopy& form) {
    for (int line = 36; line <= 58; ++line)
        form.setCalculated("L" + std::to_string(line), 0);
}

} // namespace

std::int64_t alternativeMinimumTax(ModuleCopy& form, const MinimumTaxInputs& in) {
    std::int64_t amti = minimumTaxableIncome(form, in);
    // A married filer filing separately adds 25 % of the income over $173,000, up to $24,500.
    if (in.status == Separate && amti > dollars(173000)) {
        amti += std::min(dollars(24500), (amti - dollars(173000) + 2) / 4);
        form.setCalculated("L28", amti);
        amti = form.value("L28");
    }
    std::int64_t allowed = exemption(in.status, amti);
    if (in.childUnder14)
        allowed = std::min(allowed, nonNegative(in.earnedIncome) + dollars(5500));
    form.setCalculated("L29", allowed);
    const std::int64_t l30 = nonNegative(amti - form.value("L29"));
    form.setCalculated("L30", l30);
    // Line 31: the flat 26 % / 28 % tax, or Part III with a net capital gain.
    const std::int64_t l31 = in.gains.partIII ? minimumTaxWithGains(form, in.status, l30, in.gains)
                                              : flatMinimumTax(in.status, l30);
    if (!in.gains.partIII)
        clearPartIII(form);
    form.setCalculated("L31", l31);
    form.setCalculated("L33", l31);
    form.setCalculated("L34", in.regularTax);
    form.setCalculated("L35", nonNegative(form.value("L33") - in.regularTax));
    return form.value("L35");
}

} // namespace qv
