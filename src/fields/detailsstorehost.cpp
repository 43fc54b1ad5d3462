/*
 * Implements the details store over the open return file. A field's line-item list and note are
 * data-file entries whose names are built from the module, form, copy, field and element, and the
 * size and read calls look those entries up. Print items are gathered in a vector that print
 * managers fill through AddPrintItem. ResetPrintItems first clears each active module's print
 * manager and then the list; the list never deletes the items it holds.
 */
#include "fields/detailsstorehost.h"

#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "storage/memdatafile.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>
#include <quorva/printmanager.h>

#include <cstdio>
#include <vector>

namespace {

// Example: prefix "DL", module "US", form "F1040", copy 2, field "L7", element 0 gives
// "DL_US_F1040_002_L7_000". A null field, copy or form manager gives an empty name.
std::string entryName(const char* prefix, CField* field) {
    if (!field)
        return {};
    CFormCopy* copy = field->GetCopy();
    CFormManager* fm = copy ? copy->GetFormManager() : nullptr;
    if (!fm)
        return {};
    char module[QV_NAME_SIZE] = {};
    char form[QV_NAME_SIZE] = {};
    char name[QV_NAME_SIZE] = {};
    fm->GetModuleName(module, sizeof module);
    fm->GetFormName(form, sizeof form, copy->GetFormIndex());
    fm->GetFieldName(name, sizeof name, copy->GetFormIndex(), field->GetFieldNumber());
    char entry[4 * QV_NAME_SIZE];
    std::snprintf(entry, sizeof entry, "%s_%s_%s_%03d_%s_%03d", prefix, module, form,
                  copy->GetCopyNumber(), name, field->GetElementIndex());
    return entry;
}

} // namespace

CDetailsStoreHost::CDetailsStoreHost(CModuleList& modules, CMemDataFile& returnFile)
    : m_modules(modules), m_returnFile(returnFile) {}

std::string CDetailsStoreHost::detailsListName(CField* field) {
    return entryName("DL", field);
}

std::string CDetailsStoreHost::detailsNoteName(CField* field) {
    return entryName("DN", field);
}

// An empty name gives 0 without asking the file.
int CDetailsStoreHost::entrySize(const std::string& name) const {
    return name.empty() ? 0 : int(m_returnFile.GetLength(name));
}

// Reads the whole entry or nothing. It returns 0 when there is no entry, the buffer is null, the
// buffer is smaller than the entry, or Get fails.
int CDetailsStoreHost::readEntry(const std::string& name, void* buffer, int size) {
    const int length = entrySize(name);
    if (length == 0 || !buffer || size < length)
        return 0;
    return m_returnFile.Get(name, buffer) ? length : 0;
}

int CDetailsStoreHost::GetDetailsListSize(CField* field) {
    return entrySize(detailsListName(field));
}

int CDetailsStoreHost::ReadDetailsList(CField* field, void* buffer, int size) {
    return readEntry(detailsListName(field), buffer, size);
}

int CDetailsStoreHost::GetDetailsNoteSize(CField* field) {
    return entrySize(detailsNoteName(field));
}

int CDetailsStoreHost::ReadDetailsNote(CField* field, void* buffer, int size) {
    return readEntry(detailsNoteName(field), buffer, size);
}

void CDetailsStoreHost::AddPrintItem(CPrintItem* item) {
    if (item)
        m_printItems.push_back(item);
}

void CDetailsStoreHost::ResetPrintItems() {
    // Active modules are indexed from 1 through the count.
    for (int n = 1; n <= m_modules.GetActiveCount(); ++n) {
        if (CPrintManager* pm = m_modules.GetActive(n)->printManager())
            pm->ClearItems();
    }
    m_printItems.clear();
}

// An index outside the list gives null.
CPrintItem* CDetailsStoreHost::GetPrintItem(int index) {
    if (index < 0 || std::size_t(index) >= m_printItems.size())
        return nullptr;
    return m_printItems[std::size_t(index)];
}

int CDetailsStoreHost::GetPrintItemCount() {
    return int(m_printItems.size());
}
