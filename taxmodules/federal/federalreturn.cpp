/*
 * Implements the FederalReturn helpers that every Form 1040 section calls. The constructor reads
 * the filer's facts from the Form 1040 copy once. The line() and set() calls write a calculated
 * field and then read it back. The tracing variants, explain(), from() and fromEach() add the
 * field, its formula, its rule and its inputs to the manager's CalcTrace. The read-only helpers
 * (value(), isSet(), sumOf()) read the Form 1040 copy as it stands.
 */
#include "federalreturn.h"

#include "moduleformmanager.h"
#include "moduletext.h"

namespace qv {

int birthYear(std::int32_t day) {
    int year = 0, month = 0, dayOfMonth = 0;
    return dateOf(day, year, month, dayOfMonth) ? year : 0;
}

FederalReturn::FederalReturn(ModuleFormManager& manager, ModuleCopy& form1040)
    : fm(manager), f(form1040) {
    using namespace tax2002;
    const std::int64_t fs = f.value("FS");
    // A stored status outside the Single to Widow range falls back to Single.
    status = fs >= Single && fs <= Widow ? FilingStatus(fs) : Single;
    joint = status == Joint;
    dependent = f.isSet("TPDEPENDENT");
    tpBorn = birthYear(std::int32_t(f.value("TPDOB")));
    // The spouse's birth year is read only on a joint return; otherwise it stays 0.
    spBorn = joint ? birthYear(std::int32_t(f.value("SPDOB"))) : 0;
}

std::int64_t FederalReturn::line(const char* name, std::int64_t value) {
    f.setCalculated(name, value);
    // This returns what the field holds, not `value`, so a line the user has overridden gives the
    // user's amount to the lines below it.
    return f.value(name);
}

std::int64_t FederalReturn::line(const char* name, std::int64_t value, const char* formula,
                                 const char* rule, std::initializer_list<From> inputs) {
    return set(&f, name, value, formula, rule, inputs);
}

std::int64_t FederalReturn::set(ModuleCopy* copy, const char* name, std::int64_t value,
                                const char* formula, const char* rule,
                                std::initializer_list<From> inputs) {
    if (!copy)
        return value;
    copy->setCalculated(name, value);
    CalcTrace& trace = fm.trace();
    trace.record(copy->field(name), formula, rule);
    for (const From& in : inputs) {
        // A plain name means a Form 1040 field; another form's input whose copy is null adds no
        // trace input.
        ModuleCopy* of = in.otherForm ? in.copy : &f;
        if (of)
            trace.input(of->field(in.name, in.element));
    }
    return copy->value(name);
}

void FederalReturn::explain(const char* name, const char* formula, const char* rule,
                            std::initializer_list<From> inputs, ModuleCopy* copy) {
    CalcTrace& trace = fm.trace();
    // Nothing is set here, so the field must already hold its value.
    trace.record((copy ? copy : &f)->field(name), formula, rule);
    for (const From& in : inputs) {
        ModuleCopy* of = in.otherForm ? in.copy : &f;
        if (of)
            trace.input(of->field(in.name, in.element));
    }
}

void FederalReturn::fromEach(const char* form, const char* name) {
    for (ModuleCopy* c : fm.copiesOf(form))
        from(*c, name);
}

void FederalReturn::from(ModuleCopy& copy, const char* name, int element) {
    fm.trace().input(copy.field(name, element));
}

void FederalReturn::detail(std::string text) {
    fm.trace().detail(std::move(text));
}

std::int64_t FederalReturn::set(ModuleCopy* copy, const char* name, std::int64_t value) {
    if (!copy)
        return value;
    copy->setCalculated(name, value);
    return copy->value(name);
}

std::int64_t FederalReturn::fromStatements(const char* name, bool any, std::int64_t value) {
    // With no statements the line is not written, so the typed amount stays as it is.
    return any ? line(name, value) : f.value(name);
}

std::int64_t FederalReturn::value(const char* name) const {
    return f.value(name);
}

bool FederalReturn::isSet(const char* name) const {
    return f.isSet(name);
}

std::int64_t FederalReturn::sumOf(std::initializer_list<const char*> names) const {
    std::int64_t sum = 0;
    for (const char* name : names)
        sum += f.value(name);
    return sum;
}

EarnedIncomes FederalReturn::earnedOfEach() const {
    // Half the self-employment tax rounds up on odd cents: a tax of 1001 cents subtracts 501.
    return {wagesOf[0] + selfEmployed[0] - (seTaxOf[0] + 1) / 2,
            wagesOf[1] + selfEmployed[1] - (seTaxOf[1] + 1) / 2};
}

} // namespace qv
