#pragma once

#include <cstdint>

namespace qv {

class ModuleFormManager;

// Schedule CR, every copy one other state: the credit for income tax paid to that state on
// income Illinois taxes too, each state's credit limited to the Illinois tax times the share
// of Illinois base income that state taxed. Full-year nonresidents get none. Returns the
// total credit, never more than the tax.
std::int64_t calculateScheduleCR(ModuleFormManager& fm, std::int64_t tax, std::int64_t baseIncome,
                                 bool nonresident);

// Schedule ICR: 5 % of the Illinois property tax on the principal residence, then 25 % of
// the K-12 education expenses over $250 (at most $500 a family), both together never more
// than the tax left after Schedule CR. Full-year nonresidents get neither. Returns the total.
std::int64_t calculateScheduleICR(ModuleFormManager& fm, std::int64_t tax, std::int64_t crCredit,
                                  bool nonresident);

} // namespace qv
