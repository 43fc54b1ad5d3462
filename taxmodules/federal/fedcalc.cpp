// FEDCALC.so: the federal form manager.
#include "federalforms.h"
#include "moduleformmanager.h"

#include <quorva/calctrace.h>

QUORVA_EXPORT CFormManager* CreateFormManager() {
    return new qv::ModuleFormManager(qv::federalModule());
}

QUORVA_EXPORT int ExplainFieldCalculation(CFormManager* fm, CFormCopy* copy, int field,
                                          char* formula, int formulaSize, char* rule, int ruleSize,
                                          QvTraceInput* inputs, int maxInputs) {
    auto* own = dynamic_cast<qv::ModuleFormManager*>(fm);
    return own ? own->explain(copy, field, formula, formulaSize, rule, ruleSize, inputs, maxInputs)
               : -1;
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(1, 0, 0, 1);
}
