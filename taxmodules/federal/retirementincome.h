#pragma once

#include <cstdint>

namespace qv {

class ModuleFormManager;

// Form 1040, lines 15a-16b from the Forms 1099-R and RRB-1099-R, and the federal tax they
// withheld (part of line 62).
struct RetirementIncome {
    std::int64_t iraGross = 0, iraTaxable = 0;         // lines 15a, 15b
    std::int64_t pensionGross = 0, pensionTaxable = 0; // lines 16a, 16b
    std::int64_t withheld = 0;
    // The taxable part of the Forms 1099-R coded 1 in box 7: early distributions with no
    // known exception (Form 5329, line 1).
    std::int64_t earlyDistributions = 0;
    bool any = false;
};

RetirementIncome retirementIncome(ModuleFormManager& fm);

} // namespace qv
