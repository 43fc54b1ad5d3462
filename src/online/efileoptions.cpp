#include "online/efileoptions.h"

#include "modules/efilemodules.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <algorithm>

namespace qv::efile {
namespace {

std::vector<std::string> activeStates(const CModuleList& modules) {
    std::vector<std::string> codes;
    for (int n = 1; n <= modules.GetCount(); ++n) {
        const CTaxModule* m = modules.GetByNumber(n);
        if (m && !m->IsFederal() && m->IsActive())
            codes.push_back(m->GetModuleName());
    }
    return codes;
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

std::string PiggyBackField(const std::vector<std::string>& activeStates, bool fedStateEF,
                           bool stateEFOnly) {
    const auto efileStates = std::count_if(activeStates.begin(), activeStates.end(),
                                           [](const std::string& c) { return IsEfileModule(c); });
    // A state-only return rides with nothing; without FedStateEF there is nothing to ride on.
    if (efileStates > 1 || !fedStateEF || stateEFOnly)
        return {};
    const auto state = std::find_if(activeStates.begin(), activeStates.end(),
                                    [](const std::string& c) { return IsPiggyBackState(c); });
    return state == activeStates.end() ? std::string() : "piggyback" + *state;
}

void SetEfileOptions(CModuleList& modules) {
    CTaxModule* federal = modules.federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    if (!fm)
        return;
    const std::string field =
        PiggyBackField(activeStates(modules), fm->GetFieldFlag("FedStateEF") != 0,
                       fm->GetFieldFlag("StateEFOnly") != 0);
    if (!field.empty())
        SetWorksheetOption(*fm, field);
}

} // namespace qv::efile
