/*
 * Implements the start-up document hooks by handing them to CTaxDoc, and mirrors the document's
 * title into the main frame's caption through a listener set at construction. It also binds the
 * File menu's new, open, save, backup, password and prior-year import commands to the document.
 */
#include "app/commands/returncommands.h"

#include "app/frame/mainframe.h"
#include "core/commandids.h"
#include "document/priorimport.h"
#include "document/returnbackup.h"
#include "document/returnpassword.h"
#include "document/taxdoc.h"
#include "platform/text.h"
#include "storage/memdatafile.h"

namespace qv {

ReturnCommands::ReturnCommands(CTaxDoc& doc, CMainFrame& frame) : m_doc(doc), m_frame(frame) {
    m_doc.setTitleListener(
        [this](const std::string& title) { m_frame.setDocumentTitle(pf::toQt(title)); });
    registerCommands();
}

bool ReturnCommands::openReturn(const std::string& path) {
    return m_doc.OpenReturnFile(path);
}

bool ReturnCommands::newReturn() {
    return m_doc.NewStartupDocument();
}

void ReturnCommands::registerCommands() {
    CommandTable& commands = m_frame.commands();
    // The handlers capture the document by reference and read its current state each time they
    // run, so they must not outlive it.
    CTaxDoc& doc = m_doc;
    // The password tests query the data file when they are called, not at registration. Add is
    // enabled only while the file has no password; Change and Delete are enabled only while it has
    // one.
    const auto hasPassword = [&doc] { return HasReturnPassword(doc.dataFile()); };
    const auto noPassword = [&doc] { return !HasReturnPassword(doc.dataFile()); };
    commands.setHandler(cmd::NewReturn, [&doc] { doc.NewDocumentFile(); });
    commands.setHandler(cmd::OpenReturn, [&doc] {
        const std::string path = CTaxDoc::PromptFileName(true, "Open", "");
        // An empty path opens nothing.
        if (!path.empty())
            doc.OpenReturnFile(path);
    });
    commands.setHandler(cmd::SaveReturn, [&doc] { doc.DoFileSave(); });
    commands.setHandler(cmd::SaveReturnAs, [&doc] { doc.DoSave({}, true); });
    commands.setHandler(cmd::Backup, [&doc] { BackupReturn(doc); });
    commands.setHandler(cmd::RestoreBackup, [&doc] { RestoreReturnBackup(doc); });
    commands.setHandler(
        cmd::PasswordAdd, [&doc] { AddReturnPassword(doc); }, noPassword);
    commands.setHandler(
        cmd::PasswordChange, [&doc] { ChangeReturnPassword(doc); }, hasPassword);
    commands.setHandler(
        cmd::PasswordDelete, [&doc] { DeleteReturnPassword(doc); }, hasPassword);
    commands.setHandler(cmd::ImportPriorYear, [&doc] { ImportPriorYearCommand(doc); });
}

} // namespace qv
