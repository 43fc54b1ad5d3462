#pragma once

#include <string>

class CModuleList;
class CTaxDoc;
class QWidget;

namespace qv {

class CMainFrame;
class FormViewHost;
struct AppSeams;

// Binds the commands that replace or remove return data so that no view is left on a copy
// that goes away. New, Open, Restore Backup and the import of last year's return replace the
// whole return: the field being edited is committed first (a refusal cancels the command),
// the form page is dropped, and Form 1040 of the return as it is afterwards is shown. Select
// State and Reset State Data take away one state's data: they refuse while that state is in
// use on screen, and Select State's OK marks the return modified.
class ReturnDataGuard final {
public:
    ReturnDataGuard(CMainFrame& frame, FormViewHost& forms, CTaxDoc& doc, CModuleList& modules,
                    AppSeams& seams);
    void registerCommands();

    // Why the state numbered `number` may not be removed now; "" when it may.
    std::string removalRefusal(int number) const;

private:
    void selectStates();
    void resetStates();

    CMainFrame& m_frame;
    FormViewHost& m_forms;
    CTaxDoc& m_doc;
    CModuleList& m_modules;
    AppSeams& m_seams;
};

} // namespace qv
