#pragma once

#include "app/calculator/calcrecord.h"

#include <cstdint>
#include <optional>

namespace qv {

// The period rate and the number of periods of a plan.
struct CalcPeriods {
    double rate = 0;
    int count = 0;
};

// Monthly: a twelfth of the annual rate, one period a month. Annually: the annual rate once a
// whole year (whole years only), or for less than a year one period at the part of the rate
// the months make. Nothing without a frequency or a length.
std::optional<CalcPeriods> PeriodsOf(const CalcRecord& record);
// A computed amount of cents to a whole cent, halves away from zero; an amount beyond
// ±99,999,999,999 cents (or no number at all) is 0.
std::int64_t RoundCents(double cents);
// The periodic payment of a loan; 0 for no loan, no rate or no periods.
std::int64_t LoanPayment(const CalcRecord& record);
// The future value of a savings plan with deposits at the start of each period; 0 when
// neither a balance nor deposits are there, for no rate or no periods.
std::int64_t FutureValue(const CalcRecord& record);

} // namespace qv
