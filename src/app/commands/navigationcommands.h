#pragma once

#include "app/commands/historynavigator.h"

#include <memory>
#include <string>

class CModuleList;
class CTaxDoc;

namespace qv {

struct AppSeams;
class CMainFrame;
class CommandTable;
class FormViewHost;
class ReturnOffers;

// The commands that move the user around the return: the Federal, State and Reports menus,
// the interview jumps, Back and Forward, the state sub-menus, and the tools of the View menu.
// A command whose place belongs to a subsystem goes through that subsystem's seam and is
// disabled while the seam is empty.
class NavigationCommands final {
public:
    NavigationCommands(CMainFrame& frame, CModuleList& modules, CTaxDoc& doc, AppSeams& seams,
                       FormViewHost& forms, ReturnOffers& offers);

    HistoryNavigator& navigator() { return m_navigator; }
    // Opens the interview at a script and question; false when the interview is not there.
    bool Interview(const std::string& script, const std::string& question);
    // Copy 1 of a federal form in the form view, recorded in the history.
    bool OpenFederalForm(const char* formName);
    // The question a state's Step 4 starts with when no state is active yet.
    static std::string StepFourQuestion(const CModuleList& modules);

private:
    void registerFederal(CommandTable& commands);
    void registerState(CommandTable& commands);
    void registerStateSubMenus(CommandTable& commands);
    void registerReports(CommandTable& commands);
    void registerNavigation(CommandTable& commands);
    bool haveInterview() const;
    bool haveStates() const;
    bool someStateActive() const;
    void clearAlertsFromInterview();
    void federalCheck(const char* field, bool on);
    FieldRef federalCopyOne(const char* formName) const;
    void efile();

    CMainFrame& m_frame;
    CModuleList& m_modules;
    CTaxDoc& m_doc;
    AppSeams& m_seams;
    FormViewHost& m_forms;
    ReturnOffers& m_offers;
    HistoryNavigator m_navigator;
};

} // namespace qv
