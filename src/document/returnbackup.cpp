#include "document/returnbackup.h"

#include "core/appsettings.h"
#include "document/taxdoc.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "storage/memdatafile.h"
#include "storage/returnsections.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace qv {
namespace {

constexpr std::size_t kCopyBlock = 4096;
constexpr const char* kNotABackup =
    "%s is not a backup of a 2002 tax return. Nothing was restored.";

std::string withPath(const char* pattern, const std::string& path, long code = 0) {
    char text[2048];
    std::snprintf(text, sizeof text, pattern, path.c_str(), code);
    return text;
}

std::string backupDir() {
    const std::string dir = settings::getString("DATA", "BACKUPDIR");
    return dir.empty() ? pf::progDir() : dir;
}

// Asks to save an unsaved or modified return first; false when the user says No or the
// save fails.
bool saveFirst(CTaxDoc& doc, const char* question) {
    if (!doc.IsScratch() && !doc.isModified())
        return true;
    if (pf::messageBox(question, pf::MB_YESNO | pf::MB_ICONQUESTION) != pf::IDYES)
        return false;
    return doc.DoFileSave();
}

// Copies `from` onto `to` in blocks through a file beside the target that is renamed over it
// at the end, so a failed copy leaves the target as it was. 0, or the system error code.
int copyOnto(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return errno ? errno : EIO;
    const std::string partial = to + ".restoring";
    std::FILE* out = pf::createPrivateFile(partial);
    // The copy takes the place of `to`: it keeps that file's mode, else stays private.
    if (struct stat st; out && ::stat(to.c_str(), &st) == 0)
        ::fchmod(::fileno(out), st.st_mode & 07777);
    if (!out) {
        const int code = errno ? errno : EIO;
        std::fclose(in);
        return code;
    }
    int code = 0;
    char block[kCopyBlock];
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, in);
        if (n == 0) {
            if (std::ferror(in))
                code = errno ? errno : EIO;
            break;
        }
        if (std::fwrite(block, 1, n, out) != n) {
            code = errno ? errno : EIO;
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0 && code == 0)
        code = errno ? errno : EIO;
    if (code == 0 && std::rename(partial.c_str(), to.c_str()) != 0)
        code = errno ? errno : EIO;
    if (code != 0)
        std::remove(partial.c_str());
    return code;
}

// The open return is kept aside until the restored file has opened; when it does not open,
// the return comes back as it was and is opened again.
void restoreOntoOpenReturn(CTaxDoc& doc, const std::string& backup, const std::string& target) {
    doc.dataFile().Close(false);
    const std::string kept = target + ".original";
    int code = copyOnto(target, kept);
    if (code == 0)
        code = copyOnto(backup, target);
    bool opened = false;
    if (code == 0) {
        doc.pf::Document::setPathName("untitled", false);
        opened = doc.OpenReturnFile(target);
        if (opened)
            doc.setPathName(target, true);
        else if (copyOnto(kept, target) == 0 && doc.OpenReturnFile(target))
            doc.setPathName(target, true);
    }
    std::remove(kept.c_str());
    if (opened)
        pf::messageBox(withPath("%s was successfully restored.", backup),
                       pf::MB_OK | pf::MB_ICONINFORMATION);
    else
        pf::messageBox(withPath("%s was NOT successfully restored. %ld", backup, code),
                       pf::MB_OK | pf::MB_ICONINFORMATION);
}

} // namespace

void BackupReturn(CTaxDoc& doc) {
    if (!saveFirst(doc, "Before backing up you must save your return first.\n\nWould you like "
                        "to save your return now?"))
        return;
    pf::FileDialogSpec spec;
    spec.open = false;
    spec.title = "Backup Return File As";
    spec.filter = "Backup Files (*.bak)|*.bak||";
    spec.defaultExt = "bak";
    spec.initialName = doc.title() + ".bak";
    spec.initialDir = backupDir();
    spec.overwritePrompt = true;
    const std::string target = pf::fileDialog(spec);
    if (target.empty())
        return;
    if (doc.dataFile().CopyTo(target) != 1) {
        pf::messageBox(withPath("Unable to backup %s. \n\nPlease verify that you have "
                                "sufficient disk space on your drive.",
                                target),
                       pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return;
    }
    settings::writeString("DATA", "BACKUPDIR", pf::folderOf(target));
    pf::messageBox("Backup Successful", pf::MB_OK | pf::MB_ICONINFORMATION);
}

void RestoreReturnBackup(CTaxDoc& doc) {
    if (!saveFirst(doc, "Before restoring any returns you must save your currently opened "
                        "return first.\n\nWould you like to save your return now?"))
        return;
    pf::FileDialogSpec from;
    from.open = true;
    from.title = "Restore Data File From:";
    from.filter = "Restore Data File (*.bak)|*.bak||";
    from.initialName = doc.title() + ".bak";
    from.initialDir = backupDir();
    from.mustExist = true;
    const std::string backup = pf::fileDialog(from);
    if (backup.empty())
        return;
    pf::FileDialogSpec to;
    to.open = false;
    to.title = "Restore Data File To:";
    to.filter = "2002 Tax Return Files (*.ta2)|*.ta2||";
    to.initialName = pf::Document::fileTitle(backup);
    const std::string last = settings::getString("DATA", "LAST FILE OPENED");
    to.initialDir = last.empty() ? pf::progDir() : pf::folderOf(last);
    to.overwritePrompt = true;
    const std::string target = pf::fileDialog(to);
    if (target.empty())
        return;

    // A file that is not a return would replace a good one: it is refused before anything
    // is copied.
    if (sections::ReturnFileYear(backup) != "2002") {
        pf::messageBox(withPath(kNotABackup, backup), pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return;
    }
    doc.SetRestoring(true);
    if (pf::upper(target) == pf::upper(doc.pathName()))
        restoreOntoOpenReturn(doc, backup, target);
    else
        pf::messageBox(withPath(copyOnto(backup, target) == 0 ? "%s was successfully restored."
                                                              : "%s was NOT successfully restored.",
                                backup),
                       pf::MB_OK | pf::MB_ICONINFORMATION);
    doc.SetRestoring(false);
}

} // namespace qv
