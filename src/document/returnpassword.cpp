/*
 * Guards the return with a password held as raw bytes in its kPassword section.
 * CheckReturnPassword is the gate. It lets every call through when no password is stored, and
 * otherwise loops on the password dialog until the exact bytes match or the user cancels. Adding,
 * changing and deleting each pass that gate first, then write or remove the section, mark the
 * return modified and save it.
 */
#include "document/returnpassword.h"

#include "document/taxdoc.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "storage/addpassworddlg.h"
#include "storage/memdatafile.h"
#include "storage/passworddlg.h"
#include "storage/returnsections.h"

namespace qv {
namespace {

void setPassword(CTaxDoc& doc, bool change) {
    CAddPassword dialog(change);
    if (pf::execDialog(dialog) != QDialog::Accepted)
        return;
    const std::string password = dialog.password();
    // The bytes are stored with their length as a 32-bit count, and the save that follows puts
    // them on disk at once.
    doc.dataFile().Put(sections::kPassword, password.data(), std::uint32_t(password.size()));
    doc.SetReturnModified(true);
    doc.DoFileSave();
}

} // namespace

bool HasReturnPassword(const CMemDataFile& file) {
    return file.Exists(sections::kPassword) != 0;
}

bool CheckReturnPassword(CMemDataFile& file, const std::string& prompt) {
    if (!HasReturnPassword(file))
        return true;
    // Stored without a terminator; the compare is of the exact bytes.
    const std::string stored = sections::ReadBlob(file, sections::kPassword);
    for (;;) {
        CPasswordDlg dialog(prompt);
        if (pf::execDialog(dialog) != QDialog::Accepted)
            return false;
        if (dialog.password() == stored)
            return true;
        pf::messageBox("Invalid password, access to this file is denied.",
                       pf::MB_OK | pf::MB_ICONERROR);
    }
}

void AddReturnPassword(CTaxDoc& doc) {
    // Passes at once when no password exists; if one does, it must be typed first, with an empty
    // prompt.
    if (!CheckReturnPassword(doc.dataFile(), ""))
        return;
    setPassword(doc, false);
}

void ChangeReturnPassword(CTaxDoc& doc) {
    if (!CheckReturnPassword(doc.dataFile(),
                             "Before assigning a new password, you must enter the old password "
                             "below."))
        return;
    setPassword(doc, true);
}

void DeleteReturnPassword(CTaxDoc& doc) {
    if (!CheckReturnPassword(doc.dataFile(), "To delete the current password, enter the "
                                             "password below and click the OK button."))
        return;
    // When Remove fails, nothing is marked, warned about or saved.
    if (!doc.dataFile().Remove(sections::kPassword))
        return;
    doc.SetReturnModified(true);
    pf::messageBox("Warning: This file is no longer password protected.",
                   pf::MB_OK | pf::MB_ICONEXCLAMATION);
    doc.DoFileSave();
}

} // namespace qv
