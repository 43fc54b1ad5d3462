#pragma once

#include <cstdint>
#include <string>

namespace tf {

// One realised sale as the service reported it. Dates are kept as read (0 when absent);
// amounts are cents.
struct Sale {
    int acquiredYear = 0, acquiredMonth = 0, acquiredDay = 0;
    bool acquiredVarious = false;
    int soldYear = 0, soldMonth = 0, soldDay = 0;
    std::string description;        // shares and name, at most kDescriptionLength characters
    bool sharesNotPositive = false; // the share count given is negative or zero
    std::int64_t basis = 0;
    std::int64_t salesPrice = 0;
    std::string longShort;
    bool washSale = false;
    std::int64_t withheld = 0;
};

// The worksheet's property text holds 14 characters.
inline constexpr std::size_t kDescriptionLength = 14;

} // namespace tf
