#include "socialsecurity.h"

#include "moduleformmanager.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

constexpr std::int64_t kMaxSocialSecurityTax = 526380;

std::int64_t percent(std::int64_t amount, int rate) {
    return (amount * rate + 50) / 100;
}

} // namespace

SocialSecurityBenefits socialSecurityBenefits(ModuleFormManager& fm) {
    SocialSecurityBenefits b;
    for (ModuleCopy* c : fm.copiesOf("USDSSA1099")) {
        b.any = true;
        b.benefits += c->value("BENEFITS");
        b.withheld += c->value("FEDWH");
    }
    return b;
}

std::int64_t taxableSocialSecurity(FilingStatus status, bool apart, std::int64_t benefits,
                                   std::int64_t otherIncome, std::int64_t taxExempt,
                                   std::int64_t adjustments) {
    if (benefits <= 0)
        return 0;
    // Lines 2-5: half the benefits, the other income and the tax-exempt interest.
    const std::int64_t half = percent(benefits, 50);
    const std::int64_t l5 = half + otherIncome + taxExempt;
    // Line 7: less the adjustments; nothing is taxable when they are as large.
    const std::int64_t l7 = l5 - adjustments;
    if (l7 <= 0)
        return 0;
    // Lines 8 and 10: the base amounts, $32,000 and $12,000 joint, none for a married filer
    // filing separately who lived with the spouse, $25,000 and $9,000 for everyone else.
    const bool together = status == Separate && !apart;
    const std::int64_t base = status == Joint ? dollars(32000) : together ? 0 : dollars(25000);
    const std::int64_t second = status == Joint ? dollars(12000) : together ? 0 : dollars(9000);
    const std::int64_t l9 = l7 - base;
    if (l9 <= 0)
        return 0;
    // Lines 11-18: half of what lies in the first band (no more than half the benefits),
    // 85 % of what lies above it, never more than 85 % of the benefits.
    const std::int64_t l11 = std::max<std::int64_t>(0, l9 - second);
    const std::int64_t l13 = percent(std::min(l9, second), 50);
    const std::int64_t l16 = std::min(half, l13) + percent(l11, 85);
    return std::min(l16, percent(benefits, 85));
}

std::int64_t excessSocialSecurity(ModuleFormManager& fm, bool joint) {
    std::int64_t withheld[2] = {0, 0};
    int employers[2] = {0, 0};
    for (ModuleCopy* w2 : fm.copiesOf("USDW2")) {
        const int who = joint && w2->isSet("SPOUSE") ? 1 : 0;
        withheld[who] += std::min(w2->value("SSWH"), kMaxSocialSecurityTax);
        ++employers[who];
    }
    std::int64_t excess = 0;
    for (int who = 0; who < 2; ++who) {
        if (employers[who] >= 2)
            excess += std::max<std::int64_t>(0, withheld[who] - kMaxSocialSecurityTax);
    }
    return excess;
}

} // namespace qv
