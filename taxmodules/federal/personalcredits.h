#pragma once

#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

// Each spouse's earned income for the credits: wages of his or her own W-2s and net
// self-employment earnings less the deduction for half the self-employment tax.
struct EarnedIncomes {
    std::int64_t taxpayer = 0;
    std::int64_t spouse = 0;
};

// Form 2441 (child and dependent care expenses, Form 1040 line 46) for the return's copy:
// qualified expenses up to $2,400 for one qualifying person, $4,800 for two or more, no more
// than either spouse's earned income (a spouse who was a full-time student or disabled counts
// $200 a month, $400 with two or more persons), times 30 % less one point for each $2,000 or
// part of it by which line 36 is over $10,000, never below 20 %; no more than `taxLimit`
// (Form 1040, line 44 less line 45). None married filing separately.
// The excluded dependent care benefits of Part III (line 25) come off both the expenses and
// the dollar limit of line 3.
std::int64_t childCareCredit(ModuleCopy& form, tax2002::FilingStatus status,
                             const EarnedIncomes& earned, int qualifyingChildren,
                             std::int64_t line36, std::int64_t taxLimit);

// Form 2441, Part III (lines 12-26): the dependent care benefits of the W-2s (box 10) less
// what was forfeited (line 14) are excluded up to the qualified expenses, either spouse's
// earned income and $5,000 ($2,500 married filing separately). Answers the taxable benefits
// (line 23), which Form 1040, line 7 includes.
std::int64_t dependentCareBenefits(ModuleCopy& form, tax2002::FilingStatus status,
                                   const EarnedIncomes& earned, int qualifyingChildren,
                                   std::int64_t benefits);

// Form 8880 (credit for qualified retirement savings contributions, line 49): each eligible
// spouse's contributions (line 1 IRA, line 2 elective deferrals) less distributions, up to
// $2,000 each, times 50 %, 20 % or 10 % by line 36 and filing status; no more than
// `taxLimit` (line 44 less lines 45-48). `iraTaxpayer` and `iraSpouse` are the IRA
// contributions of the 1040; eligible means born before 1985 and no full-time student.
std::int64_t retirementSavingsCredit(ModuleCopy& form, tax2002::FilingStatus status, bool dependent,
                                     int tpBorn, int spBorn, std::int64_t iraTaxpayer,
                                     std::int64_t iraSpouse, std::int64_t line36,
                                     std::int64_t taxLimit);

} // namespace qv
