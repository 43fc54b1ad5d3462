#pragma once

#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

// What Form 6251, Part III takes from Schedule D (as figured for the regular tax: the return
// has no item that the minimum tax figures differently).
struct MinimumTaxGains {
    bool partIII = false;              // Schedule D, lines 16 and 17 both gains
    std::int64_t taxableIncome = 0;    // Form 1040, line 41
    std::int64_t netGain = 0;          // the smaller of Schedule D, lines 16 and 17
    std::int64_t rate28Gain = 0;       // after a net short-term loss
    std::int64_t unrecaptured1250 = 0; // taxed at no more than 25 %
    std::int64_t fiveYearGain = 0;     // qualified 5-year gain
};

// 26 % of the amount up to $175,000 ($87,500 married filing separately), 28 % less $3,500
// ($1,750) above: Form 6251, lines 31, 42 and 57.
std::int64_t flatMinimumTax(tax2002::FilingStatus status, std::int64_t amount);

// Form 6251, Part III (lines 36-58) on line 30: the net capital gain keeps the rates the
// regular tax gives it (8 % and 10 % in the part of the 15 % bracket the gain fills on
// Schedule D, 20 % above, 25 % on unrecaptured section 1250 gain) while the rest, the 28 %
// rate gain included, pays the flat minimum tax; never more than the flat tax on all of line
// 30. Returns line 58, which goes to line 31.
std::int64_t minimumTaxWithGains(ModuleCopy& form, tax2002::FilingStatus status,
                                 std::int64_t line30, const MinimumTaxGains& gains);

} // namespace qv
