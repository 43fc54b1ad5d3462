#pragma once

#include "moduledef.h"

#include <vector>

namespace qv {

// The Illinois schedules beside Form IL-1040: Schedule NR (nonresidents and part-year
// residents), Schedule CR (tax paid to other states, one copy per state), Schedule ICR
// (property tax and K-12 education expense credits) and the K-12 expense copies, one per
// student and school.
std::vector<FormDef> illinoisScheduleForms();

} // namespace qv
