#pragma once

#include "moduledef.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

FormDef form5329Definition();

// Form 5329 (2002), Part I: 10 % of the early distributions included in income (`early`,
// line 1) less those an exception covers (line 2, typed). Answers line 4, which goes to Form
// 1040, line 58.
std::int64_t earlyDistributionTax(ModuleCopy& form, std::int64_t early);

} // namespace qv
