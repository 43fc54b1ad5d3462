/*
 * Decides whether a state module's data may be removed now by asking two sources in turn. The
 * interview's seam is asked first, when it is set; then the form view refuses if it is the frame's
 * main view and shows a copy from that module. An empty result allows the removal; anything else
 * is the message to show.
 */
#include "app/commands/returndataguard.h"

#include "app/frame/mainframe.h"
#include "app/hosts/formviewhost.h"
#include "core/appseams.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"

#include <cstdio>

namespace qv {
namespace {

constexpr const char* kStateFormsOpen =
    "You must close all %s state forms before removing the %s state module from your return.";

std::string withName(const char* pattern, const std::string& name) {
    char text[512];
    // The pattern holds two %s, so the name is passed twice; text past 511 characters is cut off
    // by snprintf.
    std::snprintf(text, sizeof text, pattern, name.c_str(), name.c_str());
    return text;
}

} // namespace

ReturnDataGuard::ReturnDataGuard(CMainFrame& frame, FormViewHost& forms, CModuleList& modules,
                                 AppSeams& seams)
    : m_frame(frame), m_forms(forms), m_modules(modules), m_seams(seams) {}

std::string ReturnDataGuard::removalRefusal(int number) const {
    CTaxModule* state = m_modules.GetByNumber(number);
    // An unknown module number is not refused.
    if (!state)
        return {};
    // The interview knows whether its pages or alerts hold a state; it answers while it is
    // the main view.
    if (m_seams.stateRemovalRefusal) {
        std::string refusal = m_seams.stateRemovalRefusal(state->GetModuleName());
        if (!refusal.empty())
            return refusal;
    }
    CFormsView* view = m_forms.view();
    if (view && m_frame.mainView() == view && view->fieldRef().module == number)
        return withName(kStateFormsOpen, state->GetModuleName());
    return {};
}

std::string ReturnDataGuard::removalRefusal(CTaxModule& state) const {
    // Searches state numbers 2 to GetCount; a module not found among them gets an empty answer and
    // so is not refused.
    for (int n = 2; n <= m_modules.GetCount(); ++n) {
        if (m_modules.GetByNumber(n) == &state)
            return removalRefusal(n);
    }
    return {};
}

} // namespace qv
