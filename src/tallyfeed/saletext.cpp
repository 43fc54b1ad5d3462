#include "tallyfeed/saletext.h"

#include "tallyfeed/sale.h"

#include <cstdio>

namespace tf {

std::string moneyText(std::int64_t cents) {
    const std::uint64_t magnitude =
        cents < 0 ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    const std::string digits = std::to_string(magnitude / 100);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    char decimals[4];
    std::snprintf(decimals, sizeof decimals, "%02u", unsigned(magnitude % 100));
    return (cents < 0 ? "-" : "") + grouped + "." + decimals;
}

std::string dateText(int year, int month, int day) {
    if (dayNumber(year, month, day) == 0)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year % 100);
    return text;
}

std::int64_t wholeDollars(std::int64_t cents) {
    return cents >= 0 ? (cents + 50) / 100 * 100 : (cents - 50) / 100 * 100;
}

std::int32_t dayNumber(int year, int month, int day) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > (month == 2 && leap ? 29 : kDays[month - 1]))
        return 0;
    const int y = year - 1;
    std::int32_t n = 365 * y + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        n += m == 2 && leap ? 29 : kDays[m - 1];
    return n + day - 1;
}

std::string doubtfulFigures(const Sale& sale) {
    std::string text;
    const auto add = [&text](const std::string& what) {
        text += (text.empty() ? "" : ", ") + what;
    };
    if (sale.sharesNotPositive)
        add("shares not positive");
    if (sale.basis <= 0)
        add("cost basis " + moneyText(sale.basis));
    if (sale.salesPrice <= 0)
        add("sales price " + moneyText(sale.salesPrice));
    return text;
}

} // namespace tf
