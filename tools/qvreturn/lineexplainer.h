#pragma once

#include <string>

class CModuleList;
struct CField;

namespace qvreturn {

// "Why this amount?" as text: a calculated line with its value, the rule it follows and its
// formula with the values of its inputs, then each input that is itself calculated, indented
// below it, back to what was typed. A line that appears twice is explained once. The program's
// dialog shows the same trace (qv::CLineTrace).
class LineExplainer final {
public:
    explicit LineExplainer(CModuleList& modules) : m_modules(modules) {}

    // The explanation of `field`; false with the reason in `error` when its module has no
    // explanations or recorded none for it.
    bool explain(CField* field, std::string& out, std::string& error);

private:
    CModuleList& m_modules;
};

} // namespace qvreturn
