/*
 * Applies a question's field assignment lines, each written as FORM.FIELD(index), COPY, VALUE.
 * Apply wraps ApplyLines so that each module touched has its recalculation deferred and then
 * released once at the end, in the held order. ApplyLines parses each line and resolves module,
 * form and copies, and SetOne sets the field and reports whether anything changed.
 */
#include "script/setfields.h"

#include "platform/text.h"
#include "script/moduleset.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct Assignment {
    std::string form;
    std::string field;
    // Stays 0 when the reference has no parentheses.
    int index = 0;
    std::string copy;
    std::string value;
};

// Blank or empty input gives an empty string; when b is npos, e is npos too.
std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A line needs two commas, and everything after the second one is the value. E.g.
// "USF1040.Line7(2), CURRENTCOPY, 1" gives form USF1040, field LINE7, index 2, copy CURRENTCOPY
// and value "1".
bool Parse(const std::string& line, Assignment& a) {
    const std::size_t c1 = line.find(',');
    const std::size_t c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    if (c2 == std::string::npos)
        return false;
    std::string ref = Trim(line.substr(0, c1));
    a.copy = pf::upper(Trim(line.substr(c1 + 1, c2 - c1 - 1)));
    a.value = Trim(line.substr(c2 + 1));
    const std::size_t paren = ref.find('(');
    if (paren != std::string::npos) {
        const std::size_t close = ref.find(')', paren);
        a.index = std::atoi(Trim(ref.substr(paren + 1, close - paren - 1)).c_str());
        ref = ref.substr(0, paren);
    }
    const std::size_t dot = ref.find('.');
    if (dot == std::string::npos)
        return false;
    a.form = pf::upper(ref.substr(0, dot));
    a.field = pf::upper(ref.substr(dot + 1));
    // The form needs at least two letters, because they name the module.
    return a.form.size() >= 2 && !a.field.empty();
}

// False when a group choice of value 0 ends the list. `changed` is set when the field's value
// or its entered mark was not already what the line asks.
bool SetOne(CFormManager* fm, CFormCopy* copy, int formIndex, const Assignment& a, int value,
            bool& changed) {
    const int fieldIndex = fm->FindField(formIndex, a.field.c_str(), a.index);
    CField* field = fieldIndex ? copy->GetField(fieldIndex) : nullptr;
    if (!field)
        return true;
    const bool wasSet = field->IsSet() != 0;
    // For a member of an option group, value 0 ends the whole list. Any other value selects this
    // member, and the change counts only when it was unset before.
    if (copy->GetOptionGroup(fieldIndex) != 0) {
        if (value == 0)
            return false;
        copy->SelectOption(fieldIndex);
        changed = changed || !wasSet;
    } else {
        // A plain field takes the value as its check state, and it counts as changed when its set
        // state flips.
        field->SetChecked(value);
        changed = changed || wasSet != (value != 0);
    }
    // A field not yet entered counts as changed even when its value already matched.
    changed = changed || field->TestFlag(FF_ENTERED) == 0;
    field->SetFlag(FF_ENTERED | FF_HASVALUE, 1);
    field->Refresh();
    return true;
}

} // namespace

bool SetFields::Apply(const qv::ModuleSet& modules, const std::vector<std::string>& lines,
                      bool invert, int currentCopy) {
    // Every line's Refresh would work the whole return out again; each module touched is held
    // back until the last line and then worked out once, the federal module first (its
    // figures feed the states).
    std::vector<CFormManager*> held;
    const bool changed = ApplyLines(modules, lines, invert, currentCopy, held);
    for (CFormManager* fm : held)
        fm->DeferRecalculation(0);
    return changed;
}

bool SetFields::ApplyLines(const qv::ModuleSet& modules, const std::vector<std::string>& lines,
                           bool invert, int currentCopy, std::vector<CFormManager*>& held) {
    bool changed = false;
    for (const std::string& line : lines) {
        Assignment a;
        if (!Parse(line, a))
            continue;
        // An unknown module code gives position 0, for which FormManager answers null, so the line
        // is skipped.
        CFormManager* fm = modules.FormManager(modules.Find(qv::ModuleCodeOf(a.form.substr(0, 2))));
        const int formIndex = fm ? fm->FindForm(a.form.c_str()) : 0;
        if (!formIndex)
            continue;
        // The find keeps each manager deferred only once, however many lines touch it.
        if (std::find(held.begin(), held.end(), fm) == held.end()) {
            fm->DeferRecalculation(1);
            held.insert(fm->IsFederal() ? held.begin() : held.end(), fm);
        }
        // With invert, 0 turns into 1 and any other value into 0, e.g. 5 becomes 0.
        int value = std::atoi(a.value.c_str());
        if (invert)
            value = value == 0 ? 1 : 0;
        std::vector<CFormCopy*> copies;
        // ALLCOPIES takes every copy of the form, and CURRENTCOPY takes the copy numbered
        // currentCopy; any other text is read as an ordinal.
        if (a.copy == "ALLCOPIES") {
            for (int k = 1; k <= fm->GetCopyCount(formIndex); ++k)
                copies.push_back(fm->GetFormCopy(formIndex, k));
        } else if (a.copy == "CURRENTCOPY") {
            copies.push_back(fm->FindFormCopy(formIndex, currentCopy));
        } else if (a.copy != "NEWCOPY") {
            // The n-th copy; NEWCOPY names copy number 0, which no copy has.
            copies.push_back(fm->GetFormCopy(formIndex, std::atoi(a.copy.c_str())));
        }
        for (CFormCopy* copy : copies) {
            // SetOne answering false ends all remaining lines, but Apply still releases every
            // module held so far.
            if (copy && !SetOne(fm, copy, formIndex, a, value, changed))
                return changed;
        }
    }
    return changed;
}
