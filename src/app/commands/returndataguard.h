#pragma once

#include <string>

class CModuleList;
class CTaxModule;

namespace qv {

class CMainFrame;
class FormViewHost;
struct AppSeams;

// Says whether a state's data may be taken away now. Select State and Reset State Data
// refuse while that state is in use on screen, so that no view is left on a copy that goes
// away: the interview answers for its pages while it is the main view, the form view for the
// copy it shows.
class ReturnDataGuard final {
public:
    ReturnDataGuard(CMainFrame& frame, FormViewHost& forms, CModuleList& modules, AppSeams& seams);

    // Why the state numbered `number` may not be removed now; "" when it may.
    std::string removalRefusal(int number) const;
    // The same, for a state named by its module.
    std::string removalRefusal(CTaxModule& state) const;

private:
    CMainFrame& m_frame;
    FormViewHost& m_forms;
    CModuleList& m_modules;
    AppSeams& m_seams;
};

} // namespace qv
