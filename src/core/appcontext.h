#pragma once

class CMemDataFile;
class CModuleList;
class CTaxDoc;

namespace pf {
class MsgTarget;
}

namespace qv {

struct AppSeams;
class CommandTable;

// The running program as every layer may reach it without knowing the application's classes:
// the application object implements it and registers itself for its lifetime. Code that runs
// without the program (tests of one subsystem, tools) sees no instance and does nothing.
class AppContext {
public:
    static AppContext* instance();

    virtual CModuleList& modules() = 0;
    virtual CMemDataFile& returnFile() = 0;
    virtual CTaxDoc* document() const = 0;
    virtual AppSeams& seams() = 0;
    // The main frame's commands and message target; null until the frame exists.
    virtual CommandTable* frameCommands() const = 0;
    virtual pf::MsgTarget* frameTarget() const = 0;
    virtual bool autoSave() const = 0;
    virtual void toggleAutoSave() = 0;
    virtual void setNewReturnFlag(bool on) = 0;

protected:
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
};

// Runs a command as its menu item would, through the main frame; false without a frame or when
// nobody runs it.
bool executeFrameCommand(int id);

} // namespace qv
