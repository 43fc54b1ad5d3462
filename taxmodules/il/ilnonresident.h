#pragma once

#include <cstdint>
#include <vector>

namespace qv {

class ModuleCopy;
class ModuleFormManager;

// One two-column line of Schedule NR: column A holds the total, column B the Illinois
// portion. `federalLine` names the Form 1040 line column A copies, when it copies one.
struct NonresidentLine {
    enum Column { IncomeB, EnteredB, WorkedOutB };
    const char* key;
    const char* federalLine;
    Column columnB; // IncomeB: entered, and part of the total income
};
const std::vector<NonresidentLine>& nonresidentLines();

// What Schedule NR hands to Form IL-1040.
struct NonresidentResult {
    bool filed = false;          // the return has a Schedule NR
    bool nonresident = false;    // a nonresident all year, not a part-year resident
    std::int64_t baseIncome = 0; // Illinois base income, column B (may be negative)
    std::int64_t netIncome = 0;
    std::int64_t tax = 0;
};

// Fills Schedule NR from the federal return and IL-1040 lines 1 to 5c (which must be
// calculated already) and works out the Illinois share, the prorated exemption allowance,
// the Illinois net income and the tax.
NonresidentResult calculateScheduleNR(ModuleFormManager& fm, ModuleCopy& il);

} // namespace qv
