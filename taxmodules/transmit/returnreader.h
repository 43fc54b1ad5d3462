#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qv::transmit {

// One saved value of a form copy, by its field name in upper case ("L7"; "PAID(2)" for an
// element past the first).
struct Value {
    int type = 0;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

struct FormCopy {
    std::string form; // upper case, as in the entry name
    int copyNumber = 0;
    std::map<std::string, Value> values;

    const Value* find(const std::string& upperName) const;
};

struct ModuleReturn {
    std::string name; // "FEDERAL", "IL"
    bool active = false;
    std::vector<FormCopy> copies; // in file order

    std::vector<const FormCopy*> copiesOf(const std::string& upperForm) const;
};

// What a return file holds for the e-file: every module's saved copies with their values
// named through the saved form maps, and the computer's address.
struct ReturnData {
    std::vector<ModuleReturn> modules; // in file order of their MODDATA entries
    std::string ipAddress;

    const ModuleReturn* module(const std::string& name) const;
};

// Reads a return file (the program's named-entry container). False when the file cannot be
// read, is no container, or a saved copy does not decode against its form map.
bool ReadReturn(const std::string& path, ReturnData& out);

} // namespace qv::transmit
