#pragma once

#include <array>
#include <string>

// Whether a module's return can be filed electronically: "FEDERAL", or one of the 42 states
// of the e-file program by code or full name, compared ignoring case.
bool IsEfileModule(const std::string& moduleName);

// The 43 state codes tried, in this order, for the suffix of a state-only e-file file (the
// e-file states and NH).
extern const std::array<const char*, 43> kEfileSuffixStates;
// The 36 states whose return can ride with the federal e-file, in the order they are looked
// for among the active modules.
extern const std::array<const char*, 36> kPiggyBackStates;

bool IsPiggyBackState(const std::string& code);
