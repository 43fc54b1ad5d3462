#pragma once

#include <string>

// Registers a state module found in the program directory as its installer does: a value
// named after the state under Modules in the per-user settings (the program's module scan
// reads it), and the state's version under [VersionInfo] <ST>1040 in Quorva02.ini of the
// Windows directory. Answers the version text ("1.00"), or "" with `error` set when
// <ST>CALC.so there is no state module.
std::string RegisterStateModule(const std::string& progDir, const std::string& state,
                                std::string& error);
