#pragma once

#include <ctime>
#include <string>

namespace qv::formcast {

// "12/09/02  3:07PM": month, day and two-digit year, two blanks, the hour on a 12-hour clock
// without a leading zero (midnight and noon read 12), the minutes, AM or PM.
std::string TimeStampText(const std::tm& local);

} // namespace qv::formcast
