#include "formcast/timestamp.h"

#include <cstdio>

namespace qv::formcast {

std::string TimeStampText(const std::tm& t) {
    const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d  %d:%02d%s", (t.tm_mon + 1) % 100,
                  t.tm_mday % 100, (t.tm_year + 1900) % 100, hour, t.tm_min % 100,
                  t.tm_hour >= 12 ? "PM" : "AM");
    return buffer;
}

} // namespace qv::formcast
