#include "minimumtaxgains.h"

#include "modulecopy.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

std::int64_t nonNegative(std::int64_t amount) {
    return std::max<std::int64_t>(0, amount);
}

std::int64_t percent(std::int64_t amount, int rate) {
    return (amount * rate + 50) / 100;
}

// Schedule D, line 34: the part of the 15 % bracket that the gain taxed at 8 % or 10 % takes
// up on the regular tax, above the income taxed first (taxable income less the gain that is
// neither 28 % rate gain nor unrecaptured section 1250 gain).
std::int64_t lowRateBand(FilingStatus status, std::int64_t taxableIncome, std::int64_t adjusted) {
    const std::int64_t top = std::min(nonNegative(taxableIncome), fifteenPercentTop(status));
    return nonNegative(top - std::min(nonNegative(taxableIncome - adjusted), top));
}

} // namespace

std::int64_t flatMinimumTax(FilingStatus status, std::int64_t amount) {
    const bool separate = status == Separate;
    const std::int64_t bracket = separate ? dollars(87500) : dollars(175000);
    if (amount <= bracket)
        return percent(amount, 26);
    return percent(amount, 28) - (separate ? dollars(1750) : dollars(3500));
}

std::int64_t minimumTaxWithGains(ModuleCopy& form, FilingStatus status, std::int64_t line30,
                                 const MinimumTaxGains& gains) {
    const auto set = [&form](const char* line, std::int64_t value) {
        form.setCalculated(line, value);
        return form.value(line);
    };
    const std::int64_t l36 = set("L36", line30);
    // Line 37 (Schedule D, line 27): the net capital gain less the 28 % rate gain and the
    // unrecaptured section 1250 gain; line 38 that 1250 gain; line 39 the two, no more than
    // the net capital gain.
    const std::int64_t netGain = nonNegative(gains.netGain);
    const std::int64_t rate28 = std::clamp<std::int64_t>(gains.rate28Gain, 0, netGain);
    const std::int64_t l37 = set("L37", nonNegative(netGain - rate28 - gains.unrecaptured1250));
    const std::int64_t l38 = set("L38", nonNegative(gains.unrecaptured1250));
    const std::int64_t l39 = set("L39", l38 > 0 ? std::min(l37 + l38, netGain) : l37);
    const std::int64_t l40 = set("L40", std::min(l36, l39));
    // Lines 41-42: the rest at the flat rates.
    const std::int64_t l41 = set("L41", l36 - l40);
    const std::int64_t l42 = set("L42", flatMinimumTax(status, l41));
    // Lines 43-49: the gain in the regular tax's 15 % bracket, qualified 5-year gain at 8 %
    // first, the rest at 10 %.
    const std::int64_t l43 = set("L43", lowRateBand(status, gains.taxableIncome, l37));
    const std::int64_t l44 = set("L44", std::min({l36, l37, l43}));
    set("L45", nonNegative(gains.fiveYearGain));
    const std::int64_t l46 = set("L46", std::min(l44, form.value("L45")));
    const std::int64_t l47 = set("L47", percent(l46, 8));
    const std::int64_t l48 = set("L48", l44 - l46);
    const std::int64_t l49 = set("L49", percent(l48, 10));
    // Lines 50-53: the gain above the bracket at 20 %.
    const std::int64_t l50 = set("L50", std::min(l36, l37));
    const std::int64_t l51 = set("L51", l44);
    const std::int64_t l52 = set("L52", nonNegative(l50 - l51));
    const std::int64_t l53 = set("L53", percent(l52, 20));
    // Lines 54-55: unrecaptured section 1250 gain at 25 %.
    const std::int64_t l54 = set("L54", nonNegative(l40 - l50));
    const std::int64_t l55 = set("L55", percent(l54, 25));
    // Lines 56-58: no more than the flat tax on line 36.
    const std::int64_t l56 = set("L56", l42 + l47 + l49 + l53 + l55);
    const std::int64_t l57 = set("L57", flatMinimumTax(status, l36));
    return set("L58", std::min(l56, l57));
}

} // namespace qv
