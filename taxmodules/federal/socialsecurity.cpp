#include "socialsecurity.h"

#include "moduleformmanager.h"

#include <algorithm>
#include <initializer_list>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

constexpr std::int64_t kMaxSocialSecurityTax = 526380; // 6.2 % of $84,900
constexpr std::int64_t kMaxTier2Tax = 308700;          // 4.9 % of $63,000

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

namespace {

// What two or more employers of one person withheld above `maximum` in all, each employer's
// part counted up to the maximum (an employer that withheld more must refund it itself).
ExcessWithheld excessOver(ModuleFormManager& fm, bool joint, std::int64_t maximum,
                          std::initializer_list<const char*> boxes) {
    std::int64_t withheld[2] = {0, 0};
    int employers[2] = {0, 0};
    for (ModuleCopy* w2 : fm.copiesOf("USDW2")) {
        const int who = joint && w2->isSet("SPOUSE") ? 1 : 0;
        std::int64_t tax = 0;
        for (const char* box : boxes)
            tax += w2->value(box);
        if (tax <= 0)
            continue;
        withheld[who] += std::min(tax, maximum);
        ++employers[who];
    }
    ExcessWithheld excess;
    for (int who = 0; who < 2; ++who) {
        if (employers[who] >= 2)
            excess.of[who] = std::max<std::int64_t>(0, withheld[who] - maximum);
    }
    return excess;
}

} // namespace

std::int64_t excessSocialSecurity(ModuleFormManager& fm, bool joint) {
    const ExcessWithheld excess = excessOver(fm, joint, kMaxSocialSecurityTax, {"SSWH", "TIER1WH"});
    return excess.of[0] + excess.of[1];
}

ExcessWithheld excessTier2(ModuleFormManager& fm, bool joint) {
    return excessOver(fm, joint, kMaxTier2Tax, {"TIER2WH"});
}

} // namespace qv
