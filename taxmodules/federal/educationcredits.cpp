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

} // namespace qv
