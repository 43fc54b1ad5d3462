#pragma once

#include "moduledef.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

FormDef form4952Definition();

// What Form 4952 takes from the return.
struct InvestmentIncome {
    std::int64_t interestAndDividends = 0; // Form 1040, lines 8a and 9
    std::int64_t netGain = 0;              // Schedule D, line 17 when a gain
    std::int64_t netCapitalGain = 0;       // the smaller of Schedule D lines 16 and 17
};

// Form 4952 (2002): the investment interest paid this year and disallowed in 2001 (lines 1-3)
// is deductible up to the net investment income (line 6): interest and ordinary dividends
// (4a), the gain on investment property other than net capital gain (4d) and the net capital
// gain the filer elects to include (4e, typed; it then leaves the capital gain rates) less
// investment expenses (line 5, typed). Line 7 carries the rest to 2003; answers line 8, the
// deduction for Schedule A, line 13.
std::int64_t investmentInterestDeduction(ModuleCopy& form, const InvestmentIncome& income);

// Line 4e as the capital gain rates see it: no more than the net capital gain.
std::int64_t electedCapitalGain(ModuleCopy* form, std::int64_t netCapitalGain);

} // namespace qv
