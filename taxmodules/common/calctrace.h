#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct QvTraceInput;

namespace qv {

class ModuleCopy;
class ModuleField;

// What one calculation pass recorded about the lines it set: for each line, the lines and
// entries it was made from (with their values at that moment), its formula and the
// instruction sentence it follows. Cleared at the start of each pass; the storage is kept, so
// a steady recalculation records without allocating. A line set twice in one pass is
// explained by its last record.
class CalcTrace final {
public:
    void clear();
    // Starts the record of `field`; the inputs that follow belong to it. `formula` writes the
    // inputs as {0}, {1}, ...; null means their sum. Both texts are static.
    void record(ModuleField* field, const char* formula, const char* rule);
    // An input of the last record; an unknown field (null) is skipped.
    void input(ModuleField* field);
    // Text appended to the last record's rule, such as the tax table row it used.
    void detail(std::string text);

    std::size_t lineCount() const { return m_steps.size(); }
    std::size_t inputCount() const { return m_inputs.size(); }

    // Fills the buffers as ExplainFieldCalculation describes; -1 without a record.
    int explain(const ModuleField* field, char* formula, int formulaSize, char* rule, int ruleSize,
                QvTraceInput* inputs, int maxInputs) const;

private:
    struct Step {
        ModuleField* field;
        const char* formula;
        const char* rule;
        std::uint32_t first;
        std::uint32_t count;
        std::int32_t detail; // index into m_details, -1 none
    };
    struct Input {
        ModuleField* field;
        std::int64_t value;
    };
    const Step* find(const ModuleField* field) const;

    std::vector<Step> m_steps;
    std::vector<Input> m_inputs;
    std::vector<std::string> m_details;
    std::size_t m_detailsUsed = 0;
};

} // namespace qv
