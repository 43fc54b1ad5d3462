#include "online/programupdate.h"

#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "online/outsideprogram.h"
#include "online/stateproducts.h"
#include "online/updatemodulesdlg.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <utility>

namespace qv {

CProgramUpdate::CProgramUpdate(CTaxDoc& doc, CModuleList& modules, std::function<void()> save,
                               QWidget* parent)
    : m_doc(doc), m_modules(modules), m_save(std::move(save)), m_parent(parent) {}

void CProgramUpdate::Run(const std::string& moduleText) {
    offerSave();
    const std::string parameters = Parameters(moduleText);
    if (parameters.empty())
        return;
    // A missing updater says nothing: the update page of the web site serves as well.
    COutsideProgram::Updater().Run(parameters);
}

void CProgramUpdate::offerSave() {
    if (m_doc.IsScratch() || m_doc.isModified()) {
        if (pf::messageBox("Quorva may need to shut down during the update process. \n\nDo you "
                           "want to save your current changes?",
                           pf::MB_YESNO | pf::MB_ICONQUESTION) == pf::IDYES &&
            m_save)
            m_save();
    }
    m_doc.setModifiedFlag(false);
}

std::string CProgramUpdate::Parameters(const std::string& moduleText) {
    CTaxModule* federal = m_modules.federal();
    const std::string clientState = federal ? pf::upper(federal->GetFieldText("ClientState")) : "";
    std::string tail = moduleText;
    if (tail.empty() && m_modules.GetActiveCount() <= 1)
        tail = "FED";
    if (tail.empty()) {
        CUpdateModulesDlg dialog(m_modules, m_parent);
        if (pf::execDialog(dialog) != QDialog::Accepted)
            return {};
        tail = dialog.result();
    }
    return OutsideProgramParameters(clientState, tail);
}

} // namespace qv
