#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMemDataFile;
struct CField;
struct CFormCopy;

namespace qv {

// One line item of a field's supporting details.
struct DetailItem {
    std::int32_t date = 0; // day number, 0 none
    std::string description;
    std::int64_t amount = 0; // cents
    // Only items with a description, a date or an amount are stored.
    bool isEmpty() const { return description.empty() && date <= 0 && amount == 0; }
    bool operator==(const DetailItem&) const = default;
};

// The details list entry: a count byte, then 140 bytes per non-empty item in their order
// (date, 128-byte zero-padded description, amount). Empty items are left out and at most 250
// are written.
std::string EncodeDetailsList(const std::vector<DetailItem>& items);
// Reads as many whole items as the bytes hold (the count byte is not trusted).
std::vector<DetailItem> DecodeDetailsList(const std::string& bytes);

// A field's details in the open return: the "DL_" and "DN_" entries named after its module,
// form, copy, field and element.
struct FieldDetails {
    std::vector<DetailItem> items;
    std::string note;
};
// Reads both entries; missing entries read as no details.
FieldDetails ReadFieldDetails(CMemDataFile& file, CField* field);
// Replaces both entries; false when the field cannot be named or the file refuses.
bool WriteFieldDetails(CMemDataFile& file, CField* field, const FieldDetails& details);
// Removes both entries of the field.
void RemoveFieldDetails(CMemDataFile& file, CField* field);

// Removes every details entry of one copy ("DL_"/"DN_" module, form and copy number).
void RemoveCopyDetails(CMemDataFile& file, const std::string& module, const std::string& form,
                       int copyNumber);
// Deletes a copy through its form manager together with the details of the copy and of
// every copy deleted with it (its related copies, in whatever module they live). True when
// the form manager deleted it.
bool DeleteCopyWithDetails(CMemDataFile* file, CFormCopy* copy);

} // namespace qv
