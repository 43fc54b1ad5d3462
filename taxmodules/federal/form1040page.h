#pragma once

#include "moduledef.h"

#include <vector>

namespace qv {

class ModuleCopy;
class ModuleFormManager;

// The entries of Form 1040 that the return's figures do not need but the paper form shows:
// the home address, occupations and daytime phone (mirrored from the Form 1040 Supplement,
// where the interview enters them), the presidential election campaign boxes, the boxes of
// lines 6a and 6b, the counts of line 6c and the dependents' table (the first four
// dependents; further ones go on a statement).
std::vector<FieldDef> form1040PageFields();

// Fills the mirrored and counted entries of `f1040` from the return.
void fillForm1040Page(ModuleFormManager& fm, ModuleCopy& f1040);

} // namespace qv
