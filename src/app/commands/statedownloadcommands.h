#pragma once

#include <memory>
#include <string>

class CModuleList;
class CTaxDoc;

namespace qv {

class CMainFrame;
class CProgramUpdate;
struct AppSeams;

// The state-module install and program-update side of the program: the commands Install
// State Program, Program Updates › Federal and › <state>, the interview's update and install
// commands (their seams), and the update notice at start.
class StateDownloadCommands final {
public:
    StateDownloadCommands(CMainFrame& frame, CTaxDoc& doc, CModuleList& modules, AppSeams& seams);
    ~StateDownloadCommands();

    // The Install State Module dialog.
    void InstallStateModule();
    // The program updater for `moduleText` ("" for the federal module or a choice).
    void RunProgramUpdate(const std::string& moduleText);
    // Once at start: after an install from disc (DATA/DW_ISCDVERSION set), suggest an update
    // check; the entry is cleared whatever the user chooses.
    void ShowStartupNotice();

private:
    void registerCommands();

    CMainFrame& m_frame;
    CModuleList& m_modules;
    AppSeams& m_seams;
    std::unique_ptr<CProgramUpdate> m_update;
};

} // namespace qv
