#pragma once

#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

// Who Schedule R counts: each spouse 65 or older at the end of 2002, or under 65 and retired
// on permanent and total disability (element 0 the taxpayer, 1 the spouse; the spouse only on
// a joint return). A married filer filing separately qualifies only after living apart from
// the spouse all year.
struct ElderlyOrDisabled {
    bool aged[2] = {false, false};
    bool disabled[2] = {false, false}; // only read for a spouse under 65
    bool livedApart = false;
};

// Born before January 2, 1938: 65 or older at the end of 2002 (a birthday on 1 January counts
// as reached the day before). `birth` is a day number, 0 when not entered.
bool sixtyFiveBy2002(std::int32_t birth);

// Schedule R (credit for the elderly or the disabled, Form 1040 line 47). Part I: the box
// for the filing status and the ages (1 to 9, 0 when none applies). Part III: the initial
// amount ($5,000 for boxes 1, 2, 4 and 7; $7,500 for 3, 5 and 6; $3,750 for 8 and 9), for a
// filer under 65 no more than the taxable disability income (box 6: $5,000 plus the income
// of the spouse under 65), less the nontaxable social security and pensions and half of line
// 36 over $7,500 ($10,000 joint, $5,000 separate), 15 % of what is left; no more than
// `taxLimit` (line 44 less lines 45 and 46). The form's DISINCOME entries are each spouse's
// taxable disability income.
std::int64_t elderlyOrDisabledCredit(ModuleCopy& form, tax2002::FilingStatus status,
                                     const ElderlyOrDisabled& filers,
                                     std::int64_t nontaxableBenefits, std::int64_t line36,
                                     std::int64_t taxLimit);

} // namespace qv
