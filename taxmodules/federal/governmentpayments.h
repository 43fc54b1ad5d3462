#pragma once

#include <cstdint>

namespace qv {

class ModuleFormManager;

// The Forms 1099-G: unemployment compensation (box 1, Form 1040 line 19), the taxable part
// of state and local income tax refunds (box 2, line 10, through the State and Local Income
// Tax Refund Worksheet) and the federal tax withheld (box 4, part of line 62).
struct GovernmentPayments {
    std::int64_t unemployment = 0;
    std::int64_t refunds = 0;
    std::int64_t taxableRefunds = 0;
    std::int64_t withheld = 0;
    bool any = false;
};

GovernmentPayments governmentPayments(ModuleFormManager& fm);

// The 2001 standard deduction for the 2001 filing status (FS numbering) and the number of
// boxes for 65 or older and blind checked on the 2001 return.
std::int64_t standardDeduction2001(int status, int boxes);

} // namespace qv
