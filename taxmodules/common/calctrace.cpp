/*
 * Logs, per calculation pass, how each line was set, and answers explain queries from that log.
 * record opens a step whose inputs start at the current end of the input list; input and detail
 * then add only to the last step, so they must follow the record they belong to. explain writes
 * the newest step for a field into the caller's buffers.
 */
#include "calctrace.h"

#include "modulecopy.h"
#include "modulefield.h"

#include <quorva/calctrace.h>

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

// Copies `text` into the caller's buffer, cut to fit and zero-terminated.
void copyText(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    // Leaves room for the terminator: size 4 with text "hello" gives "hel".
    const std::size_t n = std::min(text.size(), std::size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string sumFormula(std::uint32_t count) {
    if (count == 0)
        return "0";
    // Three inputs give "{0} + {1} + {2}".
    std::string out = "{0}";
    for (std::uint32_t i = 1; i < count; ++i)
        out += " + {" + std::to_string(i) + "}";
    return out;
}

} // namespace

void CalcTrace::clear() {
    m_steps.clear();
    m_inputs.clear();
    m_detailsUsed = 0;
}

void CalcTrace::record(ModuleField* field, const char* formula, const char* rule) {
    if (!field)
        return;
    m_steps.push_back({field, formula, rule, std::uint32_t(m_inputs.size()), 0, -1});
}

void CalcTrace::input(ModuleField* field) {
    if (!field || m_steps.empty())
        return;
    m_inputs.push_back({field, field->integer()});
    ++m_steps.back().count;
}

void CalcTrace::detail(std::string text) {
    if (m_steps.empty())
        return;
    // Detail strings are reused across passes because clear resets only the used count, so a new
    // slot is added only when every existing one is taken.
    if (m_detailsUsed == m_details.size())
        m_details.emplace_back();
    m_details[m_detailsUsed] = std::move(text);
    m_steps.back().detail = std::int32_t(m_detailsUsed++);
}

const CalcTrace::Step* CalcTrace::find(const ModuleField* field) const {
    for (auto s = m_steps.rbegin(); s != m_steps.rend(); ++s)
        if (s->field == field)
            return &*s;
    return nullptr;
}

int CalcTrace::explain(const ModuleField* field, char* formula, int formulaSize, char* rule,
                       int ruleSize, QvTraceInput* inputs, int maxInputs) const {
    const Step* step = find(field);
    if (!step)
        return -1;
    copyText(step->formula ? std::string(step->formula) : sumFormula(step->count), formula,
             formulaSize);
    std::string ruleText = step->rule ? step->rule : "";
    if (step->detail >= 0)
        ruleText += (ruleText.empty() ? "" : " ") + m_details[std::size_t(step->detail)];
    copyText(ruleText, rule, ruleSize);
    // Only the first maxInputs inputs are written, yet the full count is returned; an input is
    // flagged 0 when it has its own record in this pass, otherwise 1.
    for (std::uint32_t i = 0; i < step->count && int(i) < maxInputs && inputs; ++i) {
        const Input& in = m_inputs[step->first + i];
        ModuleField* f = in.field;
        ModuleCopy& copy = f->copy();
        inputs[i] = {copy.form(), copy.copyNumber(), f->GetFieldNumber(), find(f) ? 0 : 1,
                     in.value};
    }
    return int(step->count);
}

} // namespace qv
