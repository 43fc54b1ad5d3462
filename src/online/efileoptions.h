#pragma once

#include <string>
#include <vector>

class CModuleList;
struct CFormManager;

namespace qv::efile {

// Sets the check or option field `name` on copy 1 of the federal USWEFWksht as the user would
// (an option field selects itself in its group), marks it entered and lets the module
// recalculate. False when the copy or field is missing.
bool SetWorksheetOption(CFormManager& federal, const std::string& name);

// The worksheet field the options page sets for the active state modules (codes in list
// order) and the federal flags FedStateEF and StateEFOnly; "" for none.
std::string PiggyBackField(const std::vector<std::string>& activeStates, bool fedStateEF,
                           bool stateEFOnly);

// The e-file options page: with at most one active e-file state and FedStateEF set (and
// StateEFOnly clear), the first active piggy-back state rides with the federal return.
void SetEfileOptions(CModuleList& modules);

} // namespace qv::efile
