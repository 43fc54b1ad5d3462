#pragma once

#include <algorithm>
#include <cstdint>

// The arithmetic the 2002 Illinois forms share. Amounts are cents.
namespace qv::ilrules {

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

// `percent` % of a non-negative amount, rounded to the cent (half a cent up).
constexpr std::int64_t percentOf(std::int64_t amount, std::int64_t percent) {
    return amount <= 0 ? 0 : (amount * percent + 50) / 100;
}

// A fraction of Illinois income as the forms write it: a decimal carried to three places,
// kept in thousandths, never below 0 and never above 1. A whole of zero or less with a
// positive part means all of the income is Illinois income.
constexpr std::int64_t shareThousandths(std::int64_t part, std::int64_t whole) {
    if (part <= 0)
        return 0;
    if (whole <= 0 || part >= whole)
        return 1000;
    return (part * 1000 + whole / 2) / whole;
}

// An amount times a share in thousandths, rounded to the cent.
constexpr std::int64_t applyShare(std::int64_t amount, std::int64_t thousandths) {
    return amount <= 0 ? 0 : (amount * thousandths + 500) / 1000;
}

} // namespace qv::ilrules
