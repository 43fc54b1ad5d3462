/*
 * Decides whether a fired alert question is shown by matching the kinds named in its upper-cased
 * lhImages against review flags read from the form manager at module position 1. With AllAlerts
 * on, everything shows except a pure e-file alert. Otherwise a colour kind needs its own flag, and
 * e-file kinds pass through EFQualifiesAlerts or EFAlerts, which also write EFAlerted.
 */
#include "script/alertfilter.h"

#include "core/question.h"
#include "platform/text.h"
#include "script/moduleset.h"

#include <quorva/field.h>
#include <quorva/formmanager.h>

namespace {

bool Has(const std::string& images, const char* kind) {
    return images.find(kind) != std::string::npos;
}

struct ReviewFlags {
    bool all, red, yellow, green, efile, efQualifies, bypass;
};

ReviewFlags ReadFlags(CFormManager* fed) {
    // A null form manager reads every flag as off, so then no question passes.
    const auto flag = [fed](const char* name) { return fed && fed->GetFieldFlag(name) != 0; };
    return {flag("AllAlerts"), flag("RedAlerts"),         flag("YellowAlerts"), flag("GreenAlerts"),
            flag("EFAlerts"),  flag("EFQualifiesAlerts"), flag("EFByPass")};
}

void MarkEfileAlerted(CFormManager* fed, bool bypass) {
    CField* field = fed ? fed->GetFieldByName("EFAlerted") : nullptr;
    if (!field)
        return;
    // Checked means alerted; with EFByPass set the field is cleared instead.
    field->SetChecked(bypass ? 0 : 1);
    field->SetFlag(FF_ENTERED | FF_HASVALUE, 1);
    field->Refresh();
}

} // namespace

bool PassesAlertFilter(const qv::ModuleSet& modules, const Question& q) {
    CFormManager* fed = modules.FormManager(1);
    const ReviewFlags f = ReadFlags(fed);
    const std::string images = pf::upper(q.lhImages);
    const bool red = Has(images, "IDB_REDALERT");
    const bool yellow = Has(images, "IDB_YELLOWALERT");
    const bool green = Has(images, "IDB_GREENALERT");
    const bool efile = Has(images, "IDB_EFALERT");
    const bool override = Has(images, "IDB_OVERRIDE");
    // Example: images holding only IDB_EFALERT are hidden, while adding IDB_REDALERT or
    // IDB_OVERRIDE makes them show.
    if (f.all)
        return !(efile && !override && !red && !green && !yellow);
    if ((red && f.red) || (yellow && f.yellow) || (green && f.green))
        return true;
    if ((Has(images, "IDB_EFQUALALERT") || override) && f.efQualifies) {
        MarkEfileAlerted(fed, f.bypass);
        return true;
    }
    if ((efile || override) && f.efile) {
        MarkEfileAlerted(fed, f.bypass);
        return true;
    }
    return false;
}
