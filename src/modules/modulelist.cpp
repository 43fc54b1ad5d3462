/*
 * Keeps the single, process-wide list of tax modules and runs return loading and saving through
 * them. LoadModules puts the federal module at the front and then adds each state named in the
 * application profile's Modules section, so module number 1 is federal and states follow in scan
 * order. Active numbering counts only active modules. Each return load or save walks every module
 * against the shared return file held here, and changes to state activation end by calling the
 * optional menu-rebuild callback.
 */
#include "modules/modulelist.h"

#include "core/appsettings.h"
#include "core/texthelpers.h"
#include "modules/taxmodule.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "storage/memdatafile.h"
#include "storage/returnsections.h"

#include <quorva/formmanager.h>

namespace {

// Profile names longer than this are cut before they are upper-cased and looked up.
constexpr std::size_t kMaxModuleName = 64;

} // namespace

CModuleList::CModuleList() = default;

CModuleList::~CModuleList() {
    UnloadAll();
}

CModuleList& CModuleList::instance() {
    static CModuleList list;
    return list;
}

// Returns 0 without scanning states if the federal module fails to load. m_federal is set before
// the scan because each state's Load looks up the federal module to attach to its managers.
int CModuleList::LoadModules() {
    auto federal = std::make_unique<CTaxModule>(this);
    if (!federal->Load("FEDERAL"))
        return 0;
    federal->SetActiveFlag(true);
    m_federal = federal.get();
    m_modules.insert(m_modules.begin(), std::move(federal));
    ScanInstalledModules();
    return 1;
}

// Adds each profile-listed module that is not in the list yet, skipping empty names and
// duplicates. Every path returns 1; *newFound says whether anything was added.
int CModuleList::ScanInstalledModules(bool* newFound) {
    if (newFound)
        *newFound = false;
    // Installers are other processes: read what they wrote since the last look.
    pf::Profile::app().sync();
    // The profile may have been changed by another process, so it is synced before its entries are
    // read.
    for (std::string name : pf::Profile::app().entries("Modules")) {
        name = pf::upper(name.substr(0, kMaxModuleName));
        if (name.empty() || FindByName(name))
            continue;
        auto module = std::make_unique<CTaxModule>(this);
        // A state that does not load is left out without a word.
        if (!module->Load(name))
            continue;
        m_modules.push_back(std::move(module));
        if (newFound)
            *newFound = true;
    }
    return 1;
}

// Prepares the modules for a new return: each state is unlinked from the federal form manager and
// deactivated, and every module, federal included, has its forms cleared.
void CModuleList::ResetAll() {
    CFormManager* federalFm = m_federal ? m_federal->formManager() : nullptr;
    for (auto& module : m_modules) {
        if (module.get() != m_federal) {
            if (federalFm && module->formManager())
                federalFm->UnlinkStateModule(module->formManager());
            module->SetActiveFlag(false);
        }
        if (module->formManager())
            module->formManager()->ClearAll();
    }
    RebuildStateMenus();
}

void CModuleList::UnloadAll() {
    // States first: they hold pointers to the federal managers.
    while (!m_modules.empty())
        m_modules.pop_back();
    // Popping from the back reaches index 0, the federal module, last.
    m_federal = nullptr;
}

CTaxModule* CModuleList::FindByName(const std::string& name) const {
    for (const auto& module : m_modules) {
        if (pf::iequals(module->GetModuleName(), name))
            return module.get();
    }
    return nullptr;
}

// Returns a 1-based position, or count+1 when the name is absent. With federal and two states an
// unknown name gives 4, so any result above GetCount means not found.
int CModuleList::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_modules.size(); ++i) {
        if (pf::iequals(m_modules[i]->GetModuleName(), name))
            return int(i) + 1;
    }
    return GetCount() + 1;
}

CTaxModule* CModuleList::GetByNumber(int n) const {
    // Numbers are 1-based; 0, negatives and numbers past the end give null.
    if (n < 1 || n > GetCount())
        return nullptr;
    return m_modules[std::size_t(n - 1)].get();
}

CTaxModule* CModuleList::FindByFormManager(const CFormManager* manager) const {
    for (const auto& module : m_modules) {
        if (module->formManager() == manager)
            return module.get();
    }
    return nullptr;
}

CTaxModule* CModuleList::FindByFormName(const std::string& formName) const {
    return FindByName(ModuleNameOfForm(formName));
}

int CModuleList::GetActiveCount() const {
    int count = 0;
    for (const auto& module : m_modules)
        count += module->IsActive() ? 1 : 0;
    return count;
}

// Counts only active modules. With federal active, CA inactive and NY active, n=2 returns NY. For
// n below 1 the counter never reaches zero, so the result is null.
CTaxModule* CModuleList::GetActive(int n) const {
    for (const auto& module : m_modules) {
        if (module->IsActive() && --n == 0)
            return module.get();
    }
    return nullptr;
}

void CModuleList::RebuildStateMenus() {
    if (m_rebuildMenus)
        m_rebuildMenus();
}

// Every module is initialised even after one fails, so all are reset; the result is 0 if any of
// them failed.
int CModuleList::InitEmptyReturn() {
    int result = 1;
    for (auto& module : m_modules) {
        if (!module->InitModule())
            result = 0;
    }
    RebuildStateMenus();
    return result;
}

// Fills the modules from the return file. m_federalMapped is reset first, so it stays false on
// every early return.
int CModuleList::LoadReturnData() {
    m_federalMapped = false;
    if (!m_returnFile)
        return 0;
    bool found = false;
    const std::string appData = qv::sections::ReadShortText(*m_returnFile, "APPDATA", &found);
    // An APPDATA entry whose first token is not the expected release is refused and an empty
    // return is made instead. A file with no APPDATA entry at all is loaded.
    if (found && ReadToken(appData, 1, ' ') != "2002") {
        pf::messageBox("Unable to load return data.\n\nThe file was not created by Quorva 2002.  "
                       "An empty return will be created.",
                       pf::MB_OK | pf::MB_ICONERROR);
        return InitEmptyReturn();
    }
    // All states are unlinked before loading. Dependent states link themselves again at the end of
    // their own successful load.
    CFormManager* federalFm = m_federal ? m_federal->formManager() : nullptr;
    for (auto& module : m_modules) {
        if (module.get() != m_federal && federalFm && module->formManager())
            federalFm->UnlinkStateModule(module->formManager());
    }
    for (auto& module : m_modules) {
        // A module whose sections cannot be read fails the open: opening it empty instead
        // would let the next save write the empty module over the user's data.
        if (!module->LoadModuleData()) {
            // The failing module is reset to empty and loading stops. Modules later in the list
            // are not loaded and keep whatever they held before.
            module->InitModule();
            return 0;
        }
        // Records whether the federal data had to be imported through the saved maps because the
        // version differed.
        if (module.get() == m_federal)
            m_federalMapped = module->lastLoadMapped();
    }
    RebuildStateMenus();
    // The form managers own the module data now; the next save writes it afresh.
    qv::sections::RemoveEntriesIf(*m_returnFile, qv::sections::IsModuleSection);
    return 1;
}

namespace {

// The header comment of a saved return: the taxpayer's last, first and middle name, SSN and
// e-mail address from the federal module, joined with ",".
std::string headerComment(const CModuleList& modules) {
    CTaxModule* federal = modules.federal();
    std::string comment;
    const char* separator = "";
    for (const char* field :
         {"TaxpayerLName", "TaxpayerFName", "TaxpayerMName", "TaxpayerSSN", "ClientEmail"}) {
        comment += separator;
        if (federal)
            comment += federal->GetFieldText(field);
        separator = ",";
    }
    return comment;
}

} // namespace

// Old module sections are removed first, so form kinds or copies that no longer exist leave no
// entries behind. Then APPDATA, the product code when one is set, and each module's sections are
// written. The first failed write returns 0 at once, before the header comment is set.
int CModuleList::SaveReturnData() {
    if (!m_returnFile)
        return 0;
    CMemDataFile& file = *m_returnFile;
    qv::sections::RemoveEntriesIf(file, qv::sections::IsModuleSection);
    if (!qv::sections::PutText(file, qv::sections::kAppData, qv::sections::BuildAppData()))
        return 0;
    const std::string productCode = qv::settings::getString("DATA", "SOURCE_CODE");
    if (!productCode.empty() &&
        !qv::sections::PutText(file, qv::sections::kProductCode, productCode))
        return 0;
    for (auto& module : m_modules) {
        if (!module->SaveModuleData())
            return 0;
    }
    file.SetComment(headerComment(*this));
    return 1;
}

std::string ModuleNameOfForm(const std::string& formName) {
    // The first two characters are the module prefix, upper-cased. "us1040" gives FEDERAL and
    // "CA540" gives CA; a one-character name gives that character.
    const std::string prefix = pf::upper(formName.substr(0, 2));
    return prefix == "US" ? "FEDERAL" : prefix;
}
