#pragma once

#include <string>

struct CField;

namespace qv {

// The status-bar text of a field by its flags: overridden wins over everything, then
// protected, then calculated (unless the user may type over it), then estimated.
std::string FieldStatusText(unsigned flags);
std::string FieldStatusText(CField& field);

} // namespace qv
