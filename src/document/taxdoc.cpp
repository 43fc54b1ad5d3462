/*
 * Binds the tax return document to its data file on disk. It creates the scratch return, saves,
 * asks to save, and opens returns with read-only, password, prior-year and damaged-header checks.
 * Opening runs OpenReturnFile, then OpenDocumentFile, OnOpenDocument and loadReturn. A refused
 * open puts the previous return back through refuse, or through restorePrevious once loading has
 * begun. The DATA/LAST FILE OPENED and DATA/CLOSED settings are read and written along these
 * paths. SetReturnModified keeps the document's modified flag and the federal Modified check box
 * in step.
 */
#include "document/taxdoc.h"

#include "core/appcontext.h"
#include "core/appsettings.h"
#include "core/historylist.h"
#include "core/pagestack.h"
#include "core/texthelpers.h"
#include "document/priorimport.h"
#include "document/returnpassword.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "storage/historyblob.h"
#include "storage/memdatafile.h"
#include "storage/returnsections.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <cstdio>
#include <fstream>

namespace {

constexpr const char* kCannotCreate =
    "Unable to create an Untitled return.\nPlease verify you have room on your drive.";
constexpr const char* kCannotOpen =
    "Unable to open %s file. Please verify the file still exists on your computer.";
constexpr const char* kReadOnly =
    "Unable to open file %s.\n\nFile is currently set to Read-Only. You must turn OFF the "
    "Read-Only attribute, then attempt to open the file again.";
constexpr const char* kPasswordPrompt = "The return %s%s is password protected. Enter the "
                                        "correct password below and click the OK button.";
constexpr const char* kCannotSave = "Unable to save %s";
constexpr const char* kInvalidName = "Untitled is an invalid file name";
constexpr const char* kSaveChanges =
    "The currently opened return has been modified. \n\nDo you wish to save the changes?";
constexpr const char* kOfferBackup =
    "Unable to open \"%s\".\n\nWould you like to attempt to open the auto-backup file?";
constexpr const char* kBackupOpened =
    "Quorva successfully opened the auto-backup file \"%s\".\n\nTake a moment to review your "
    "most recent changes.";
constexpr const char* kPriorYearFile =
    "%s is a Quorva 2001 return. This year's program does not open last year's returns, so "
    "that they are never overwritten; their data is brought in with File > Import > Quorva "
    "2001 Return%s";
constexpr const char* kOfferImport = ".\n\nWould you like to import it into the open return now?";
constexpr long kHintSaved = 8;

// Sizes the result with a first snprintf that has no buffer, then writes into it. For example,
// "Unable to save %s" with "a.ta2" gives n = 20 and a 20-character string. The second argument is
// always passed and ignored by one-%s patterns, and a format error (n < 0) gives an empty string.
std::string format(const char* pattern, const std::string& a, const std::string& b = {}) {
    const int n = std::snprintf(nullptr, 0, pattern, a.c_str(), b.c_str());
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, a.c_str(), b.c_str());
    return out;
}

// The first 108 bytes carry the signature and a known format version.
bool HasValidHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // A file that cannot be opened, or is shorter than the header, is invalid.
    char header[CDataFile::headerSize] = {};
    in.read(header, sizeof header);
    if (in.gcount() != std::streamsize(sizeof header))
        return false;
    // The first 47 bytes must equal the first 47 bytes of CDataFile::signature.
    if (std::string(header, 47) != std::string(CDataFile::signature, 47))
        return false;
    const unsigned char* v = reinterpret_cast<const unsigned char*>(header + 100);
    // Bytes 100–103 are read as a little-endian 32-bit version, so bytes 02 00 00 00 give 2.
    const std::uint32_t version = v[0] | (v[1] << 8) | (v[2] << 16) | (std::uint32_t(v[3]) << 24);
    return version == CDataFile::version10 || version == CDataFile::version20;
}

// Only checks that the file opens for reading, and closes it again at once.
bool CanRead(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

} // namespace

// m_closedAtStartup holds the DATA/CLOSED setting as it stood when the document was made.
CTaxDoc::CTaxDoc(CModuleList& modules, CMemDataFile& file, qv::HistoryList& history,
                 qv::PageStack& pages)
    : m_modules(modules), m_file(file), m_history(history), m_pages(pages),
      m_closedAtStartup(qv::settings::getInt("DATA", "CLOSED") != 0) {}

std::string CTaxDoc::ScratchPath() {
    return pf::writableProgDir() + kScratchTitle;
}

// A return with no path, or whose file title matches kScratchTitle in any letter case, is the
// scratch return.
bool CTaxDoc::IsScratch() const {
    return pathName().empty() || pf::iequals(fileTitle(pathName()), kScratchTitle);
}

// Clears a set read-only attribute. True when the file does not exist or is writable afterwards.
bool CTaxDoc::MakeWritable(const std::string& path) {
    if (pf::fileExists(path) && pf::isReadOnly(path))
        pf::setReadOnly(path, false);
    return !pf::fileExists(path) || !pf::isReadOnly(path);
}

std::string CTaxDoc::PromptFileName(bool open, const std::string& title,
                                    const std::string& initialName) {
    pf::FileDialogSpec spec;
    spec.open = open;
    spec.title = title;
    spec.filter = "2002 Tax Return Files (*.ta2, *.bak)|*.ta2;*.bak||";
    spec.defaultExt = "ta2";
    const std::string last = qv::settings::getString("DATA", "LAST FILE OPENED");
    spec.initialDir = last.empty() ? pf::progDir() : pf::folderOf(last);
    spec.initialName = initialName;
    // Only an open dialog requires the file to exist; the overwrite prompt and read-only hiding
    // apply either way.
    spec.mustExist = open;
    spec.overwritePrompt = true;
    spec.hideReadOnly = true;
    return pf::fileDialog(spec);
}

void CTaxDoc::setPathName(const std::string& path, bool addToRecent) {
    // The scratch return is never recorded as LAST FILE OPENED nor added to the recent list. The
    // base setPathName is always called with false, because the recent list is handled here.
    const bool scratch = pf::iequals(fileTitle(path), kScratchTitle);
    pf::Document::setPathName(path, false);
    if (!scratch)
        qv::settings::writeString("DATA", "LAST FILE OPENED", pathName());
    if (addToRecent && !scratch)
        addToRecentList(pathName());
}

void CTaxDoc::SetReturnModified(bool modified) {
    setModifiedFlag(modified);
    CTaxModule* federal = m_modules.federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    if (!fm)
        return;
    // Mirrors the flag into the Modified check box of copy 1 of form USF1040. A missing module,
    // form, copy or field skips this silently, after the document flag is already set.
    const int form = fm->FindForm("USF1040");
    CFormCopy* copy = form ? fm->GetFormCopy(form, 1) : nullptr;
    const int number = form ? fm->FindField(form, "Modified", 0) : 0;
    CField* field = copy && number ? copy->GetField(number) : nullptr;
    if (!field)
        return;
    field->SetChecked(modified ? 1 : 0);
    field->Refresh();
}

void CTaxDoc::ClearHistory() {
    m_history.clear();
    m_pages.clear();
    SetHistoryIndex(0);
}

void CTaxDoc::SetHistoryIndex(int index) {
    m_history.setIndex(index);
}

// m_closedCleanly, set in OnOpenDocument, goes along to the history load.
bool CTaxDoc::LoadHistory() {
    return qv::LoadHistoryBlobs(m_file, m_history, m_pages, m_closedCleanly);
}

int CTaxDoc::SaveHistory() {
    return qv::SaveHistoryBlobs(m_file, m_history, m_pages);
}

bool CTaxDoc::CheckReturnPassword(const std::string& prompt) {
    return qv::CheckReturnPassword(m_file, prompt);
}

bool CTaxDoc::OnNewDocument() {
    if (auto* app = qv::AppContext::instance())
        app->setNewReturnFlag(true);
    {
        // One write of the settings file for these, not one each (each is two disk syncs);
        // closing the previous return notes its clean close there too.
        pf::Profile::Batch batch(pf::Profile::app());
        qv::settings::writeInt("DATA", "AUTOSAVE", 1);
        qv::settings::writeString("DATA", "LAST VIEW OPENED", "Interview");
        qv::settings::writeInt("DATA", "HISTORY INDEX", 0);
        ClearHistory();
        m_file.Close(true);
    }
    const std::string scratch = ScratchPath();
    // Create must return 1 and the modules must set up an empty return; if either fails,
    // kCannotCreate is shown and there is no new return.
    if (m_file.Create(scratch) != 1 || !m_modules.InitEmptyReturn()) {
        pf::messageBox(kCannotCreate, pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    // The scratch return starts unmodified and stays outside the recent list.
    m_file.Close(false);
    setModifiedFlag(false);
    setPathName(scratch, false);
    return true;
}

bool CTaxDoc::OnOpenDocument(const std::string& path) {
    m_loadTouched = false;
    // A clean close counts only if CLOSED was set both at startup and now. After the first open
    // m_closedAtStartup is true, so later opens go by the current setting alone.
    m_closedCleanly = m_closedAtStartup && qv::settings::getInt("DATA", "CLOSED") != 0;
    m_closedAtStartup = true;
    const std::string previous = pathName();
    // The previous return's places come back with it when the open is refused early.
    const qv::HistoryList keptHistory = m_history;
    const qv::PageStack keptPages = m_pages;
    ClearHistory();
    m_file.Close(true);
    // Puts back LAST FILE OPENED, reopens the previous file if there was one, and restores history
    // and pages. Used only before loading starts.
    const auto refuse = [&] {
        qv::settings::writeString("DATA", "LAST FILE OPENED", previous);
        m_file.Close(true);
        if (!previous.empty())
            m_file.Open(previous);
        m_history = keptHistory;
        m_pages = keptPages;
        return false;
    };
    if (!MakeWritable(path)) {
        pf::messageBox(format(kReadOnly, path), pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return refuse();
    }
    if (m_file.Open(path) != 1) {
        pf::messageBox(format(kCannotOpen, path), pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return refuse();
    }
    const std::string name = pf::fileName(path);
    const std::size_t dot = name.find_last_of('.');
    // Splits at the last dot, so "Return.ta2" gives base "Return" and ext ".ta2", and the prompt
    // reads "The return Return.ta2 is password protected…".
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (!CheckReturnPassword(format(kPasswordPrompt, base, ext))) {
        pf::messageBox(format(kCannotOpen, path), pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return refuse();
    }
    // From here the in-memory return may be partly replaced, so refuse is no longer enough;
    // OpenDocumentFile sees m_loadTouched and calls restorePrevious.
    m_loadTouched = true;
    if (!loadReturn(path)) {
        pf::messageBox(format(kCannotOpen, path), pf::MB_OK | pf::MB_ICONEXCLAMATION);
        // LAST FILE OPENED is cleared so the failed file is not kept as the last one opened.
        qv::settings::writeString("DATA", "LAST FILE OPENED", "");
        return false;
    }
    m_file.Close(false);
    SetReturnModified(false);
    qv::settings::writeString("DATA", "LAST FILE OPENED", path);
    return true;
}

// Reopens the file, then loads history before module data; any step that fails gives false.
bool CTaxDoc::loadReturn(const std::string& path) {
    m_file.Close(true);
    if (m_file.Open(path) != 1 || !LoadHistory() || !m_modules.LoadReturnData())
        return false;
    // Places saved against the old layout of the federal forms lead nowhere now.
    if (m_modules.federalWasMapped())
        ClearHistory();
    return true;
}

void CTaxDoc::restorePrevious(const std::string& previousPath) {
    // Only a named, existing return that loads again is brought back, unmodified and outside the
    // recent list; otherwise a new scratch return takes its place.
    const bool named =
        !previousPath.empty() && !pf::iequals(fileTitle(previousPath), kScratchTitle);
    if (named && pf::fileExists(previousPath) && loadReturn(previousPath)) {
        m_file.Close(false);
        SetReturnModified(false);
        setPathName(previousPath, false);
        return;
    }
    OnNewDocument();
}

bool CTaxDoc::OpenDocumentFile(const std::string& path) {
    // A Cancel to the save question stops the open before anything changes.
    if (!SaveModified())
        return false;
    const std::string previous = pathName();
    const bool wasModified = isModified();
    if (!OnOpenDocument(path)) {
        // Before loading began, only the modified flag needs putting back; after, the previous
        // return is reloaded.
        if (m_loadTouched)
            restorePrevious(previous);
        else
            setModifiedFlag(wasModified);
        return false;
    }
    setPathName(path, true);
    // onReturnOpened gets false after a file is opened and true after a new return.
    if (onReturnOpened)
        onReturnOpened(false);
    return true;
}

bool CTaxDoc::NewDocumentFile() {
    if (!SaveModified())
        return false;
    return NewStartupDocument();
}

bool CTaxDoc::NewStartupDocument() {
    if (!OnNewDocument())
        return false;
    if (onReturnOpened)
        onReturnOpened(true);
    return true;
}

bool CTaxDoc::OpenReturnFile(const std::string& path) {
    // A missing or unreadable file is refused with no message.
    if (!pf::fileExists(path) || !CanRead(path))
        return false;
    // Last year's return is never bound to this document: the next save would replace it
    // with this year's. Its data comes in through the import instead.
    if (qv::sections::ReturnFileYear(path) == "2001") {
        // With no return bound to the document there is nothing to import into, so the user is
        // only told. Otherwise, Yes imports the file into the open return. Either way, the file
        // itself is not opened.
        if (pathName().empty()) {
            pf::messageBox(format(kPriorYearFile, path, "."), pf::MB_OK | pf::MB_ICONEXCLAMATION);
            return false;
        }
        if (pf::messageBox(format(kPriorYearFile, path, kOfferImport),
                           pf::MB_YESNO | pf::MB_ICONQUESTION) == pf::IDYES)
            qv::ImportPriorYearFile(*this, path);
        return false;
    }
    // A bad header leads to an offer to copy path plus ".bak" over the file. The open goes on,
    // with a notice, only when that copy succeeds and the new header is valid.
    if (!HasValidHeader(path)) {
        if (pf::messageBox(format(kOfferBackup, path), pf::MB_YESNO | pf::MB_ICONEXCLAMATION) !=
            pf::IDYES)
            return false;
        CMemDataFile backup;
        bool copied = false;
        if (backup.Open(path + ".bak") == 1)
            copied = backup.CopyTo(path) == 1;
        backup.Close(true);
        if (!copied || !HasValidHeader(path))
            return false;
        pf::messageBox(format(kBackupOpened, path), pf::MB_OK | pf::MB_ICONINFORMATION);
    }
    return OpenDocumentFile(path);
}

bool CTaxDoc::OnSaveDocument(const std::string& path) {
    // Save writes beside the target and renames it over, so a failure leaves the file on
    // disk as it was; it also binds the data file to `path` for the next save.
    const bool ok = SaveHistory() && m_modules.SaveReturnData() && m_file.Save(path) == 1;
    if (!ok) {
        pf::messageBox(format(kCannotSave, path), pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    SetReturnModified(false);
    // Views get kHintSaved only after a successful save.
    updateAllViews(kHintSaved);
    return true;
}

std::string CTaxDoc::ProposedFileName() const {
    CTaxModule* federal = m_modules.federal();
    // The trimmed CombNames of the federal module give "<names>'s 2002 Tax Return" plus
    // kExtension; blank names or no federal module give kDocName plus kExtension.
    const std::string names = federal ? TrimBlanks(federal->GetFieldText("CombNames")) : "";
    return (names.empty() ? std::string(kDocName) : names + "'s 2002 Tax Return") + kExtension;
}

bool CTaxDoc::DoSave(const std::string& path, bool replace) {
    std::string target = path;
    // An unnamed or scratch return asks for a name, and Cancel returns false.
    if (target.empty() || pf::iequals(fileTitle(target), kScratchTitle)) {
        target = PromptFileName(false, replace ? "Save As" : "Save Copy As", ProposedFileName());
        if (target.empty())
            return false;
        // A chosen name equal to the scratch title is refused.
        if (pf::iequals(fileTitle(target), kScratchTitle)) {
            pf::messageBox(kInvalidName, pf::MB_OK | pf::MB_ICONEXCLAMATION);
            return false;
        }
    }
    // The flag from before the attempt is put back when the save fails.
    const bool modified = isModified();
    bool ok = false;
    {
        pf::WaitCursor wait;
        ok = OnSaveDocument(target);
    }
    if (!ok) {
        setModifiedFlag(modified);
        return false;
    }
    // Save Copy As (replace false) writes the file but leaves the document's path as it was.
    if (replace)
        setPathName(target, true);
    return true;
}

bool CTaxDoc::DoFileSave() {
    return DoSave(pathName(), true);
}

bool CTaxDoc::SaveModified() {
    if (!isModified())
        return true;
    // Yes saves and returns the save's result, No goes on without saving, and Cancel stops.
    const int answer = pf::messageBox(kSaveChanges, pf::MB_YESNOCANCEL | pf::MB_ICONEXCLAMATION);
    if (answer == pf::IDCANCEL)
        return false;
    if (answer == pf::IDYES)
        return DoFileSave();
    return true;
}
