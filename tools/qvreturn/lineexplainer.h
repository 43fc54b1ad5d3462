#pragma once

#include <set>
#include <string>
#include <utility>

class CModuleList;
class CTaxModule;
struct CField;
struct CFormCopy;

namespace qvreturn {

// "Why this amount?" as text: a calculated line with its value, the rule it follows and its
// formula with the values of its inputs, then each input that is itself calculated, indented
// below it, back to what was typed. A line that appears twice is explained once.
class LineExplainer final {
public:
    explicit LineExplainer(CModuleList& modules) : m_modules(modules) {}

    // The explanation of `field`; false with the reason in `error` when its module has no
    // explanations or recorded none for it.
    bool explain(CField* field, std::string& out, std::string& error);

private:
    void explainLine(CTaxModule& module, CFormCopy* copy, int field, int depth, std::string& out);
    std::string name(CTaxModule& module, CFormCopy* copy, int field) const;

    CModuleList& m_modules;
    std::set<std::pair<CFormCopy*, int>> m_explained;
};

} // namespace qvreturn
