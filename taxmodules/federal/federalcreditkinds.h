#pragma once

#include "moduledef.h"

#include <vector>

namespace qv {

// The tax and credit forms the module figures: Form 6251 (alternative minimum tax), Form 2441
// (child and dependent care), Schedule R (the elderly), Form 8863 (education) and Form 8880
// (retirement savings contributions). One copy each, made with the return.
std::vector<FormDef> federalCreditForms();

} // namespace qv
