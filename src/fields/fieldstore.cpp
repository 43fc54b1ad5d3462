/*
 * Turns text typed into a field into its stored value, and sets or clears the override and
 * estimate flags. StoreFieldText trims and parses the text according to the field type, checks it
 * against the field's range, then stores it. markUserChange then sets the value flags and the
 * copy's CF_CHANGED, and calls the context's markModified callback unless the copy or the field is
 * marked not modifying. When the text is empty, the value flags are cleared again afterwards.
 * Choice fields go through FindChoiceIndex and StoreChoiceText instead. The override and estimate
 * operations change only flags, refresh the field and call the callback directly.
 */
#include "fields/fieldstore.h"

#include "core/money.h"
#include "fields/daynumber.h"
#include "fields/fieldformat.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>

#include <cctype>
#include <cstdlib>
#include <limits>

namespace qv {
namespace {

// Strips spaces and tabs only. A text made of nothing but these gives an empty string, which the
// typed stores below treat as clearing the field.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The leading integer, saturated to 64 bits so that a long run of digits can never wrap
// into the field's range.
std::int64_t leadingInteger(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    // Once value reaches kMax, further digits are skipped, so value * 10 + 9 never passes the
    // 64-bit maximum. For example, "-42x" gives -42 and "abc" gives 0.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (value < kMax)
            value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// True when the first `length` characters match with case ignored, and false when either string is
// shorter. With length = text.size() this is a prefix test, so "sing" matches "Single".
bool equalsNoCase(const std::string& a, const std::string& b, std::size_t length) {
    if (a.size() < length || b.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// CF_NOTMODIFYING on the copy or FF_NOTMODIFYING on the field silences only the markModified
// callback. The value flags and the copy's CF_CHANGED are still set.
void markUserChange(CField& field, const StoreContext& context) {
    field.SetFlag(FF_HASVALUE | FF_ENTERED, 1);
    CFormCopy* copy = field.GetCopy();
    const bool quiet = (copy && copy->TestFlag(CF_NOTMODIFYING)) || field.TestFlag(FF_NOTMODIFYING);
    if (!quiet && context.markModified)
        context.markModified();
    if (copy)
        copy->SetCopyFlag(CF_CHANGED, 1);
    field.Refresh();
}

// An empty callback is allowed and then nothing happens.
void markModified(const StoreContext& context) {
    if (context.markModified)
        context.markModified();
}

// The caller shows the entry error kind carried here, for example EE_BAD_DATE.
StoreResult refused(int kind) {
    return {StoreOutcome::Refused, kind};
}

} // namespace

// Works on the magnitude and restores the sign: 1250 gives 1300, -1250 gives -1300 and -1249 gives
// -1200. The dollars < INT64_MAX / 100 guard stops rounding up at the very top of the range; there
// the amount is cut down to whole dollars instead, so dollars * 100 always fits.
std::int64_t RoundToWholeDollars(std::int64_t cents) {
    const bool negative = cents < 0;
    // Through unsigned: the magnitude of the most negative value exists there.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    std::uint64_t dollars = magnitude / 100;
    if (magnitude % 100 >= 50 && dollars < std::uint64_t(INT64_MAX) / 100)
        ++dollars;
    const std::int64_t rounded = std::int64_t(dollars * 100);
    return negative ? -rounded : rounded;
}

StoreResult StoreFieldText(CField& field, const std::string& typed, const StoreContext& context) {
    const int type = field.GetType();
    std::string text = typed;
    switch (type) {
    case FT_MONEY: {
        text = trimmed(typed);
        std::int64_t v = ParseMoney(text);
        // The range is checked only for a non-empty text. A blank money text stores whatever
        // ParseMoney returns for it, without a check.
        if (!text.empty() && (v < field.GetMoneyMin() || v > field.GetMoneyMax()))
            return refused(EE_GENERAL);
        if (context.layoutFlags & MF_WHOLE_DOLLARS)
            v = RoundToWholeDollars(v);
        field.SetMoney(v);
        break;
    }
    case FT_INTEGER: {
        text = trimmed(typed);
        const std::int64_t v = leadingInteger(text);
        // The range is checked on the 64-bit value, before the cast to 32 bits below.
        if (!text.empty() && (v < field.GetLongMin() || v > field.GetLongMax()))
            return refused(EE_GENERAL);
        field.SetLong(std::int32_t(v));
        break;
    }
    case FT_DATE: {
        text = trimmed(typed);
        // An empty date stores day 0, then loses its value flags at the end.
        if (text.empty()) {
            field.SetDate(0);
            break;
        }
        const std::optional<std::int32_t> day = ParseDate(text);
        if (!day)
            return refused(EE_BAD_DATE);
        field.SetDate(*day);
        break;
    }
    case FT_DECIMAL: {
        text = trimmed(typed);
        double v = 0.0;
        if (!text.empty()) {
            // strtod reads as far as it can: "12.5abc" gives 12.5 and "abc" gives 0.
            v = std::strtod(text.c_str(), nullptr);
            // Stored as shown: rounded to the field's decimals.
            v = std::strtod(FormatDecimal(v, context.decimals).c_str(), nullptr);
            // Written so that NaN fails as well.
            if (!(v >= field.GetDoubleMin() && v <= field.GetDoubleMax()))
                return refused(EE_GENERAL);
        }
        field.SetDouble(v);
        break;
    }
    case FT_TEXT:
        // Only the first 255 characters are kept, and the empty test at the end looks at this cut
        // text.
        text = typed.substr(0, 255);
        field.SetText(text.c_str());
        break;
    case FT_SSN:
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // The text is upper-cased first, so "died" is accepted as "DIED". Any other non-empty text
        // must be exactly 11 characters long.
        if (!text.empty() && text.size() != 11 && text != "DIED")
            return refused(EE_GENERAL);
        field.SetText(text.c_str());
        break;
    case FT_EIN:
        // A non-empty text must be longer than 9 characters.
        if (!text.empty() && text.size() <= 9)
            return refused(EE_GENERAL);
        field.SetText(text.c_str());
        break;
    case FT_PHONE:
        // A non-empty text must be longer than 12 characters.
        if (!text.empty() && text.size() <= 12)
            return refused(EE_GENERAL);
        field.SetText(text.c_str());
        break;
    default:
        // Any other type returns the default result, NotStored, and leaves the field untouched.
        return {};
    }
    // markUserChange sets the value flags even for an empty text. They are cleared right after, so
    // the field still counts as changed (CF_CHANGED, the callback) but holds no value.
    markUserChange(field, context);
    if (text.empty()) {
        field.SetFlag(FF_HASVALUE | FF_ENTERED, 0);
        field.Refresh();
    }
    return {StoreOutcome::Stored, 0};
}

// Two passes, so an exact match anywhere wins over an earlier prefix match. With entries "Married"
// and "Mar", typing "mar" gives index 1. With only "Single", typing "sing" gives 0 in the second
// pass.
int FindChoiceIndex(CField& field, const std::string& text) {
    if (text.empty())
        return -1;
    const int count = field.GetChoiceCount();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            // Each entry is read into 100 bytes, with the end forced, so a longer entry is
            // compared on its first 99 characters only.
            char buffer[100] = {};
            field.GetChoiceText(i, buffer, sizeof buffer);
            buffer[sizeof buffer - 1] = '\0';
            const std::string entry = buffer;
            const bool match =
                pass == 0 ? entry.size() == text.size() && equalsNoCase(entry, text, text.size())
                          : equalsNoCase(entry, text, text.size());
            if (match)
                return i;
        }
    }
    return kNoSuchChoice;
}

bool StoreChoiceText(CField& field, const std::string& text, const StoreContext& context) {
    if (field.GetType() != FT_CHOICE)
        return false;
    const int index = FindChoiceIndex(field, text);
    // A text that names no entry is a typing slip, not a wish to clear the choice.
    if (index == kNoSuchChoice || index == field.GetChoice())
        return false;
    field.SetChoice(index);
    markUserChange(field, context);
    // An empty text gives index -1, and SetChoice(-1) clears the choice. The value flags that
    // markUserChange just set are then taken off again. If no choice was held before, -1 equals
    // GetChoice and the function has already returned false.
    if (index < 0) {
        field.SetFlag(FF_HASVALUE | FF_ENTERED, 0);
        field.Refresh();
    }
    return true;
}

std::string NoSuchChoiceText(const std::string& text) {
    return "\"" + text + "\" is not one of the choices for this field. The choice was not changed.";
}

// Only the flag is set; the value is left for the user to type over.
bool OverrideField(CField& field, const StoreContext& context) {
    if (field.TestFlag(FF_PROTECTED) || !field.TestFlag(FF_CALCULATED))
        return false;
    field.SetFlag(FF_OVERRIDDEN, 1);
    field.Refresh();
    markModified(context);
    return true;
}

// FF_HASVALUE|FF_ENTERED are cleared as well, so the field no longer counts as typed.
bool ClearOverride(CField& field, const StoreContext& context) {
    if (!field.TestFlag(FF_OVERRIDDEN))
        return false;
    field.SetFlag(FF_OVERRIDDEN, 0);
    field.SetFlag(FF_HASVALUE | FF_ENTERED, 0);
    field.Refresh();
    markModified(context);
    return true;
}

bool ToggleEstimate(CField& field, const StoreContext& context) {
    if (field.TestFlag(FF_PROTECTED))
        return false;
    field.SetFlag(FF_ESTIMATED, field.TestFlag(FF_ESTIMATED) ? 0 : 1);
    field.Refresh();
    markModified(context);
    return true;
}

// Unlike ToggleEstimate, this ignores FF_PROTECTED.
bool ClearEstimate(CField& field, const StoreContext& context) {
    if (!field.TestFlag(FF_ESTIMATED))
        return false;
    field.SetFlag(FF_ESTIMATED, 0);
    field.Refresh();
    markModified(context);
    return true;
}

} // namespace qv
