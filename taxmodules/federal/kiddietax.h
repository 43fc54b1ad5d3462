#pragma once

#include "moduledef.h"
#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

// What Form 8615 takes from the child's own return.
struct ChildReturn {
    tax2002::FilingStatus status = tax2002::Single;
    std::int32_t birthDay = 0;         // the child's date of birth, 0 when not entered
    bool itemizing = false;            // the child itemizes on Schedule A
    std::int64_t investmentIncome = 0; // taxable income other than earned income
    std::int64_t taxableIncome = 0;    // Form 1040, line 41
    std::int64_t tax = 0;              // the tax on line 41 without Form 8615
};

FormDef form8615Definition();

// Form 8615 (2002) on the return of a child under 14 (born after 1 January 1989) with
// investment income over $1,500: the net investment income (line 5) is taxed at the parent's
// rate as its share of the extra tax it adds to the parent's taxable income (lines 6-13); the
// rest of the child's taxable income at the child's own rate (lines 14-15). Line 18, the
// larger of that sum and the child's ordinary tax, replaces the tax on Form 1040, line 42. A
// child the form does not apply to keeps `child.tax`.
std::int64_t kiddieTax(ModuleCopy& form, const ChildReturn& child);

} // namespace qv
