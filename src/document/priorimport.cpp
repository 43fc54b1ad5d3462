/*
 * Brings last year's return into the open document. ImportPriorYear checks the chosen file: it
 * must be writable, must open, and its app data must read 2001 … FINAL. It then optionally empties
 * the current return while keeping its active dependent modules active. ImportSections then hands
 * each form section of every module active in last year's file to the federal form manager, with
 * the maps and the prior version. The menu command asks before replacing data and refreshes the
 * views, while the offer after a new return skips both the question and the reset. Each failed
 * check shows a stop message before 0 is returned.
 */
#include "document/priorimport.h"

#include "core/appcontext.h"
#include "core/texthelpers.h"
#include "document/importdlg.h"
#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "storage/memdatafile.h"
#include "storage/returnsections.h"

#include <quorva/deferredrecalculation.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <cstdio>
#include <vector>

namespace qv {
namespace {

constexpr int kHomePageCommand = 32881;
constexpr long kHintImported = 32;
constexpr const char* kComplete =
    "Import is complete. Click on Step 1. Basic Information to get started.";
constexpr const char* kCannotImport = "Unable to import file %s.";

// Fills the one %s in the pattern; the result is cut at 2047 characters by the 2048-byte buffer.
std::string withPath(const char* pattern, const std::string& path) {
    char text[2048];
    std::snprintf(text, sizeof text, pattern, path.c_str());
    return text;
}

void stop(const char* pattern, const std::string& path) {
    pf::messageBox(withPath(pattern, path), pf::MB_OK | pf::MB_ICONSTOP);
}

// Some federal copy holds entries of the user's own.
bool ReturnHoldsData(CModuleList& modules) {
    // False when there is no federal module or form manager. Forms and their copies are numbered
    // from 1, so both loops run up to and including the counts.
    CTaxModule* federal = modules.federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    if (!fm)
        return false;
    for (int form = 1; form <= fm->GetFormCount(); ++form) {
        for (int ordinal = 1; ordinal <= fm->GetCopyCount(form); ++ordinal) {
            CFormCopy* copy = fm->GetFormCopy(form, ordinal);
            // Only a copy flagged with entries and not flagged CF_NOTDATA counts, and the first
            // such copy ends the scan.
            if (copy && copy->TestFlag(CF_HASENTRIES) && !copy->TestFlag(CF_NOTDATA))
                return true;
        }
    }
    return false;
}

// True only when the federal form manager exists, the prior file has a MODDATA_FEDERAL section,
// and every form section that is taken imports.
bool ImportSections(CModuleList& modules, CMemDataFile& prior) {
    CTaxModule* federal = modules.federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    bool found = false;
    const std::string federalData = sections::ReadShortText(prior, "MODDATA_FEDERAL", &found);
    if (!fm || !found)
        return false;
    // Token 1 of the federal module text is passed to every form import as the prior version.
    const std::string priorVersion = ReadToken(federalData, 1, ' ');
    // Each orphan deleted would recalculate the return; once, at the end, is enough.
    const DeferredRecalculation batch(*fm);
    for (int i = 0; i < prior.GetCount(); ++i) {
        std::string name;
        prior.GetName(i, name);
        const std::string form = sections::NamePart(name, 3);
        // Only sections whose name has FORMDATA as part 1 and a form in part 3 are form data; part
        // 2 names the module.
        if (sections::NamePart(name, 1) != "FORMDATA" || form.empty())
            continue;
        const std::string module = sections::NamePart(name, 2);
        const std::string modData = sections::ReadShortText(prior, "MODDATA_" + module, &found);
        // A module without a MODDATA_ section, or not marked ACTIVE there (token 3, any letter
        // case), is skipped rather than treated as an error.
        if (!found || !pf::iequals(ReadToken(modData, 3, ' '), "ACTIVE"))
            continue;
        bool haveData = false;
        bool haveMap = false;
        bool haveFormMap = false;
        const std::string data = sections::ReadBlob(prior, name, &haveData);
        const std::string map = sections::ReadBlob(prior, "MODMAP_" + module, &haveMap);
        const std::string formMap =
            sections::ReadBlob(prior, "FORMMAP_" + module + "_" + form, &haveFormMap);
        // A form section whose data, module map or form map is missing ends the import with false,
        // as does a form the manager refuses; no later section is tried.
        if (!haveData || !haveMap || !haveFormMap)
            return false;
        if (!fm->ImportPriorYearForm(form.c_str(), priorVersion.c_str(), map.data(),
                                     int(map.size()), formMap.data(), int(formMap.size()),
                                     data.data(), int(data.size())))
            return false;
    }
    // Runs while the batch still defers recalculation; one full recalculation follows.
    federal->DeleteOrphanCopies();
    fm->RecalculateAll();
    return true;
}

void runHomePageCommand() {
    executeFrameCommand(kHomePageCommand);
}

} // namespace

// Last year's settings file is looked for in the folder of this program's settings file.
std::string PriorYearSettingsPath() {
    return pf::folderOf(pf::settingsPath()) + "Quorva 2001.ini";
}

std::string PickPriorYearFile() {
    pf::FileDialogSpec spec;
    spec.open = true;
    spec.title = "Select Quorva 2001 Return";
    spec.filter = "2001 Tax Return Files (*.ta1, *.bak)|*.ta1;*.bak||";
    spec.mustExist = true;
    spec.hideReadOnly = true;
    const std::string settings = PriorYearSettingsPath();
    // With no settings file, or no LAST FILE OPENED entry in it, initialDir stays unset.
    if (pf::fileExists(settings)) {
        const pf::Profile lastYear(settings);
        const std::string last = lastYear.getString("DATA", "LAST FILE OPENED");
        if (!last.empty())
            spec.initialDir = pf::folderOf(last);
    }
    return pf::fileDialog(spec);
}

// askFirst is true when called from ImportPriorYearFile and false from OfferPriorYearImport.
int ImportPriorYear(CTaxDoc& doc, const std::string& path, bool askFirst) {
    CModuleList& modules = doc.modules();
    // Asked only when some federal copy holds the user's entries; any answer but Yes returns 0
    // with no message.
    if (askFirst && ReturnHoldsData(modules) &&
        pf::messageBox("Importing a return will remove all previously entered data.\n\nDo you "
                       "wish to continue?",
                       pf::MB_YESNO | pf::MB_ICONQUESTION) != pf::IDYES)
        return 0;
    // MakeWritable tries to clear the read-only attribute, and fails only when the attribute is
    // still set afterwards.
    if (!CTaxDoc::MakeWritable(path)) {
        stop("Unable to import file %s.\n\nFile is currently set to Read-Only. You must turn OFF "
             "the Read-Only attribute, then attempt to import again.",
             path);
        return 0;
    }
    CMemDataFile prior;
    if (prior.Open(path) != 1) {
        stop("Unable to open file %s.", path);
        return 0;
    }
    // The file is closed before its sections are read; the reads below go through the same object.
    prior.Close(false);
    const std::string appData = sections::ReadShortText(prior, sections::kAppData);
    // Token 1 must be exactly 2001, and token 3 must be FINAL in any letter case.
    if (ReadToken(appData, 1, ' ') != "2001" || !pf::iequals(ReadToken(appData, 3, ' '), "FINAL")) {
        stop("Unable to import file %s.\n\nFile was not created by the final version of Quorva "
             "2001.",
             path);
        return 0;
    }
    // The wait cursor stays through the reset and the import, until the function returns.
    pf::WaitCursor wait;
    if (askFirst) {
        // Dependent modules that are active now are remembered, so ResetAll does not leave them
        // inactive.
        std::vector<CTaxModule*> activeStates;
        for (int n = 1; n <= modules.GetCount(); ++n) {
            CTaxModule* module = modules.GetByNumber(n);
            if (module->IsActive() && module->formManager() &&
                module->formManager()->IsDependentModule())
                activeStates.push_back(module);
        }
        modules.ResetAll();
        // ResetAll empties the federal module too; a return always has its default forms.
        if (CTaxModule* federal = modules.federal(); federal && federal->formManager())
            federal->formManager()->CreateDefaultForms();
        for (CTaxModule* state : activeStates)
            state->SetActive(true);
    }
    if (!ImportSections(modules, prior)) {
        stop(kCannotImport, path);
        return 0;
    }
    doc.SetReturnModified(true);
    return 1;
}

void ImportPriorYearCommand(CTaxDoc& doc) {
    pf::WaitCursor wait;
    runHomePageCommand();
    const std::string path = PickPriorYearFile();
    // An empty path means the dialog was cancelled, and nothing is imported.
    if (!path.empty())
        ImportPriorYearFile(doc, path);
}

bool ImportPriorYearFile(CTaxDoc& doc, const std::string& path) {
    if (!ImportPriorYear(doc, path, true))
        return false;
    // Views receive the kHintImported hint while the document is flagged as importing; the flag is
    // cleared afterwards.
    doc.SetImporting(true);
    doc.updateAllViews(kHintImported);
    doc.SetImporting(false);
    // Marked modified again after the views have updated, although ImportPriorYear already set it
    // once.
    doc.SetReturnModified(true);
    pf::messageBox(kComplete, pf::MB_OK | pf::MB_ICONINFORMATION);
    return true;
}

// The return here is new, so askFirst is false: there is no question and no reset of the modules.
void OfferPriorYearImport(CTaxDoc& doc) {
    CImportDlg dialog;
    if (pf::execDialog(dialog) != QDialog::Accepted)
        return;
    const std::string path = PickPriorYearFile();
    if (path.empty() || !ImportPriorYear(doc, path, false))
        return;
    doc.SetReturnModified(true);
    pf::messageBox(kComplete, pf::MB_OK | pf::MB_ICONINFORMATION);
}

} // namespace qv
