#pragma once

#include "core/historylist.h"

#include <memory>

class CModuleList;
struct CDetailsStore;
struct CField;
struct CFormCopy;

namespace qv {

class CTaxApp;
class CMainFrame;
class PrintSelection;
struct AppSeams;

// The printing subsystem in the main window: fills the print entries of the application's
// seams and registers the print commands (Print Form, Custom Print, Print Return, Print
// Setup) in the frame's command table.
class PrintCommands final {
public:
    PrintCommands(CTaxApp& app, CModuleList& modules, CDetailsStore& store, CMainFrame& frame);
    ~PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    PrintSelection& selection() { return *m_selection; }

private:
    void fillSeams(AppSeams& seams);
    void registerCommands();
    CFormCopy* copyOf(const FieldRef& ref) const;
    CField* fieldOf(const FieldRef& ref) const;
    void printFieldDetails(const FieldRef& ref);
    void printShownForm();
    void printSetup();

    CTaxApp& m_app;
    CModuleList& m_modules;
    CDetailsStore& m_store;
    CMainFrame& m_frame;
    std::unique_ptr<PrintSelection> m_selection;
};

} // namespace qv
