#pragma once

#include "moduledef.h"

#include <vector>

namespace qv {

class ModuleFormManager;

// The payer lines of Schedule B (lines 1 and 5) and the sale lines of Schedule D (lines 1 and
// 8): as many rows as the paper form gives, filled from the 1099-INT, 1099-DIV and Capital
// Gain or Loss Worksheet copies in their order. A longer list continues on a statement that
// the print manager attaches; the rows show its first entries.
inline constexpr int kPayerRows = 8;
inline constexpr int kSaleRows = 4;

std::vector<FieldDef> scheduleBListFields();
std::vector<FieldDef> scheduleDListFields();

// Fills the rows; each worksheet copy's TERM ("S" or "L") says which part its sale is in.
void fillScheduleLists(ModuleFormManager& fm);

} // namespace qv
