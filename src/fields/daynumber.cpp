/*
 * Converts between calendar dates and day numbers on the Gregorian rules, reads typed dates and
 * formats them back. DayNumber adds the days of all earlier years through yearStart and then the
 * earlier months of the year. SplitDayNumber inverts it by estimating the year, correcting the
 * estimate, and walking the months. ParseDate and FormatDate sit on top and pass the DATE_ word
 * values through unchanged.
 */
#include "fields/daynumber.h"

#include <quorva/field.h>

#include <cctype>
#include <cstdio>
#include <ctime>

namespace qv {
namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr int kDefaultYear = 2002;

// Expects a month of 1..12; February has 29 days only in leap years.
int monthLength(int month, int year) {
    return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}

// Days before January 1 of `year`: year 2 gives 365, and year 2001 gives 730000 + 500 + 5 - 20 =
// 730485.
std::int32_t yearStart(int year) {
    const int y = year - 1;
    return 365 * y + y / 4 + y / 400 - y / 100;
}

// Case-insensitive; text shorter than the prefix fails, and an empty prefix always matches.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool equalsNoCase(const std::string& text, const char* word) {
    return startsWithNoCase(text, word) && text.size() == std::char_traits<char>::length(word);
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool IsValidDate(int month, int day, int year) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= monthLength(month, year);
}

// Example 3/1/2000: yearStart(2000) = 729635 + 499 + 4 - 19 = 730119, plus 31 and 29 for January
// and February, plus day 1 - 1, gives 730179. Note that 1/1/0001 also yields 0.
std::int32_t DayNumber(int month, int day, int year) {
    if (!IsValidDate(month, day, year))
        return 0;
    std::int32_t n = yearStart(year);
    for (int m = 1; m < month; ++m)
        n += monthLength(m, year);
    return n + day - 1;
}

// Example 730179: 730179 * 400 / 146097 = 1999, plus 1 is 2000; yearStart(2000) = 730119 is not
// above the number and yearStart(2001) = 730485 is, so the year stays 2000. That leaves 60, and
// after January (31) and February (29) it is 0, which gives 3/1/2000.
bool SplitDayNumber(std::int32_t number, int& month, int& day, int& year) {
    if (number <= 0 || number > DayNumber(12, 31, 9999))
        return false;
    // 146097 days in 400 years: a guess within a year, then corrected.
    int y = int(std::int64_t(number) * 400 / 146097) + 1;
    while (y > 1 && yearStart(y) > number)
        --y;
    while (y < 9999 && yearStart(y + 1) <= number)
        ++y;
    std::int32_t rest = number - yearStart(y);
    int m = 1;
    // The loop ends with `rest` inside month m, counting from 0.
    while (rest >= monthLength(m, y)) {
        rest -= monthLength(m, y);
        ++m;
    }
    month = m;
    day = int(rest) + 1;
    year = y;
    return true;
}

// localtime_r is the POSIX reentrant form of localtime.
std::int32_t TodayDayNumber() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DayNumber(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

std::optional<std::int32_t> ParseDate(const std::string& raw) {
    std::size_t first = raw.find_first_not_of(" \t");
    const std::string text = first == std::string::npos ? std::string() : raw.substr(first);
    // "Cur" only needs to be a prefix, but "Today" must be the whole text after the leading
    // blanks.
    if (startsWithNoCase(text, "Cur") || equalsNoCase(text, "Today"))
        return TodayDayNumber();
    if (startsWithNoCase(text, "Var"))
        return DATE_VARIOUS;
    if (startsWithNoCase(text, "Inh"))
        return DATE_INHERITED;
    if (startsWithNoCase(text, "Bank"))
        return DATE_BANKRUPT;

    // A year of -1 marks "no year entered"; any later digits fill the parts in order.
    int parts[3] = {0, 0, -1};
    int found = 0;
    std::size_t i = 0;
    // Any characters that are not digits separate the runs, and text after the third run is
    // ignored.
    while (found < 3) {
        while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size())
            break;
        int value = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            value =
                value > 99999 ? value : value * 10 + (text[i] - '0'); // stays invalid, no overflow
        parts[found++] = value;
    }
    // A single run of digits, or none, is not a date.
    if (found < 2)
        return std::nullopt;
    // Examples: "4/15" gives 2002, "4/15/3" gives 2003, "4/15/98" gives 1998; years of 100 and
    // above are kept as typed.
    int year = parts[2];
    if (year < 0)
        year = kDefaultYear;
    else if (year <= 3)
        year += 2000;
    else if (year <= 99)
        year += 1900;
    if (!IsValidDate(parts[0], parts[1], year))
        return std::nullopt;
    return DayNumber(parts[0], parts[1], year);
}

std::string FormatDate(std::int32_t number, bool longForm) {
    switch (number) {
    case DATE_VARIOUS:
        return "Various";
    case DATE_BANKRUPT:
        return "Bankrupt";
    case DATE_INHERITED:
        return longForm ? "Inherited" : "Inherit";
    default:
        break;
    }
    int month = 0, day = 0, year = 0;
    // Covers 0, negative values that are not DATE_ words, and numbers past 12/31/9999.
    if (!SplitDayNumber(number, month, day, year))
        return {};
    char out[48];
    if (longForm)
        std::snprintf(out, sizeof out, "%s %i, %04i", kMonthNames[month - 1], day, year);
    else
        std::snprintf(out, sizeof out, "%02i/%02i/%04i", month, day, year);
    return out;
}

} // namespace qv
