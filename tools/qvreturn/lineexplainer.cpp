#include "lineexplainer.h"

#include "valuetext.h"

#include "modules/modulelist.h"
#include "modules/taxmodule.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qvreturn {
namespace {

constexpr int kMaxDepth = 24;

// The formula with each {n} replaced by what `input(n)` gives.
template <class Input>
std::string expand(const std::string& formula, Input input) {
    std::string out;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const std::size_t close = formula[i] == '{' ? formula.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += formula[i];
            continue;
        }
        const std::string digits = formula.substr(i + 1, close - i - 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
            out += formula[i];
            continue;
        }
        out += input(std::stoi(digits));
        i = close;
    }
    return out;
}

} // namespace

std::string LineExplainer::name(CTaxModule& module, CFormCopy* copy, int field) const {
    const int form = copy->GetFormIndex();
    std::string text = module.GetFormTitle(form);
    if (module.formManager()->GetCopyCount(form) > 1)
        text += " (" + std::to_string(copy->GetOrdinal()) + ")";
    text += " " + module.GetFieldName(form, field);
    CField* f = copy->GetField(field);
    if (f && f->GetElementIndex() > 0)
        text += "(" + std::to_string(f->GetElementIndex()) + ")";
    return text;
}

void LineExplainer::explainLine(CTaxModule& module, CFormCopy* copy, int field, int depth,
                                std::string& out) {
    const std::string indent(std::size_t(depth) * 2, ' ');
    CField* f = copy->GetField(field);
    out += indent + name(module, copy, field) + " = " + (f ? FieldDisplayText(f) : "?");
    CTaxModule::Explanation why;
    if (!module.ExplainField(copy, field, why)) {
        out += " (typed)\n";
        return;
    }
    if (!m_explained.insert({copy, field}).second) {
        out += " (explained above)\n";
        return;
    }
    if (f && f->TestFlag(FF_OVERRIDDEN))
        out += " (overridden: the amount typed over the calculation stands)";
    out += "\n" + indent + "  rule: " + why.rule + "\n";
    CFormManager* fm = module.formManager();
    const auto inputCopy = [&](const QvTraceInput& in) {
        return fm->FindFormCopy(in.form, in.copyNumber);
    };
    out += indent + "  formula: " +
           expand(why.formula,
                  [&](int n) -> std::string {
                      if (n < 0 || n >= int(why.inputs.size()))
                          return "?";
                      const QvTraceInput& in = why.inputs[std::size_t(n)];
                      CFormCopy* c = inputCopy(in);
                      CField* value = c ? c->GetField(in.field) : nullptr;
                      if (!value)
                          return "[?]";
                      return "[" + name(module, c, in.field) + ": " + FieldDisplayText(value) + "]";
                  }) +
           "\n";
    if (depth >= kMaxDepth)
        return;
    // An empty entry says nothing beyond its place in the formula.
    for (const QvTraceInput& in : why.inputs) {
        CFormCopy* c = inputCopy(in);
        if (c && !(in.entered && in.value == 0))
            explainLine(module, c, in.field, depth + 1, out);
    }
}

bool LineExplainer::explain(CField* field, std::string& out, std::string& error) {
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    CTaxModule* module = copy ? m_modules.FindByFormManager(copy->GetFormManager()) : nullptr;
    if (!module) {
        error = "the field belongs to no loaded module";
        return false;
    }
    if (!module->CanExplain()) {
        error = "the " + module->GetModuleName() + " module does not explain its calculations";
        return false;
    }
    CTaxModule::Explanation why;
    if (!module->ExplainField(copy, field->GetFieldNumber(), why)) {
        error = "the module calculated nothing for this field (it is typed, or not calculated "
                "on this return)";
        return false;
    }
    m_explained.clear();
    explainLine(*module, copy, field->GetFieldNumber(), 0, out);
    return true;
}

} // namespace qvreturn
