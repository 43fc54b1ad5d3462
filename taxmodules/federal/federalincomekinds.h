#pragma once

#include "moduledef.h"

#include <vector>

namespace qv {

// The income documents and worksheets beyond the W-2 and the brokerage forms: Forms SSA-1099
// and 1099-G and the State and Local Income Tax Refund Worksheet.
std::vector<FormDef> federalIncomeForms();

} // namespace qv
