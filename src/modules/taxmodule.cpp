/*
 * Wraps one tax module: the calculation library and the form manager it creates, a print manager,
 * and the module's data file, opened for shared reading. For the federal module the print manager
 * comes from a separate library; for a state it comes from the state's calculation library. A
 * state attaches to the federal managers when it loads, and it is linked into the federal form
 * manager while it is active. Return data is kept in the owner's shared memory file under
 * MODDATA_, MODMAP_, FORMMAP_ and FORMDATA_ entries keyed by module name. When the saved version
 * differs from the loaded one, that data is imported through the saved maps.
 */
#include "modules/taxmodule.h"

#include "core/texthelpers.h"
#include "modules/modulelist.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "storage/datafile.h"
#include "storage/memdatafile.h"
#include "storage/returnsections.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>
#include <quorva/printmanager.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kNameSize = QV_NAME_SIZE;

// Visits every copy of every form kind of a form manager until `visit` answers true.
template <typename Visit>
bool anyCopy(CFormManager* fm, Visit visit) {
    if (!fm)
        return false;
    // Form kinds and copy ordinals both start at 1. A null copy is skipped; it does not end the
    // walk.
    const int forms = fm->GetFormCount();
    for (int form = 1; form <= forms; ++form) {
        const int copies = fm->GetCopyCount(form);
        for (int ordinal = 1; ordinal <= copies; ++ordinal) {
            CFormCopy* copy = fm->GetFormCopy(form, ordinal);
            if (copy && visit(form, copy))
                return true;
        }
    }
    return false;
}

} // namespace

CTaxModule::CTaxModule(CModuleList* owner)
    : m_owner(owner), m_dataFile(std::make_unique<CDataFile>()) {}

CTaxModule::~CTaxModule() {
    Unload();
}

// The text getters return an empty string when no form manager is loaded. Otherwise the callback
// gets a zeroed buffer of size+1 bytes but is told only size, and the last byte is forced to zero.
// Size 64, for example, allocates 65 bytes, so the result always ends at the first NUL even if the
// callback fills all 64.
template <typename Fill>
std::string CTaxModule::text(int size, Fill fill) const {
    if (!m_formManager)
        return {};
    std::vector<char> buffer(std::size_t(size) + 1, '\0');
    fill(buffer.data(), size);
    buffer[std::size_t(size)] = '\0';
    return buffer.data();
}

bool CTaxModule::IsFederal() const {
    return m_formManager && m_formManager->IsFederal() != 0;
}

// Any failing step unloads everything loaded so far and returns 0, so a failed module holds no
// library or manager. FEDERAL loads FEDCALC.so and CA loads CACALC.so; the data file is the
// upper-cased name with .DAT.
int CTaxModule::Load(const std::string& name) {
    Unload();
    const std::string dir = pf::progDir();
    const std::string upperName = pf::upper(name);
    if (!loadFormManager(dir + (upperName == "FEDERAL" ? "FED" : upperName) + "CALC.so")) {
        Unload();
        return 0;
    }
    // The details store belongs to the owner and is shared by every module's form and print
    // managers.
    m_formManager->SetDetailsStore(m_owner->detailsStore());
    if (m_dataFile->Open(pf::findFile(dir + upperName + ".DAT"), CDataFile::readShared) != 1) {
        Unload();
        return 0;
    }
    // Name and version come from the form manager, not from the argument, so later lookups by name
    // compare against the manager's own name.
    m_name = text(kNameSize, [this](char* b, int n) { m_formManager->GetModuleName(b, n); });
    m_version = text(kNameSize, [this](char* b, int n) { m_formManager->GetModuleVersion(b, n); });
    CTaxModule* federal = m_owner->federal();
    // The federal module makes its default forms here. A state attaches only when a federal module
    // is already in the list, so a state loaded before it stays unattached.
    if (m_formManager->IsFederal()) {
        if (!m_formManager->CreateDefaultForms()) {
            Unload();
            return 0;
        }
    } else if (federal && federal != this) {
        m_formManager->AttachFederal(federal->formManager());
    }
    // The print manager is loaded after the form manager because the library choice depends on
    // IsFederal.
    if (!loadPrintManager(dir)) {
        Unload();
        return 0;
    }
    m_printManager->AttachFormManager(m_formManager);
    // A state's print manager is also given both federal managers, so it can reach federal forms.
    if (!m_formManager->IsFederal() && federal && federal != this) {
        m_printManager->AttachFederalFormManager(federal->formManager());
        m_printManager->AttachFederalPrintManager(federal->printManager());
    }
    m_printManager->SetDetailsStore(m_owner->detailsStore());
    return 1;
}

// Missing CreateFormManager or a null manager returns false. ExplainFieldCalculation is optional:
// without it m_explain stays null and ExplainField returns false. When Initialize fails the
// manager is released here, while the library stays loaded until Unload.
bool CTaxModule::loadFormManager(const std::string& path) {
    m_calcLibrary = pf::Library::load(pf::findFile(path));
    if (!m_calcLibrary)
        return false;
    auto create =
        reinterpret_cast<CreateFormManagerProc>(m_calcLibrary->resolve("CreateFormManager"));
    if (!create)
        return false;
    m_formManager = create();
    if (!m_formManager)
        return false;
    m_explain = reinterpret_cast<ExplainFieldCalculationProc>(
        m_calcLibrary->resolve("ExplainFieldCalculation"));
    if (!m_formManager->Initialize()) {
        m_formManager->Release();
        m_formManager = nullptr;
        return false;
    }
    return true;
}

bool CTaxModule::loadPrintManager(const std::string& dir) {
    pf::Library* library = m_calcLibrary;
    // Only the federal module has a separate print library; a state resolves CreatePrintManager
    // from its calculation library.
    if (m_formManager->IsFederal()) {
        m_printLibrary = pf::Library::load(pf::findFile(dir + "FEDPRINT.so"));
        library = m_printLibrary;
    }
    if (!library)
        return false;
    auto create = reinterpret_cast<CreatePrintManagerProc>(library->resolve("CreatePrintManager"));
    if (!create)
        return false;
    m_printManager = create();
    if (!m_printManager)
        return false;
    if (!m_printManager->Initialize()) {
        m_printManager->Release();
        m_printManager = nullptr;
        return false;
    }
    return true;
}

// Objects are released before the libraries that created them, and the print manager before the
// form manager it is attached to. Every member is nulled or cleared, so a second call does nothing
// more.
void CTaxModule::Unload() {
    if (m_printManager) {
        m_printManager->Release();
        m_printManager = nullptr;
    }
    if (m_printLibrary) {
        m_printLibrary->release();
        m_printLibrary = nullptr;
    }
    if (m_dataFile->IsOpen())
        m_dataFile->Close(true);
    if (m_formManager) {
        m_formManager->Release();
        m_formManager = nullptr;
    }
    m_explain = nullptr;
    if (m_calcLibrary) {
        m_calcLibrary->release();
        m_calcLibrary = nullptr;
    }
    m_name.clear();
    m_version.clear();
}

// Returns 0 without a form manager. Federal gets fresh default copies, and the result is that
// call's result.
int CTaxModule::InitModule() {
    if (!m_formManager)
        return 0;
    if (m_formManager->IsFederal()) {
        // The default copies are made once; the previous return's copies must go first.
        m_formManager->ClearAll();
        return m_formManager->CreateDefaultForms();
    }
    // A state is unlinked from federal, cleared and made inactive; this path returns 1.
    if (CTaxModule* federal = m_owner->federal(); federal && federal->formManager())
        federal->formManager()->UnlinkStateModule(m_formManager);
    m_formManager->ClearAll();
    m_active = false;
    return 1;
}

// Does nothing for federal, without a form manager, or when the flag already matches. Turning on
// makes the default forms before linking to federal; turning off unlinks before clearing. Either
// change ends by rebuilding the state menus.
void CTaxModule::SetActive(bool on) {
    if (!m_formManager || IsFederal() || m_active == on)
        return;
    CTaxModule* federal = m_owner->federal();
    CFormManager* federalFm = federal ? federal->formManager() : nullptr;
    if (on) {
        m_formManager->CreateDefaultForms();
        if (federalFm)
            federalFm->LinkStateModule(m_formManager);
    } else {
        if (federalFm)
            federalFm->UnlinkStateModule(m_formManager);
        m_formManager->ClearAll();
    }
    m_active = on;
    m_owner->RebuildStateMenus();
}

bool CTaxModule::HasOpenForms() const {
    return anyCopy(m_formManager,
                   [](int, CFormCopy* copy) { return copy->TestFlag(CF_OPEN) != 0; });
}

bool CTaxModule::HasOverriddenFields() const {
    // Field numbers are 1-based for each form kind; the walk stops at the first overridden field
    // of any copy.
    return anyCopy(m_formManager, [this](int form, CFormCopy* copy) {
        const int fields = m_formManager->GetFieldCount(form);
        for (int n = 1; n <= fields; ++n) {
            CField* field = copy->GetField(n);
            if (field && field->TestFlag(FF_OVERRIDDEN))
                return true;
        }
        return false;
    });
}

bool CTaxModule::IsFormUserModified(const std::string& formName) const {
    if (!m_formManager)
        return false;
    // FindForm answers 0 for an unknown form name, which counts as not modified.
    const int form = m_formManager->FindForm(formName.c_str());
    if (form == 0)
        return false;
    const int copies = m_formManager->GetCopyCount(form);
    for (int ordinal = 1; ordinal <= copies; ++ordinal) {
        CFormCopy* copy = m_formManager->GetFormCopy(form, ordinal);
        if (copy && copy->TestFlag(CF_USERMODIFIED))
            return true;
    }
    return false;
}

int CTaxModule::CanPrintForm(int form) const {
    return m_printManager ? m_printManager->CanPrintForm(form) : 0;
}

// Removes every return-file entry whose name starts with DL_ or DN_ followed by this module's
// name, then makes the default forms again. Names are collected first and removed afterwards, so
// the indexed walk over the file is not disturbed by removals.
void CTaxModule::DropModuleDetails() {
    if (CMemDataFile* file = m_owner->returnFile()) {
        const std::string lines = "DL_" + m_name;
        const std::string notes = "DN_" + m_name;
        std::vector<std::string> doomed;
        for (int i = 0; i < file->GetCount(); ++i) {
            std::string entry;
            if (file->GetName(i, entry) &&
                (entry.rfind(lines, 0) == 0 || entry.rfind(notes, 0) == 0))
                doomed.push_back(entry);
        }
        for (const std::string& entry : doomed)
            file->Remove(entry);
    }
    if (m_formManager)
        m_formManager->CreateDefaultForms();
}

std::string CTaxModule::GetModuleTitle() const {
    return text(QV_NAME_SIZE, [this](char* b, int n) { m_formManager->GetModuleTitle(b, n); });
}

std::string CTaxModule::GetFormName(int form) const {
    return text(QV_NAME_SIZE, [&](char* b, int n) { m_formManager->GetFormName(b, n, form); });
}

std::string CTaxModule::GetFormTitle(int form) const {
    return text(QV_TITLE_SIZE, [&](char* b, int n) { m_formManager->GetFormTitle(b, n, form); });
}

std::string CTaxModule::GetFieldName(int form, int field) const {
    return text(QV_NAME_SIZE,
                [&](char* b, int n) { m_formManager->GetFieldName(b, n, form, field); });
}

std::string CTaxModule::GetFormLongTitle(int form) const {
    return text(QV_LONGTEXT_SIZE,
                [&](char* b, int n) { m_formManager->GetFormLongTitle(b, n, form); });
}

std::string CTaxModule::GetNewCopyInterviewTarget(int form) const {
    return text(QV_LONGTEXT_SIZE,
                [&](char* b, int n) { m_formManager->GetNewCopyInterviewTarget(b, n, form); });
}

std::string CTaxModule::GetCopyInterviewTarget(CFormCopy* copy) const {
    return text(QV_LONGTEXT_SIZE,
                [&](char* b, int n) { m_formManager->GetCopyInterviewTarget(b, n, copy); });
}

// A null copy gives an empty string.
std::string CTaxModule::GetCopyTitle(CFormCopy* copy) const {
    if (!copy)
        return {};
    return text(QV_LONGTEXT_SIZE, [&](char* b, int n) { copy->GetCopyTitle(b, n); });
}

std::string CTaxModule::GetFieldText(const std::string& fieldName) const {
    return text(QV_LONGTEXT_SIZE,
                [&](char* b, int n) { m_formManager->GetFieldText(b, n, fieldName.c_str()); });
}

int CTaxModule::GetFieldFlag(const std::string& fieldName) const {
    return m_formManager ? m_formManager->GetFieldFlag(fieldName.c_str()) : 0;
}

std::int64_t CTaxModule::GetFieldValue(const std::string& fieldName) const {
    return m_formManager ? m_formManager->GetFieldValue(fieldName.c_str()) : 0;
}

// m_lastLoadMapped is reset first, so it is true only after a successful mapped load. On failure
// the forms are cleared, so the module is left empty rather than half-filled.
int CTaxModule::LoadModuleData() {
    m_lastLoadMapped = false;
    CMemDataFile* file = m_owner->returnFile();
    if (!m_formManager || !file)
        return 0;
    const int result = loadSections(*file);
    if (!result)
        m_formManager->ClearAll();
    return result;
}

int CTaxModule::loadSections(CMemDataFile& file) {
    namespace sec = qv::sections;
    CTaxModule* federal = m_owner->federal();
    CFormManager* federalFm = federal ? federal->formManager() : nullptr;
    // Dependent modules also need the federal module's map when their data is imported.
    const bool dependent = m_formManager->IsDependentModule() != 0;
    if (IsFederal())
        m_active = true;
    // A dependent state is unlinked while its forms are rebuilt, and linked again only after a
    // complete load.
    if (dependent && federalFm && federal != this)
        federalFm->UnlinkStateModule(m_formManager);
    m_formManager->ClearAll();

    bool found = false;
    const std::string modData = sec::ReadShortText(file, "MODDATA_" + m_name, &found);
    if (!found) {
        // A module new to this return.
        if (IsFederal())
            return m_formManager->CreateDefaultForms();
        // A state with no MODDATA entry is inactive and loads nothing more.
        m_active = false;
        return 1;
    }
    // MODDATA holds the saved version, plus ACTIVE for an active state. Only the first two
    // space-separated tokens are compared. Saved "3 1 ACTIVE" against loaded "3 2" is mapped,
    // while saved "3 2 ACTIVE" against "3 2" loads the blobs directly.
    const std::string savedVersion = ReadToken(modData, 1, ' ');
    const bool mapped = savedVersion != ReadToken(m_version, 1, ' ') ||
                        ReadToken(modData, 2, ' ') != ReadToken(m_version, 2, ' ');
    std::string moduleMap;
    std::string federalMap;
    // Mapped data needs this module's map, and a dependent module needs the federal map as well;
    // either one missing fails the load.
    if (mapped) {
        moduleMap = sec::ReadBlob(file, "MODMAP_" + m_name, &found);
        if (!found)
            return 0;
        if (dependent) {
            federalMap = sec::ReadBlob(file, "MODMAP_" + federal->GetModuleName(), &found);
            if (!found)
                return 0;
        }
    }
    // The federal module stays active; a state is active only if its third MODDATA token is
    // ACTIVE.
    if (!IsFederal())
        m_active = ReadToken(modData, 3, ' ') == "ACTIVE";
    if (!m_active)
        return 1;

    // Every FORMDATA entry of this module, as SaveModuleData names them, is loaded in file order.
    // Entries of other modules or without a form part are skipped.
    for (int i = 0; i < file.GetCount(); ++i) {
        std::string name;
        file.GetName(i, name);
        const std::string form = sec::NamePart(name, 3);
        if (sec::NamePart(name, 1) != "FORMDATA" || sec::NamePart(name, 2) != m_name ||
            form.empty())
            continue;
        const std::string blob = sec::ReadBlob(file, name, &found);
        if (!found)
            return 0;
        if (mapped) {
            const std::string formMap =
                sec::ReadBlob(file, "FORMMAP_" + m_name + "_" + form, &found);
            if (!found)
                return 0;
            // The module maps the old layout onto the current one, using the saved version and the
            // three maps. The federal map is passed only for dependent modules.
            if (!m_formManager->ImportFormData(
                    form.c_str(), savedVersion.c_str(), moduleMap.data(), int(moduleMap.size()),
                    dependent ? federalMap.data() : nullptr, dependent ? int(federalMap.size()) : 0,
                    formMap.data(), int(formMap.size()), blob.data(), int(blob.size())))
                return 0;
            continue;
        }
        // Loading directly needs the form kind to exist under its saved name; an unknown name
        // fails the load.
        const int kind = m_formManager->FindForm(form.c_str());
        if (kind == 0)
            return 0;
        CFormCopy* copy = m_formManager->AddFormCopy(kind, 0, 0);
        // A blob the module refuses would leave an empty copy that the next save writes over
        // the user's data: the load fails instead.
        if (!copy || !copy->SetData(blob.data(), int(blob.size())))
            return 0;
    }
    // An import can leave kinds flagged FMF_ALWAYS without any copy; each such kind gets one, and
    // a failure to add it fails the load.
    if (mapped) {
        const int kinds = m_formManager->GetFormCount();
        for (int kind = 1; kind <= kinds; ++kind) {
            if (m_formManager->TestFormFlag(kind, FMF_ALWAYS) &&
                m_formManager->GetCopyCount(kind) == 0 && !m_formManager->AddFormCopy(kind, 1, 0))
                return 0;
        }
    }
    // Orphan copies are deleted before the full recalculation, so it sees only child copies that
    // still have a parent.
    DeleteOrphanCopies();
    m_formManager->RecalculateAll();
    if (dependent && federalFm && federal != this)
        federalFm->LinkStateModule(m_formManager);
    m_lastLoadMapped = mapped;
    if (mapped && IsFederal()) {
        // Saved places point into the old layout of the forms.
        file.Remove(sec::kHistory);
        file.Remove(sec::kPageStack);
        // The DATA profile entries under these names are dropped as well.
        for (const char* entry : {"ExpMod", "ExpCat", "ExpForm", "ExpCopy", "ExpField"})
            pf::Profile::app().deleteEntry("DATA", entry);
    }
    return 1;
}

// Writes MODDATA, then the module map, then for each form kind with copies its form map and one
// FORMDATA entry per copy named by copy number, for example FORMDATA_CA_540_2. Negative sizes
// count as zero, and an empty map is still written, so a mapped load finds the entry. Any failed
// write returns 0 at once.
int CTaxModule::SaveModuleData() {
    namespace sec = qv::sections;
    CMemDataFile* file = m_owner->returnFile();
    if (!m_formManager || !file)
        return 0;
    // " ACTIVE" is appended only for an active module; the load reads it back as the third token.
    if (!sec::PutText(*file, "MODDATA_" + m_name, m_version + (m_active ? " ACTIVE" : "")))
        return 0;
    std::string map(std::size_t(std::max(0, m_formManager->GetModuleMapSize())), '\0');
    if (!map.empty() && !m_formManager->GetModuleMap(map.data(), int(map.size())))
        return 0;
    if (!file->Put("MODMAP_" + m_name, map.data(), std::uint32_t(map.size())))
        return 0;
    const int kinds = m_formManager->GetFormCount();
    for (int kind = 1; kind <= kinds; ++kind) {
        const int copies = m_formManager->GetCopyCount(kind);
        if (copies == 0)
            continue;
        const std::string form = GetFormName(kind);
        std::string formMap(std::size_t(std::max(0, m_formManager->GetFormMapSize(kind))), '\0');
        if (!formMap.empty() &&
            !m_formManager->GetFormMap(kind, formMap.data(), int(formMap.size())))
            return 0;
        if (!file->Put("FORMMAP_" + m_name + "_" + form, formMap.data(),
                       std::uint32_t(formMap.size())))
            return 0;
        for (int ordinal = 1; ordinal <= copies; ++ordinal) {
            CFormCopy* copy = m_formManager->GetFormCopy(kind, ordinal);
            if (!copy)
                continue;
            std::string blob(std::size_t(std::max(0, copy->GetDataSize())), '\0');
            if (!blob.empty() && !copy->GetData(blob.data(), int(blob.size())))
                return 0;
            const std::string name =
                "FORMDATA_" + m_name + "_" + form + "_" + std::to_string(copy->GetCopyNumber());
            if (!file->Put(name, blob.data(), std::uint32_t(blob.size())))
                return 0;
        }
    }
    return 1;
}

// For kinds made from a parent copy, in this module or the federal one, deletes each copy that has
// no parent copy. Its detail entries are removed too, named with a three-digit copy number, for
// example DL_CA_540_002 for copy 2.
void CTaxModule::DeleteOrphanCopies() {
    if (!m_formManager)
        return;
    CMemDataFile* file = m_owner->returnFile();
    const int kinds = m_formManager->GetFormCount();
    for (int kind = 1; kind <= kinds; ++kind) {
        if (!m_formManager->IsMadeFromParent(kind) && !m_formManager->IsMadeFromFederalParent(kind))
            continue;
        const std::string form = GetFormName(kind);
        int ordinal = 1;
        // The copy count is read on every pass because each deletion shrinks it.
        while (ordinal <= m_formManager->GetCopyCount(kind)) {
            CFormCopy* copy = m_formManager->GetFormCopy(kind, ordinal);
            if (!copy || copy->GetParentCopy()) {
                ++ordinal;
                continue;
            }
            if (file) {
                char lines[256];
                char notes[256];
                std::snprintf(lines, sizeof lines, "DL_%s_%s_%03d", m_name.c_str(), form.c_str(),
                              copy->GetCopyNumber());
                std::snprintf(notes, sizeof notes, "DN_%s_%s_%03d", m_name.c_str(), form.c_str(),
                              copy->GetCopyNumber());
                qv::sections::RemoveEntriesIf(*file, [&](const std::string& entry) {
                    return entry.rfind(lines, 0) == 0 || entry.rfind(notes, 0) == 0;
                });
            }
            // The ordinal stays in place after a deletion because the next copy moves into it. It
            // advances when the delete fails or the count does not drop, so the loop always ends.
            const int before = m_formManager->GetCopyCount(kind);
            // The next copy moves into this place; a manager that keeps the copy (or makes
            // the kind again at once) must not hold the loop here.
            if (!m_formManager->DeleteFormCopy(copy) || m_formManager->GetCopyCount(kind) >= before)
                ++ordinal;
        }
    }
}

// Asks the library for the explanation with 32 input slots. A count above that is the number
// needed, so the call is made again with a buffer of that size. A field with 40 inputs returns 40,
// the buffer grows to 40 and the second call fills it. A negative count from either call returns
// false.
bool CTaxModule::ExplainField(CFormCopy* copy, int field, Explanation& out) const {
    if (!m_explain || !m_formManager || !copy)
        return false;
    char formula[512] = "";
    char rule[1024] = "";
    std::vector<QvTraceInput> inputs(32);
    int count = m_explain(m_formManager, copy, field, formula, int(sizeof formula), rule,
                          int(sizeof rule), inputs.data(), int(inputs.size()));
    if (count < 0)
        return false;
    if (count > int(inputs.size())) {
        inputs.resize(std::size_t(count));
        count = m_explain(m_formManager, copy, field, formula, int(sizeof formula), rule,
                          int(sizeof rule), inputs.data(), int(inputs.size()));
        if (count < 0)
            return false;
    }
    // The kept size is the smaller of count and buffer size. If the second call reports 45 into 40
    // slots, only the 40 filled ones are kept.
    inputs.resize(std::size_t(std::min(count, int(inputs.size()))));
    out = {formula, rule, std::move(inputs)};
    return true;
}
