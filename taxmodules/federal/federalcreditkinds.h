#pragma once

#include "moduledef.h"

#include <vector>

namespace qv {

// The credit forms the module figures: Form 2441 (child and dependent care), Schedule R (the
// elderly), Form 8863 (education) and Form 8880 (retirement savings contributions). One copy
// each, made with the return.
std::vector<FormDef> federalCreditForms();

} // namespace qv
