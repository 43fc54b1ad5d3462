/*
 * Converts between text and a signed cents count and prints decimals. ParseMoney builds the whole
 * dollars digit by digit with a saturation check, then up to two cents digits. FormatMoney splits
 * the magnitude into comma-grouped dollars and two-digit cents. FormatDecimal builds a printf
 * format for the chosen precision.
 */
#include "core/money.h"

#include <cinttypes>
#include <cstdio>
#include <limits>

namespace {

// The most dollars whose cents still fit a signed 64-bit value.
constexpr std::uint64_t kMaxWholeDollars = std::numeric_limits<std::int64_t>::max() / 100;

std::string groupThousands(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // "1234567" gives "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

std::int64_t ParseMoney(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t whole = 0;
    int cents = 0;
    int decimals = -1; // -1 until the point is seen
    bool saturated = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',')
            continue;
        // A second point is not a digit, so it ends the number.
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        if (decimals < 0) {
            // Saturates when whole * 10 + digit would exceed the limit; later digits are still
            // read but ignored.
            if (whole > (kMaxWholeDollars - std::uint64_t(digit)) / 10)
                saturated = true;
            else
                whole = whole * 10 + std::uint64_t(digit);
        } else if (decimals < 2) {
            cents = cents * 10 + digit;
            ++decimals;
        }
    }
    // One decimal counts as tenths: "1.5" gives 5, then 50 cents, 150 in all.
    if (decimals == 1)
        cents *= 10;
    if (saturated)
        return negative ? -std::int64_t(kMaxWholeDollars * 100)
                        : std::int64_t(kMaxWholeDollars * 100);
    // "12." has decimals 0, so it gives 1200.
    const std::int64_t value = std::int64_t(whole) * 100 + (decimals > 0 ? cents : 0);
    return negative ? -value : value;
}

std::string FormatMoney(unsigned flags, std::int64_t cents) {
    const bool negative = cents < 0;
    // Through unsigned so that the most negative value has an absolute value too.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    char digits[32];
    // -123456 prints as "-1,234.56".
    std::snprintf(digits, sizeof digits, "%" PRIu64, magnitude / 100);
    std::string out = negative ? "-" : "";
    out += groupThousands(digits);
    if (flags & MF_WHOLE_DOLLARS) {
        if (flags & MF_APPEND_ZERO_CENTS)
            out += ".00";
        return out;
    }
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%02" PRIu64, magnitude % 100);
    return out + fraction;
}

std::string FormatDecimal(double value, int decimals) {
    if (decimals <= 0 || decimals > 6)
        decimals = 6;
    value += value < 0 ? -0.00000001 : 0.00000001;
    char format[16];
    // With 2 decimals the format is "%#.2f"; the "#" keeps the point.
    std::snprintf(format, sizeof format, "%%#.%if", decimals);
    char out[512];
    std::snprintf(out, sizeof out, format, value);
    return out;
}
