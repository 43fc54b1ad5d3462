#pragma once

struct Question;

namespace qv {
class ModuleSet;
}

// Whether an alert question whose condition fired is shown, by the kinds its left-hand images
// name and the review flags of the federal return. Showing an e-file kind of alert marks the
// return as e-file alerted (EFAlerted) unless the user bypassed that (EFByPass).
bool PassesAlertFilter(const qv::ModuleSet& modules, const Question& q);
