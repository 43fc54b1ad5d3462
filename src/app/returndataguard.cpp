/*
 * Binds the commands that replace the return or change its states. The four replacing commands
 * share one wrapper: commit the field being edited, drop the form page, run the change, then show
 * Form 1040 of the resulting return. Select State checks each removal through removalRefusal,
 * which asks the interview's seam first and then the form view.
 */
#include "app/returndataguard.h"

#include "app/appseams.h"
#include "app/commandids.h"
#include "app/formviewhost.h"
#include "app/mainframe.h"
#include "modules/modulelist.h"
#include "modules/resetstatedlg.h"
#include "modules/selectstatedlg.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "storage/priorimport.h"
#include "storage/returnbackup.h"
#include "storage/taxdoc.h"

#include <cstdio>
#include <functional>

namespace qv {
namespace {

constexpr const char* kStateFormsOpen =
    "You must close all %s state forms before removing the %s state module from your return.";

// The pattern holds two %s, and both are filled with the module name.
std::string withName(const char* pattern, const std::string& name) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, name.c_str(), name.c_str());
    return text;
}

} // namespace

ReturnDataGuard::ReturnDataGuard(CMainFrame& frame, FormViewHost& forms, CTaxDoc& doc,
                                 CModuleList& modules, AppSeams& seams)
    : m_frame(frame), m_forms(forms), m_doc(doc), m_modules(modules), m_seams(seams) {}

void ReturnDataGuard::registerCommands() {
    CommandTable& commands = m_frame.commands();
    const auto around = [this](std::function<void()> change) {
        return [this, change] {
            // A refused store keeps the user on the field and the return as it is.
            if (m_forms.view() && pf::sendMessage(m_forms.view(), pf::UM_COMMIT_FIELD, 0, 1) == 0)
                return;
            // The page is dropped before the change, so the form view never holds a copy of the
            // return being replaced. The default form is shown only afterwards, on the return as
            // it then is.
            m_forms.DropForm();
            change();
            m_forms.ShowDefaultForm();
        };
    };
    CTaxDoc& doc = m_doc;
    commands.setHandler(cmd::NewReturn, around([&doc] { doc.NewDocumentFile(); }));
    // A cancelled file prompt still drops the form and shows Form 1040 again.
    commands.setHandler(cmd::OpenReturn, around([&doc] {
                            const std::string path = CTaxDoc::PromptFileName(true, "Open", "");
                            if (!path.empty())
                                doc.OpenReturnFile(path);
                        }));
    commands.setHandler(cmd::RestoreBackup, around([&doc] { RestoreReturnBackup(doc); }));
    commands.setHandler(cmd::ImportPriorYear, around([&doc] { ImportPriorYearCommand(doc); }));
    // Enabled only when the list holds more than one module; the states are numbered from 2.
    const auto haveStates = [this] { return m_modules.GetCount() > 1; };
    commands.setHandler(
        cmd::SelectState, [this] { selectStates(); }, haveStates);
    commands.setHandler(
        cmd::ResetStateData, [this] { resetStates(); }, haveStates);
}

std::string ReturnDataGuard::removalRefusal(int number) const {
    CTaxModule* state = m_modules.GetByNumber(number);
    // An unknown number gives "", so it may be removed.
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
    // Only a form view that is the main view and on a field of this very module blocks removal. A
    // form view already replaced by another view does not.
    if (view && m_frame.mainView() == view && view->fieldRef().module == number)
        return withName(kStateFormsOpen, state->GetModuleName());
    return {};
}

void ReturnDataGuard::selectStates() {
    CAddStates dialog(m_modules, false, &m_frame);
    dialog.setOnAccept([this] { m_doc.SetReturnModified(true); });
    dialog.setRemovalCheck([this](CTaxModule& state) {
        // The dialog hands over a module, not a number, so its number is found by scanning the
        // states. A module not in the list gives "", which means no refusal.
        for (int n = 2; n <= m_modules.GetCount(); ++n) {
            if (m_modules.GetByNumber(n) == &state)
                return removalRefusal(n);
        }
        return std::string();
    });
    pf::execDialog(dialog);
}

void ReturnDataGuard::resetStates() {
    // The dialog refuses a state whose form is open on screen (its copy is marked open), so
    // the form view never loses the copy it shows.
    CResetStateDlg dialog(m_modules, &m_frame);
    // A cancelled dialog leaves the modified flag as it is.
    if (pf::execDialog(dialog) == QDialog::Accepted)
        m_doc.SetReturnModified(true);
}

} // namespace qv
