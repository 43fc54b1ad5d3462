/*
 * Runs the deletion of one form copy as the forms explorer does. Run names the copy through
 * CopyName, refuses copies flagged required, and then either hands the copy to CDeleteDlg when it
 * has related copies or asks a yes/no question and deletes it through DeleteCopyWithDetails. It
 * takes the form's copy count before deleting, and when the count has not dropped afterwards it
 * shows the recreated notice. Fill, KindName and CopyName build the message texts from the format
 * constants.
 */
#include "fields/copydeletion.h"

#include "fields/deletedlg.h"
#include "fields/fielddetails.h"
#include "fields/parentdialog.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qv {

// Only the first "%s" is replaced; a format without one comes back unchanged.
std::string CopyDeletion::Fill(const char* format, const std::string& text) {
    std::string out = format;
    const std::size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, text);
    return out;
}

namespace {

// `which` picks the text: 0 the module title (form is ignored), 1 the short form title, anything
// else the long title. The zeroed buffer reads as empty if the manager writes nothing, and the
// last byte is forced to zero in case the text filled it.
std::string text(CFormManager* fm, int form, int which) {
    char buffer[QV_LONGTEXT_SIZE] = {};
    if (which == 0)
        fm->GetModuleTitle(buffer, QV_NAME_SIZE);
    else if (which == 1)
        fm->GetFormTitle(buffer, QV_TITLE_SIZE, form);
    else
        fm->GetFormLongTitle(buffer, sizeof buffer, form);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

} // namespace

std::string CopyDeletion::KindName(CFormManager* fm, int form) {
    return text(fm, 0, 0) + " " + text(fm, form, 2);
}

std::string CopyDeletion::CopyName(CFormCopy* copy) {
    CFormManager* fm = copy ? copy->GetFormManager() : nullptr;
    if (!fm)
        return {};
    std::string name = text(fm, 0, 0) + " " + text(fm, copy->GetFormIndex(), 1);
    char title[QV_LONGTEXT_SIZE] = {};
    copy->GetCopyTitle(title, sizeof title);
    title[sizeof title - 1] = '\0';
    if (title[0] != '\0')
        name += std::string(" - ") + title;
    return name;
}

bool CopyDeletion::Run(const Context& context, CFormCopy* copy) {
    CFormManager* fm = copy ? copy->GetFormManager() : nullptr;
    if (!fm)
        return false;
    const std::string name = CopyName(copy);
    if (copy->TestFlag(CF_REQUIRED)) {
        pf::messageBox(Fill(kRequired, name), pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    const int form = copy->GetFormIndex();
    const int before = fm->GetCopyCount(form);
    bool deleted = false;
    // The dialog confirms and deletes on its own, so Accepted is its only sign of success;
    // returnFile and markModified are passed on so it can do both.
    if (fm->CountRelatedCopies(copy) > 0) {
        CDeleteDlg dialog(copy, Fill(kRelatedIntro, name) + kRelatedText, context.parent);
        dialog.returnFile = context.returnFile;
        dialog.markModified = context.markModified;
        deleted = pf::execDialog(dialog) == QDialog::Accepted;
    } else if (pf::messageBox(Fill(kQuestion, name), pf::MB_YESNO | pf::MB_ICONQUESTION |
                                                         pf::MB_DEFBUTTON2) == pf::IDYES) {
        // The return is marked modified only when the deletion succeeded.
        deleted = DeleteCopyWithDetails(context.returnFile, copy);
        if (deleted && context.markModified)
            context.markModified();
    }
    // A count that did not drop means the module made the kind again at once: for example, 2
    // copies before, one deleted, still 2 after.
    if (deleted && fm->GetCopyCount(form) >= before) {
        CParentDialog notice(fm, nullptr, form, Fill(kRecreated, KindName(fm, form)),
                             CParentDialog::Recreated, context.parent);
        notice.run();
    }
    return deleted;
}

} // namespace qv
