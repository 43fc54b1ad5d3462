#pragma once

#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

// Form 8863 (education credits, Form 1040 line 48): the Hope credit, for each of up to three
// students all of the first $1,000 of qualified expenses and half of the next $1,000; the
// lifetime learning credit, 20 % of up to $5,000 of the other students' expenses; together
// phased out as modified AGI (line 36) goes from $41,000 to $51,000 ($82,000 to $102,000
// joint), the share kept rounded to three places; no more than `taxLimit` (line 44 less lines
// 45-47). None married filing separately or for a dependent.
std::int64_t educationCredits(ModuleCopy& form, tax2002::FilingStatus status, bool dependent,
                              std::int64_t line36, std::int64_t taxLimit);

} // namespace qv
