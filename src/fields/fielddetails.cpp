/*
 * Keeps a field's supporting line items and note as two named entries in the open return's
 * CMemDataFile, and removes them when a field or a whole form copy goes away. EncodeDetailsList
 * and DecodeDetailsList turn DetailItem values into fixed-size records behind a count byte and
 * back. ReadFieldDetails and WriteFieldDetails take the entry names from CDetailsStoreHost.
 * DeleteCopyWithDetails gathers the copy and its related copies and their names before deleting
 * through the form manager, then removes their details entries by name prefix.
 */
#include "fields/fielddetails.h"

#include "fields/detailsstorehost.h"
#include "storage/memdatafile.h"
#include "storage/returnsections.h"

#include <quorva/detailsstore.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace qv {
namespace {

std::string readEntry(CMemDataFile& file, const std::string& name) {
    // An empty name or a missing entry gives length 0, which reads as an empty string.
    const std::uint32_t length = name.empty() ? 0 : file.GetLength(name);
    std::string bytes(length, '\0');
    if (length == 0 || !file.Get(name, bytes.data()))
        return {};
    return bytes;
}

std::string managerText(CFormManager* fm, int form, bool formName) {
    char buffer[QV_NAME_SIZE] = {};
    if (formName)
        fm->GetFormName(buffer, sizeof buffer, form);
    else
        fm->GetModuleName(buffer, sizeof buffer);
    // The last byte is forced to zero, so a name that fills the buffer is still terminated.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// The copy and the copies deleted with it, three levels deep as the delete dialog shows them.
void collectRelated(CFormCopy* copy, int depth, std::vector<CFormCopy*>& out) {
    // The visited test stops cycles and duplicates among related copies.
    if (!copy || std::find(out.begin(), out.end(), copy) != out.end())
        return;
    out.push_back(copy);
    CFormManager* fm = copy->GetFormManager();
    // The first copy is at depth 0. Copies down to depth 3 are collected, but the relations of a
    // depth-3 copy are not followed. For example, A, B, C and D are kept, and D's related copies
    // are not.
    if (!fm || depth >= 3)
        return;
    const int count = fm->CountRelatedCopies(copy);
    // Related copies are numbered from 1 to count.
    for (int n = 1; n <= count; ++n)
        collectRelated(fm->GetRelatedCopy(copy, n), depth + 1, out);
}

} // namespace

std::string EncodeDetailsList(const std::vector<DetailItem>& items) {
    // The first byte is kept for the count, which is written once the loop knows it.
    std::string out(1, '\0');
    int count = 0;
    for (const DetailItem& item : items) {
        // Empty items are skipped without being counted, and items past the maximum are dropped.
        // For example, 300 non-empty items give 250 records.
        if (item.isEmpty() || count == DETAILS_MAX_ITEMS)
            continue;
        char record[DETAILS_ITEM_SIZE] = {};
        std::memcpy(record + DETAILS_DATE_OFFSET, &item.date, sizeof item.date);
        // The description is cut one byte short of its slot, so the record always keeps a zero
        // after it.
        std::memcpy(record + DETAILS_DESCRIPTION_OFFSET, item.description.data(),
                    std::min<std::size_t>(item.description.size(), DETAILS_DESCRIPTION_SIZE - 1));
        std::memcpy(record + DETAILS_AMOUNT_OFFSET, &item.amount, sizeof item.amount);
        out.append(record, sizeof record);
        ++count;
    }
    // With at most 250 records, the count fits in the one byte.
    out[0] = char(count);
    return out;
}

std::vector<DetailItem> DecodeDetailsList(const std::string& bytes) {
    std::vector<DetailItem> items;
    if (bytes.empty())
        return items;
    // The count comes from the size. For example, 1 + 2×140 + 30 bytes gives 2 items, and the
    // trailing 30 bytes are ignored.
    const std::size_t count =
        std::min<std::size_t>((bytes.size() - 1) / DETAILS_ITEM_SIZE, DETAILS_MAX_ITEMS);
    for (std::size_t i = 0; i < count; ++i) {
        const char* p = bytes.data() + 1 + i * DETAILS_ITEM_SIZE;
        DetailItem item;
        std::memcpy(&item.date, p + DETAILS_DATE_OFFSET, sizeof item.date);
        const char* d = p + DETAILS_DESCRIPTION_OFFSET;
        // The description ends at the first zero byte, or at the full slot width when no zero byte
        // comes first.
        item.description.assign(d, strnlen(d, DETAILS_DESCRIPTION_SIZE));
        std::memcpy(&item.amount, p + DETAILS_AMOUNT_OFFSET, sizeof item.amount);
        items.push_back(std::move(item));
    }
    return items;
}

FieldDetails ReadFieldDetails(CMemDataFile& file, CField* field) {
    FieldDetails details;
    details.items = DecodeDetailsList(readEntry(file, CDetailsStoreHost::detailsListName(field)));
    details.note = readEntry(file, CDetailsStoreHost::detailsNoteName(field));
    return details;
}

bool WriteFieldDetails(CMemDataFile& file, CField* field, const FieldDetails& details) {
    const std::string list = CDetailsStoreHost::detailsListName(field);
    const std::string note = CDetailsStoreHost::detailsNoteName(field);
    // Nothing is written when either name cannot be made.
    if (list.empty() || note.empty())
        return false;
    const std::string bytes = EncodeDetailsList(details.items);
    // The note is cut to DETAILS_NOTE_MAX characters.
    const std::string text = details.note.substr(0, DETAILS_NOTE_MAX);
    // The list is written first, so when the note's Put fails, the list has already been replaced.
    return file.Put(list, bytes.data(), std::uint32_t(bytes.size())) &&
           file.Put(note, text.data(), std::uint32_t(text.size()));
}

void RemoveFieldDetails(CMemDataFile& file, CField* field) {
    for (const std::string& name :
         {CDetailsStoreHost::detailsListName(field), CDetailsStoreHost::detailsNoteName(field)}) {
        if (!name.empty())
            file.Remove(name);
    }
}

void RemoveCopyDetails(CMemDataFile& file, const std::string& module, const std::string& form,
                       int copyNumber) {
    char lines[3 * QV_NAME_SIZE];
    char notes[3 * QV_NAME_SIZE];
    // The copy number is zero-padded to three digits, so copy 7 gives a prefix ending in _007.
    // Each field entry of that copy starts with one of the two prefixes.
    std::snprintf(lines, sizeof lines, "DL_%s_%s_%03d", module.c_str(), form.c_str(), copyNumber);
    std::snprintf(notes, sizeof notes, "DN_%s_%s_%03d", module.c_str(), form.c_str(), copyNumber);
    sections::RemoveEntriesIf(file, [&](const std::string& entry) {
        // rfind with position 0 only matches at the start, so this is a starts-with test.
        return entry.rfind(lines, 0) == 0 || entry.rfind(notes, 0) == 0;
    });
}

bool DeleteCopyWithDetails(CMemDataFile* file, CFormCopy* copy) {
    CFormManager* fm = copy ? copy->GetFormManager() : nullptr;
    if (!fm)
        return false;
    std::vector<CFormCopy*> doomed;
    // The names are read before DeleteFormCopy runs, while every collected copy is still in hand.
    collectRelated(copy, 0, doomed);
    struct Name {
        std::string module, form;
        int copy;
    };
    std::vector<Name> names;
    for (CFormCopy* c : doomed) {
        if (CFormManager* owner = c->GetFormManager())
            names.push_back({managerText(owner, 0, false),
                             managerText(owner, c->GetFormIndex(), true), c->GetCopyNumber()});
    }
    // When the form manager refuses, no details are removed.
    if (!fm->DeleteFormCopy(copy))
        return false;
    // With no file, the copies are still deleted and their details stay.
    if (file) {
        for (const Name& n : names)
            RemoveCopyDetails(*file, n.module, n.form, n.copy);
    }
    return true;
}

} // namespace qv
