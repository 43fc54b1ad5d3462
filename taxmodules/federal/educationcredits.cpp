#include "educationcredits.h"

#include "modulecopy.h"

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

// Form 8863, lines 1-2: the Hope credit of each student (HOPEEXP, element per student).
std::int64_t hopeCredits(ModuleCopy& form) {
    std::int64_t total = 0;
    for (int student = 0; student < 3; ++student) {
        const std::int64_t expenses =
            std::clamp<std::int64_t>(form.value("HOPEEXP", student), 0, dollars(2000));
        const std::int64_t credit =
            std::min(expenses, dollars(1000)) + nonNegative(expenses - dollars(1000)) / 2;
        form.setCalculated("HOPE", credit, student);
        total += form.value("HOPE", student);
    }
    form.setCalculated("L2", total);
    return form.value("L2");
}

} // namespace

std::int64_t educationCredits(ModuleCopy& form, FilingStatus status, bool dependent,
                              std::int64_t line36, std::int64_t taxLimit) {
    const std::int64_t hope = hopeCredits(form);
    // Lines 3-5: lifetime learning, 20 % of up to $5,000.
    const std::int64_t l4 = std::clamp<std::int64_t>(form.value("LIFEEXP"), 0, dollars(5000));
    form.setCalculated("L4", l4);
    form.setCalculated("L5", (l4 * 20 + 50) / 100);
    const std::int64_t l6 = hope + form.value("L5");
    form.setCalculated("L6", l6);
    // Lines 7-11: the share kept, in thousandths.
    const bool joint = status == Joint;
    const std::int64_t l9 = nonNegative((joint ? dollars(102000) : dollars(51000)) - line36);
    const std::int64_t range = joint ? dollars(20000) : dollars(10000);
    form.setCalculated("L7", line36);
    form.setCalculated("L9", l9);
    const std::int64_t share = l9 >= range ? 1000 : (l9 * 2000 / range + 1) / 2;
    form.setCalculated("L11", share);
    const bool allowed = status != Separate && !dependent;
    form.setCalculated("L12", allowed ? (l6 * share + 500) / 1000 : 0);
    form.setCalculated("L13", nonNegative(taxLimit));
    form.setCalculated("L14", std::min(form.value("L12"), form.value("L13")));
    return form.value("L14");
}

std::int64_t elderlyCredit(ModuleCopy& form, FilingStatus status, int aged,
                           std::int64_t nontaxableBenefits, std::int64_t line36,
                           std::int64_t taxLimit) {
    // Line 10: the initial amount for the filing status and the number 65 or older.
    std::int64_t initial = 0;
    if (aged > 0)
        initial = status == Joint      ? (aged >= 2 ? dollars(7500) : dollars(5000))
                  : status == Separate ? dollars(3750)
                                       : dollars(5000);
    form.setCalculated("L10", initial);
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
    // Lines 18-20: what is left of the initial amount, 15 % of it.
    const std::int64_t l19 = nonNegative(initial - l13c - form.value("L17"));
    form.setCalculated("L19", l19);
    form.setCalculated("L20", (l19 * 15 + 50) / 100);
    form.setCalculated("L21", nonNegative(taxLimit));
    form.setCalculated("L22", std::min(form.value("L20"), form.value("L21")));
    return form.value("L22");
}

} // namespace qv
