/*
 * Maps a field's FT_ type to its entry rules, state colour, display text and refusal messages.
 * TypeInfo and the message functions depend only on the type, the kind and the field's bounds.
 * NeedsOverride and StateColor look only at the field's flags. FieldValueText turns the stored
 * value into the text an editor is given. Unknown types behave as text: no mask, a width from the
 * layout, the field's raw text and no entry-error message.
 */
#include "fields/fieldformat.h"

#include "core/money.h"
#include "fields/daynumber.h"

#include <quorva/field.h>

#include <cstdio>

namespace qv {
namespace {

// The zeroed 256-byte buffer with its last byte forced to NUL means the result never runs past 255
// characters.
std::string fieldText(CField& field) {
    char buffer[256] = {};
    field.GetText(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

} // namespace

// For example, FT_SSN gives mask "###-##-####", limit 11, left aligned. A text field with
// layoutWidth 0 gets kDefaultTextWidth, 25, while a width of 40 gives 40.
FieldTypeInfo TypeInfo(int type, int layoutWidth) {
    switch (type) {
    case FT_MONEY:
        return {"###########", 11, true, true};
    case FT_INTEGER:
        return {"#############", 13, true, true};
    case FT_DATE:
        return {"##/##/####", 10, false, true};
    case FT_DECIMAL:
        return {"#######", 8, true, true};
    case FT_CHECK:
    case FT_OPTION:
    case FT_CHOICE:
        // These take no typed text, so there is no mask and the limit is zero.
        return {"", 0, false, false};
    case FT_SSN:
        return {"###-##-####", 11, false, true};
    case FT_EIN:
        return {"##-#######", 10, false, true};
    case FT_PHONE:
        return {"(###)###-####", 13, false, true};
    default:
        return {"", layoutWidth > 0 ? layoutWidth : kDefaultTextWidth, false, true};
    }
}

bool NeedsOverride(CField& field) {
    // Any one of the enterable, overridden or protected flags removes the need, so a protected
    // calculated field is never asked about an override.
    return field.TestFlag(FF_CALCULATED) &&
           !field.TestFlag(FF_ENTERABLE | FF_OVERRIDDEN | FF_PROTECTED);
}

std::uint32_t StateColor(CField* field) {
    // The checks run in priority order: protected, then overridden, then calculated. A calculated
    // field that is also enterable falls through to estimated or input. For example, a calculated,
    // overridden field takes the overridden colour.
    if (!field)
        return FIELD_COLOR_INPUT;
    if (field->TestFlag(FF_PROTECTED))
        return FIELD_COLOR_PROTECTED;
    if (field->TestFlag(FF_OVERRIDDEN))
        return FIELD_COLOR_OVERRIDDEN;
    if (field->TestFlag(FF_CALCULATED) && !field->TestFlag(FF_ENTERABLE))
        return FIELD_COLOR_CALCULATED;
    if (field->TestFlag(FF_ESTIMATED))
        return FIELD_COLOR_ESTIMATED;
    return FIELD_COLOR_INPUT;
}

std::string FieldValueText(CField& field, unsigned layoutFlags, int decimals) {
    switch (field.GetType()) {
    case FT_MONEY:
        // Only the whole-dollar and zero-cents bits of the layout flags reach FormatMoney; the
        // other bits are masked off.
        return FormatMoney(layoutFlags & (MF_WHOLE_DOLLARS | MF_APPEND_ZERO_CENTS),
                           field.GetMoney());
    case FT_INTEGER:
        return std::to_string(field.GetLong());
    case FT_DATE: {
        const std::int32_t day = field.GetDate();
        // A zero day shows blank only while FF_HASVALUE is unset; with the flag set, zero is
        // formatted like any other day.
        if (day == 0 && !field.TestFlag(FF_HASVALUE))
            return {};
        return FormatDate(day);
    }
    case FT_DECIMAL:
        return FormatDecimal(field.GetDouble(), decimals);
    case FT_CHECK:
    case FT_OPTION:
        return {};
    case FT_CHOICE: {
        const int index = field.GetChoice();
        // A negative index means no choice is made and shows blank.
        if (index < 0)
            return {};
        char buffer[128] = {};
        field.GetChoiceLabel(index, buffer, sizeof buffer);
        buffer[sizeof buffer - 1] = '\0';
        return buffer;
    }
    default:
        return fieldText(field);
    }
}

std::string DateEntryErrorText(int kind) {
    switch (kind) {
    case EE_BAD_MONTH:
        return "A month must be between 1 and 12.";
    case EE_BAD_DAY:
        return "A day must be between 1 and 31.";
    case EE_BAD_DATE:
        return "Enter a date as mm/dd/yy";
    default:
        // EE_GENERAL and any unlisted kind get the general four-digit-year message.
        return "Please enter a Date as mm/dd/yyyy";
    }
}

std::string EntryErrorText(CField& field, int kind) {
    char out[256];
    switch (field.GetType()) {
    case FT_MONEY:
        // The bounds go through the money text so that a negative bound keeps its sign on
        // the whole dollars and its cents stay two plain digits.
        return "Please enter a dollar amount between $" + FormatMoney(0, field.GetMoneyMin()) +
               " and $" + FormatMoney(0, field.GetMoneyMax());
    case FT_INTEGER:
        // The bounds are cast to long to match %ld, and snprintf cuts the message to the 256-byte
        // buffer.
        std::snprintf(out, sizeof out, "Please enter a number between %ld and %ld",
                      long(field.GetLongMin()), long(field.GetLongMax()));
        return out;
    case FT_DATE:
        return DateEntryErrorText(kind);
    case FT_DECIMAL:
        // %f prints six decimal places, so bounds 0 and 100 show as 0.000000 and 100.000000.
        std::snprintf(out, sizeof out, "Please enter a number between %f and %f",
                      field.GetDoubleMin(), field.GetDoubleMax());
        return out;
    case FT_SSN:
        return "Please enter a SSN as ###-##-####";
    case FT_EIN:
        return "Please enter an EIN as ##-#######";
    case FT_PHONE:
        return "Please enter a Phone as (###)###-####";
    default:
        // Check, option, choice and text fields get the empty string.
        return {};
    }
}

} // namespace qv
