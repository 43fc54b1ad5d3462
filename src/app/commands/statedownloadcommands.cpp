/*
 * Owns the program updater and reaches it from the federal Program Updates command, one command
 * per state-menu slot, and the checkForUpdates seam. It also fills the installStateModule seam and
 * command and shows a one-time update notice. The updater saves the return by running the Save
 * Return command through the frame. The destructor clears both seams, because each captures this.
 */
#include "app/commands/statedownloadcommands.h"

#include "app/frame/mainframe.h"
#include "core/appseams.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/commandtable.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "online/downloadstatedlg.h"
#include "online/programupdate.h"
#include "online/updatenoticedlg.h"
#include "platform/dialogs.h"

namespace qv {

StateDownloadCommands::StateDownloadCommands(CMainFrame& frame, CTaxDoc& doc, CModuleList& modules,
                                             AppSeams& seams)
    : m_frame(frame), m_modules(modules), m_seams(seams),
      m_update(std::make_unique<CProgramUpdate>(
          doc, modules, [&frame] { frame.commands().execute(cmd::SaveReturn); }, &frame)) {
    m_seams.checkForUpdates = [this] { RunProgramUpdate({}); };
    m_seams.installStateModule = [this] { InstallStateModule(); };
    registerCommands();
}

StateDownloadCommands::~StateDownloadCommands() {
    m_seams.checkForUpdates = nullptr;
    m_seams.installStateModule = nullptr;
}

void StateDownloadCommands::registerCommands() {
    CommandTable& commands = m_frame.commands();
    commands.setHandler(cmd::InstallStateProgram, [this] { InstallStateModule(); });
    commands.setHandler(cmd::ProgramUpdatesFederal, [this] { RunProgramUpdate({}); });
    // Slot i asks GetActive for i + 2 because states are numbered from 2; when there is no such
    // state, the slot does nothing.
    for (int i = 0; i < cmd::StateMenuRange; ++i) {
        // The i-th active state of the Program Updates › State menu.
        commands.setHandler(cmd::StateProgramUpdates + i, [this, i] {
            if (CTaxModule* state = m_modules.GetActive(i + 2))
                RunProgramUpdate(state->GetModuleName());
        });
    }
}

void StateDownloadCommands::InstallStateModule() {
    CDownloadState dialog(&m_frame);
    pf::execDialog(dialog);
}

void StateDownloadCommands::RunProgramUpdate(const std::string& moduleText) {
    m_update->Run(moduleText);
}

void StateDownloadCommands::ShowStartupNotice() {
    // Only runs while the setting is non-zero. It is written back as 0 after the dialog whatever
    // the choice, so the notice shows once.
    if (settings::getInt("DATA", "DW_ISCDVERSION") == 0)
        return;
    CUpdateNoticeDlg notice(&m_frame);
    const int choice = pf::execDialog(notice);
    settings::writeInt("DATA", "DW_ISCDVERSION", 0);
    if (choice == CUpdateNoticeDlg::IdCheckUpdates)
        RunProgramUpdate({});
}

} // namespace qv
