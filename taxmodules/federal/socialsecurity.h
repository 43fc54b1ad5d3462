#pragma once

#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleFormManager;

// The Forms SSA-1099 and RRB-1099 of the return: box 5 (net benefits) and box 6 (federal tax
// withheld).
struct SocialSecurityBenefits {
    std::int64_t benefits = 0;
    std::int64_t withheld = 0;
    bool any = false;
};
SocialSecurityBenefits socialSecurityBenefits(ModuleFormManager& fm);

// Social Security Benefits Worksheet, lines 20a and 20b: `otherIncome` is the 1040's income
// lines other than 20b (worksheet line 3), `taxExempt` line 8b, `adjustments` the adjustments
// the worksheet subtracts (line 6: lines 23, 24 and 27 through 33a; the student loan interest
// and tuition and fees deductions build on line 22 and are left out). `apart` tells a married
// filer filing separately who lived apart from the spouse all year.
std::int64_t taxableSocialSecurity(tax2002::FilingStatus status, bool apart, std::int64_t benefits,
                                   std::int64_t otherIncome, std::int64_t taxExempt,
                                   std::int64_t adjustments);

// Form 1040, line 65: social security and tier 1 railroad retirement tax withheld above
// $5,263.80 (6.2 % of the $84,900 wage base) by two or more employers, figured for each
// spouse from the W-2s that are his or hers, each employer's social security and tier 1 tax
// together counted up to $5,263.80. What one employer withheld above the maximum is that
// employer's to refund, not a credit.
std::int64_t excessSocialSecurity(ModuleFormManager& fm, bool joint);

// Tier 2 railroad retirement tax withheld by two or more railroad employers above $3,087.00
// (4.9 % of $63,000), each employer's part counted up to that amount: element 0 the
// taxpayer's, 1 the spouse's. It is no credit on Form 1040; it is refunded on Form 843.
struct ExcessWithheld {
    std::int64_t of[2] = {0, 0};
};
ExcessWithheld excessTier2(ModuleFormManager& fm, bool joint);

} // namespace qv
