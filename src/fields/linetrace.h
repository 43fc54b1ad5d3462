#pragma once

#include "core/historylist.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CModuleList;
class CTaxModule;
struct CField;
struct CFormCopy;

namespace qv {

// One value a traced line was made from, placed by its module, form, copy and field number.
struct TraceInput {
    FieldRef ref;
    std::string name;  // "Form W-2 (2) WAGES"
    std::string value; // as the form shows it
    bool entered = false;
    bool found = false; // false: the copy or field is no longer in the return
};

// "Why this amount?" of one line: its value, the rule it follows, its formula ({0}, {1}, ...
// for the inputs) and, below it, the lines of its inputs that are calculated or hold a typed
// amount, in formula order, back to what was typed.
struct TraceLine {
    enum class Kind { Typed, Explained, ExplainedAbove };
    FieldRef ref;
    std::string name;
    std::string value;
    Kind kind = Kind::Typed;
    bool overridden = false;
    std::string rule;
    std::string formula;
    std::vector<TraceInput> inputs;
    std::vector<TraceLine> lines;
};

// Builds the trace of a line from what its module recorded in the last calculation. A line
// reached twice is traced once (later it is ExplainedAbove); the depth is bounded, so a module
// that records a cycle cannot run the trace away. The trace holds places and texts only, no
// pointers into the return, so it stays safe to show after the return changes.
class CLineTrace final {
public:
    explicit CLineTrace(CModuleList& modules) : m_modules(modules) {}

    // Whether `field`'s module explains and recorded a calculation for it.
    static bool CanExplain(CModuleList& modules, CField* field);
    // The trace of `field`; false with the reason in `error` when its module has no
    // explanations or recorded none for it.
    bool Build(CField* field, TraceLine& out, std::string& error);

    // A value as the form shows it ("5,060.00", "X" for a set check box); a whole-dollar
    // line reads in whole dollars wherever it is shown.
    static std::string ValueText(CField* field);
    // The trace as indented text: the line, its rule and formula, its inputs' lines below.
    static std::string Text(const TraceLine& line);
    // The formula with each {n} replaced by `input(n)`; a brace that is no placeholder stays.
    static std::string ExpandFormula(const std::string& formula,
                                     const std::function<std::string(int)>& input);

private:
    static constexpr int kMaxDepth = 24;
    void trace(CTaxModule& module, int moduleNumber, CFormCopy* copy, int field, int depth,
               TraceLine& out);
    std::string name(CTaxModule& module, CFormCopy* copy, int field) const;
    static void appendText(const TraceLine& line, int depth, std::string& out);

    CModuleList& m_modules;
    std::set<std::pair<CFormCopy*, int>> m_traced;
};

} // namespace qv
