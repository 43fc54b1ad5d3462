#pragma once

#include "minimumtaxgains.h"
#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

// What Form 6251 takes from the return.
struct MinimumTaxInputs {
    tax2002::FilingStatus status = tax2002::Single;
    bool itemizing = false;
    std::int64_t line36 = 0, line39 = 0;
    std::int64_t medical = 0;       // Schedule A, line 4
    std::int64_t taxes = 0;         // Schedule A, line 9
    std::int64_t miscellaneous = 0; // Schedule A, line 26
    std::int64_t limitation = 0;    // the itemized deductions' 3 % reduction
    std::int64_t taxRefund = 0;     // Form 1040, line 10
    std::int64_t regularTax = 0;    // Form 1040, line 42 less line 45
    MinimumTaxGains gains;          // Part III with a net capital gain
    // A child under 14 whose investment income Form 8615 taxes: the exemption is no more
    // than the child's earned income plus $5,500.
    bool childUnder14 = false;
    std::int64_t earnedIncome = 0;
};

// Form 6251 (2002): the alternative minimum taxable income (line 1 with the adjustments of
// lines 2-7 from the return and the adjustments and preferences of lines 8-27 as typed on the
// form), less the exemption ($49,000 joint, $35,750 single or head of household, $24,500
// separate, reduced by 25 % of the income over $150,000, $112,500 and $75,000), taxed at 26 %
// up to $175,000 ($87,500 separate) and 28 % above, or with a net capital gain by Part III;
// the tax over the regular tax is Form 1040, line 43.
std::int64_t alternativeMinimumTax(ModuleCopy& form, const MinimumTaxInputs& in);

} // namespace qv
