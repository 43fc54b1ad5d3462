#pragma once

#include "moduledef.h"
#include "tax2002.h"

#include <cstdint>

namespace qv {

class ModuleCopy;

// What Form 2210 takes from the return.
struct PenaltyInputs {
    tax2002::FilingStatus status = tax2002::Single;
    std::int64_t taxAfterCredits = 0;       // Form 1040, line 55
    std::int64_t otherTaxes = 0;            // Form 1040, lines 56-59
    std::int64_t earnedIncomeCredit = 0;    // line 64
    std::int64_t additionalChildCredit = 0; // line 66
    std::int64_t withheld = 0;              // lines 62 and 65
    std::int64_t estimated = 0;             // line 63
    std::int64_t installments[4] = {}; // each installment paid, the 2001 overpayment in the first
    std::int32_t paidOn[4] = {};       // when each was paid, 0 when not entered
};

FormDef form2210Definition();

// Form 2210 (2002), Parts II and III (the short method). No penalty when the tax less the
// withholding is under $1,000 or when withholding and estimated payments reach the required
// annual payment: the smaller of 90 % of the 2002 tax and the 2001 tax (112 % of it when the
// 2001 adjusted gross income was over $150,000, $75,000 married filing separately). The
// short method is for returns without estimated payments or with four equal ones paid by the
// due dates; other returns take the regular method (Part IV), installment by installment.
struct Penalty {
    bool computed = false;
    std::int64_t amount = 0;
};
Penalty estimatedTaxPenalty(ModuleCopy& form, const PenaltyInputs& in);

} // namespace qv
