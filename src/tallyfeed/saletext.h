#pragma once

#include "tallyfeed/sale.h"

#include <cstdint>
#include <string>

namespace tf {

// "-1,234.56" for -123456 cents: groups of three before the point, two decimals.
std::string moneyText(std::int64_t cents);
// "03/15/02"; empty for a date the answer did not give.
std::string dateText(int year, int month, int day);
// Cents rounded to whole dollars, halves away from zero: 10050 -> 10100, -10050 -> -10100.
std::int64_t wholeDollars(std::int64_t cents);
// What is doubtful about a sale's figures ("shares not positive, cost basis -12.00"): a
// negative or zero share count, cost basis or sales price. Empty when nothing is.
std::string doubtfulFigures(const Sale& sale);
// Days counted from 1 January of year 1 (proleptic Gregorian); 0 for an invalid date.
std::int32_t dayNumber(int year, int month, int day);

} // namespace tf
