#include "online/efileoptions.h"

#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "online/efilemodules.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qv::efile {
namespace {

int activeEfileStates(const CModuleList& modules) {
    int count = 0;
    for (int n = 1; n <= modules.GetCount(); ++n) {
        const CTaxModule* m = modules.GetByNumber(n);
        count += m && !m->IsFederal() && m->IsActive() && IsEfileModule(m->GetModuleName());
    }
    return count;
}

const CTaxModule* firstActivePiggyBack(const CModuleList& modules) {
    for (int n = 1; n <= modules.GetCount(); ++n) {
        const CTaxModule* m = modules.GetByNumber(n);
        if (m && !m->IsFederal() && m->IsActive() && IsPiggyBackState(m->GetModuleName()))
            return m;
    }
    return nullptr;
}

} // namespace

bool SetWorksheetOption(CFormManager& federal, const std::string& name) {
    const int form = federal.FindForm("USWEFWksht");
    CFormCopy* copy = form ? federal.FindFormCopy(form, 1) : nullptr;
    const int number = copy ? federal.FindField(form, name.c_str(), 0) : 0;
    CField* field = number ? copy->GetField(number) : nullptr;
    if (!field)
        return false;
    if (copy->GetOptionGroup(number) > 0)
        copy->SelectOption(number);
    else
        field->SetChecked(1);
    field->SetFlag(FF_ENTERED | FF_HASVALUE, 1);
    field->Refresh();
    return true;
}

void SetEfileOptions(CModuleList& modules) {
    CTaxModule* federal = modules.federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    if (!fm || activeEfileStates(modules) > 1)
        return;
    const bool fedState = fm->GetFieldFlag("FedStateEF") != 0;
    const bool stateOnly = fm->GetFieldFlag("StateEFOnly") != 0;
    if (!fedState && !stateOnly)
        return;
    const CTaxModule* state = firstActivePiggyBack(modules);
    if (state && !stateOnly)
        SetWorksheetOption(*fm, "piggyback" + state->GetModuleName());
}

} // namespace qv::efile
