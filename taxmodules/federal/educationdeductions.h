#pragma once

#include "tax2002.h"

#include <cstdint>

namespace qv {

// Form 1040, line 23: educator expenses, up to $250 for each eligible educator (both spouses
// on a joint return).
std::int64_t educatorExpenses(std::int64_t taxpayer, std::int64_t spouse, bool joint);

// Form 1040, line 26 (Tuition and Fees Deduction Worksheet): the qualified tuition and fees up
// to $3,000 when modified AGI (line 22 less lines 23-25 and 27-33a) is no more than $65,000
// ($130,000 joint); none above, none married filing separately or for a dependent.
std::int64_t tuitionAndFees(std::int64_t paid, tax2002::FilingStatus status, bool dependent,
                            std::int64_t modifiedAgi);

} // namespace qv
