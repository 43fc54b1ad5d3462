#include "app/calculator/calcformulas.h"

#include <cmath>

namespace qv {
namespace {

constexpr double kLargestCents = 99'999'999'999.0;

} // namespace

std::optional<CalcPeriods> PeriodsOf(const CalcRecord& record) {
    const int months = record.months;
    if (months == 0)
        return std::nullopt;
    switch (record.frequency) {
    case CalcRecord::Monthly:
        return CalcPeriods{record.rate / 12.0, months};
    case CalcRecord::Annually:
        if (months > 11)
            return CalcPeriods{record.rate, months / 12};
        return CalcPeriods{record.rate * months / 12.0, 1};
    default:
        return std::nullopt;
    }
}

std::int64_t RoundCents(double cents) {
    if (!std::isfinite(cents))
        return 0;
    const double rounded = std::round(cents);
    if (rounded > kLargestCents || rounded < -kLargestCents)
        return 0;
    return std::int64_t(rounded);
}

std::int64_t LoanPayment(const CalcRecord& record) {
    const std::optional<CalcPeriods> p = PeriodsOf(record);
    if (!p || record.amount <= 0 || record.rate == 0)
        return 0;
    const double f = std::pow(1.0 + p->rate, p->count);
    return RoundCents(double(record.amount) * p->rate * f / (f - 1.0));
}

std::int64_t FutureValue(const CalcRecord& record) {
    const std::optional<CalcPeriods> p = PeriodsOf(record);
    if (!p || (record.balance <= 0 && record.amount <= 0) || record.rate == 0)
        return 0;
    const double r = p->rate;
    const double grown = std::pow(1.0 + r, p->count + 1);
    return RoundCents(double(record.amount) * (grown - (1.0 + r)) / r +
                      double(record.balance) * std::pow(1.0 + r, p->count));
}

} // namespace qv
