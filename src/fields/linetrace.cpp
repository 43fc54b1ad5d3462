/*
 * Builds and prints the "why this amount" tree of a calculated field from what its tax module
 * recorded. Build finds the field's module by matching form managers and checks that the module
 * explains the field. It then clears the visited set and calls trace, which records the line's
 * place, name and value and each of its inputs. trace recurses into the inputs that still have a
 * copy and are not an entered zero. m_traced is shared across one Build, so a line met again
 * becomes ExplainedAbove, and kMaxDepth stops deeper recursion. Text renders a finished tree, with
 * ExpandFormula putting the inputs into the formula.
 */
#include "fields/linetrace.h"

#include "core/money.h"
#include "fields/fieldformat.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qv {
namespace {

// Each part is narrowed to 16 bits. The module number is the 1-based position that moduleOf found.
FieldRef placeOf(int moduleNumber, CFormCopy* copy, int field) {
    return {std::uint16_t(moduleNumber), std::uint16_t(copy->GetFormIndex()),
            std::uint16_t(copy->GetCopyNumber()), std::uint16_t(field)};
}

// A linear search over modules 1..GetCount for the one whose form manager owns the field's copy.
// Returns null for a null field, a field with no copy, or no match. `number` receives the position
// when it is given.
CTaxModule* moduleOf(CModuleList& modules, CField* field, int* number = nullptr) {
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    if (!copy)
        return nullptr;
    for (int n = 1; n <= modules.GetCount(); ++n) {
        CTaxModule* module = modules.GetByNumber(n);
        if (module && module->formManager() == copy->GetFormManager()) {
            if (number)
                *number = n;
            return module;
        }
    }
    return nullptr;
}

} // namespace

// Makes the same three checks as Build, without building. The explanation is fetched only to test
// that one was recorded.
bool CLineTrace::CanExplain(CModuleList& modules, CField* field) {
    CTaxModule* module = moduleOf(modules, field);
    CTaxModule::Explanation why;
    return module && module->CanExplain() &&
           module->ExplainField(field->GetCopy(), field->GetFieldNumber(), why);
}

bool CLineTrace::Build(CField* field, TraceLine& out, std::string& error) {
    int number = 0;
    CTaxModule* module = moduleOf(m_modules, field, &number);
    if (!module) {
        error = "the field belongs to no loaded module";
        return false;
    }
    if (!module->CanExplain()) {
        error = "the " + module->GetModuleName() + " module does not explain its calculations";
        return false;
    }
    CTaxModule::Explanation why;
    if (!module->ExplainField(field->GetCopy(), field->GetFieldNumber(), why)) {
        error = "the module calculated nothing for this field (it is typed, or not calculated "
                "on this return)";
        return false;
    }
    // The visited set belongs to one build. Without this clear, lines from an earlier trace would
    // show as ExplainedAbove.
    m_traced.clear();
    out = {};
    trace(*module, number, field->GetCopy(), field->GetFieldNumber(), 0, out);
    return true;
}

std::string CLineTrace::ValueText(CField* field) {
    switch (field->GetType()) {
    case FT_MONEY:
        return FormatMoney(field->TestFlag(FF_WHOLEDOLLARS) ? unsigned(MF_WHOLE_DOLLARS) : 0u,
                           field->GetMoney());
    case FT_CHECK:
    case FT_OPTION:
        return field->IsSet() ? "X" : "";
    default:
        return FieldValueText(*field);
    }
}

// Built from the form title, then the copy's ordinal only when the form has more than one copy,
// then the field name. The element index is added in parentheses when it is above 0, for example
// "(3)".
std::string CLineTrace::name(CTaxModule& module, CFormCopy* copy, int field) const {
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

void CLineTrace::trace(CTaxModule& module, int moduleNumber, CFormCopy* copy, int field, int depth,
                       TraceLine& out) {
    CField* f = copy->GetField(field);
    out.ref = placeOf(moduleNumber, copy, field);
    out.name = name(module, copy, field);
    // Shows "?" when the copy no longer has that field; the place and name are still filled in.
    out.value = f ? ValueText(f) : "?";
    CTaxModule::Explanation why;
    // A field the module recorded nothing for becomes a leaf marked Typed.
    if (!module.ExplainField(copy, field, why)) {
        out.kind = TraceLine::Kind::Typed;
        return;
    }
    // The line is inserted before recursing, so a cycle back to it ends as ExplainedAbove instead
    // of looping.
    if (!m_traced.insert({copy, field}).second) {
        out.kind = TraceLine::Kind::ExplainedAbove;
        return;
    }
    out.kind = TraceLine::Kind::Explained;
    out.overridden = f && f->TestFlag(FF_OVERRIDDEN);
    out.rule = why.rule;
    out.formula = why.formula;
    CFormManager* fm = module.formManager();
    // Kept parallel to why.inputs, with null for an input whose copy is gone, so index i below
    // finds input i's copy.
    std::vector<CFormCopy*> copies;
    for (const QvTraceInput& in : why.inputs) {
        CFormCopy* c = fm->FindFormCopy(in.form, in.copyNumber);
        CField* value = c ? c->GetField(in.field) : nullptr;
        TraceInput input;
        input.entered = in.entered != 0;
        input.found = value != nullptr;
        if (value) {
            input.ref = placeOf(moduleNumber, c, in.field);
            input.name = name(module, c, in.field);
            input.value = ValueText(value);
        }
        out.inputs.push_back(std::move(input));
        copies.push_back(c);
    }
    // At the depth limit the inputs are still listed on this line; only their own lines are not
    // built.
    if (depth >= kMaxDepth)
        return;
    // An empty entry says nothing beyond its place in the formula.
    for (std::size_t i = 0; i < why.inputs.size(); ++i) {
        const QvTraceInput& in = why.inputs[i];
        if (!copies[i] || (in.entered && in.value == 0))
            continue;
        out.lines.emplace_back();
        trace(module, moduleNumber, copies[i], in.field, depth + 1, out.lines.back());
    }
}

// Scans character by character. A '{' starts a placeholder only when a later '}' closes 1 to 4
// digits, so "{0} + {12}" calls input(0) and input(12). "{x}" and "{12345}" stay as written,
// because only the '{' is copied and the scan goes on from the next character.
std::string CLineTrace::ExpandFormula(const std::string& formula,
                                      const std::function<std::string(int)>& input) {
    std::string out;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const std::size_t close = formula[i] == '{' ? formula.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += formula[i];
            continue;
        }
        const std::string digits = formula.substr(i + 1, close - i - 1);
        if (digits.empty() || digits.size() > 4 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            out += formula[i];
            continue;
        }
        out += input(std::stoi(digits));
        // Skips to the '}', so the whole placeholder is consumed.
        i = close;
    }
    return out;
}

std::string CLineTrace::Text(const TraceLine& line) {
    std::string out;
    appendText(line, 0, out);
    return out;
}

void CLineTrace::appendText(const TraceLine& line, int depth, std::string& out) {
    // Two spaces per level of depth; the rule and formula lines get two more.
    const std::string indent(std::size_t(depth) * 2, ' ');
    out += indent + line.name + " = " + line.value;
    // Typed and ExplainedAbove lines take one line each, with no rule, formula or child lines.
    if (line.kind == TraceLine::Kind::Typed) {
        out += " (typed)\n";
        return;
    }
    if (line.kind == TraceLine::Kind::ExplainedAbove) {
        out += " (explained above)\n";
        return;
    }
    if (line.overridden)
        out += " (overridden: the amount typed over the calculation stands)";
    out += "\n" + indent + "  rule: " + line.rule + "\n";
    out += indent + "  formula: " +
           ExpandFormula(line.formula,
                         [&](int n) -> std::string {
                             // An index past the inputs prints "?", and an input whose copy or
                             // field is gone prints "[?]".
                             if (n < 0 || n >= int(line.inputs.size()))
                                 return "?";
                             const TraceInput& in = line.inputs[std::size_t(n)];
                             return in.found ? "[" + in.name + ": " + in.value + "]" : "[?]";
                         }) +
           "\n";
    for (const TraceLine& below : line.lines)
        appendText(below, depth + 1, out);
}

} // namespace qv
