#include "elderlydisabledcredit.h"

#include "modulecopy.h"
#include "moduletext.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

std::int64_t nonNegative(std::int64_t amount) {
    return std::max<std::int64_t>(0, amount);
}

// Part I: the box that fits the filing status and who is 65 or older or disabled.
int partIBox(FilingStatus status, const ElderlyOrDisabled& p) {
    const bool aged = p.aged[0];
    const bool disabled = !aged && p.disabled[0];
    if (status == Separate) {
        if (!p.livedApart)
            return 0;
        return aged ? 8 : disabled ? 9 : 0;
    }
    if (status != Joint)
        return aged ? 1 : disabled ? 2 : 0;
    const bool spouseAged = p.aged[1];
    const bool spouseDisabled = !spouseAged && p.disabled[1];
    if (aged && spouseAged)
        return 3;
    if (aged || spouseAged)
        return (aged ? spouseDisabled : disabled) ? 6 : 7;
    if (disabled && spouseDisabled)
        return 5;
    return disabled || spouseDisabled ? 4 : 0;
}

// Line 10: the initial amount for the box.
std::int64_t initialAmount(int box) {
    switch (box) {
    case 1:
    case 2:
    case 4:
    case 7:
        return dollars(5000);
    case 3:
    case 5:
    case 6:
        return dollars(7500);
    case 8:
    case 9:
        return dollars(3750);
    default:
        return 0;
    }
}

// Line 11 for boxes 2, 4, 5, 6 and 9: the taxable disability income of whoever is under 65
// and disabled (box 6 adds $5,000 for the spouse 65 or older); -1 for the other boxes.
std::int64_t disabilityLimit(ModuleCopy& form, int box, const ElderlyOrDisabled& p) {
    const std::int64_t income[2] = {nonNegative(form.value("DISINCOME", 0)),
                                    nonNegative(form.value("DISINCOME", 1))};
    const bool tpDisabled = !p.aged[0] && p.disabled[0];
    switch (box) {
    case 2:
    case 9:
        return income[0];
    case 4:
        return tpDisabled ? income[0] : income[1];
    case 5:
        return income[0] + income[1];
    case 6:
        return dollars(5000) + (p.aged[0] ? income[1] : income[0]);
    default:
        return -1;
    }
}

} // namespace

bool sixtyFiveBy2002(std::int32_t birth) {
    return birth > 0 && birth < dayNumber(1938, 1, 2);
}

std::int64_t elderlyOrDisabledCredit(ModuleCopy& form, FilingStatus status,
                                     const ElderlyOrDisabled& filers,
                                     std::int64_t nontaxableBenefits, std::int64_t line36,
                                     std::int64_t taxLimit) {
    const int box = partIBox(status, filers);
    form.setCalculated("BOX", box);
    // Lines 10-12: the initial amount, for a filer under 65 no more than line 11.
    form.setCalculated("L10", initialAmount(box));
    const std::int64_t l10 = form.value("L10");
    const std::int64_t limit = disabilityLimit(form, box, filers);
    form.setCalculated("L11", nonNegative(limit));
    form.setCalculated("L12", limit >= 0 ? std::min(l10, form.value("L11")) : l10);
    const std::int64_t l12 = form.value("L12");
    // Lines 13a-13c: nontaxable social security benefits and other nontaxable pensions.
    form.setCalculated("L13a", nontaxableBenefits);
    const std::int64_t l13c = nontaxableBenefits + form.value("L13b");
    form.setCalculated("L13c", l13c);
    // Lines 14-17: half of line 36 over $7,500 ($10,000 joint, $5,000 separate).
    const std::int64_t base = status == Joint      ? dollars(10000)
                              : status == Separate ? dollars(5000)
                                                   : dollars(7500);
    const std::int64_t l16 = nonNegative(line36 - base);
    form.setCalculated("L16", l16);
    form.setCalculated("L17", (l16 + 1) / 2);
    // Lines 18-20: what is left of line 12, 15 % of it.
    const std::int64_t l19 = nonNegative(l12 - l13c - form.value("L17"));
    form.setCalculated("L19", l19);
    form.setCalculated("L20", (l19 * 15 + 50) / 100);
    form.setCalculated("L21", nonNegative(taxLimit));
    form.setCalculated("L22", std::min(form.value("L20"), form.value("L21")));
    return form.value("L22");
}

} // namespace qv
