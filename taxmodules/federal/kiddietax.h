#pragma once

#include "moduledef.h"
#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

// A net capital gain with the parts the Schedule D Tax Worksheet taxes at their own rates.
struct NetCapitalGain {
    std::int64_t net = 0; // the smaller of Schedule D lines 16 and 17, 0 without a gain
    std::int64_t rate28 = 0, unrecaptured1250 = 0, fiveYear = 0;
};

// A child born on 1 January 1989 is 14 at the end of 2002; without a date of birth the child
// counts as under 14, since the filer chose Form 8615.
bool underFourteen(std::int32_t birthDay);

// What Form 8615 takes from the child's own return.
struct ChildReturn {
    tax2002::FilingStatus status = tax2002::Single;
    std::int32_t birthDay = 0;         // the child's date of birth, 0 when not entered
    bool itemizing = false;            // the child itemizes on Schedule A
    std::int64_t investmentIncome = 0; // taxable income other than earned income
    std::int64_t taxableIncome = 0;    // Form 1040, line 41
    std::int64_t tax = 0;              // the tax on line 41 without Form 8615
    NetCapitalGain gain;               // the child's net capital gain
};

FormDef form8615Definition();

// Form 8615 (2002) on the return of a child under 14 (born after 1 January 1989) with
// investment income over $1,500: the net investment income (line 5) is taxed at the parent's
// rate as its share of the extra tax it adds to the parent's taxable income (lines 6-13); the
// rest of the child's taxable income at the child's own rate (lines 14-15). Line 18, the
// larger of that sum and the child's ordinary tax, replaces the tax on Form 1040, line 42. A
// child the form does not apply to keeps `child.tax`. With a net capital gain in the parent's,
// the other children's or the child's income, lines 9 and 15 use the capital gain rates: line 9
// on the parent's gain with the other children's and the child's share on line 5 (the child's
// gain times line 5 over line 1), line 15 on the rest of the child's gain.
std::int64_t kiddieTax(ModuleCopy& form, const ChildReturn& child);

} // namespace qv
