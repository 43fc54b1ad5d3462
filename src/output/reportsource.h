#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CField;
struct CFormCopy;
struct CFormManager;

namespace qv {

// How a report orders its copies: the key of the chosen sort button.
enum ReportSort { SortByName = 1, SortByDate = 2, SortByCopy = 3 };

// One copy a report lists, with the business it belongs to (the parent of its parent; null
// when it has none).
struct ReportCopy {
    CFormCopy* copy = nullptr;
    CFormCopy* business = nullptr;
};

// The federal form manager as the reports read it: the copies of a form kind, their fields
// by name (element 0) and the names the links back to the forms use.
class ReportSource final {
public:
    explicit ReportSource(CFormManager& fm) : m_fm(fm) {}

    // Every copy of `formName` in ordinal order; none when the module has no such kind.
    std::vector<ReportCopy> copiesOf(const char* formName) const;

    CField* field(CFormCopy* copy, const char* name) const;
    bool hasField(CFormCopy* copy, const char* name) const { return field(copy, name) != nullptr; }
    std::string text(CFormCopy* copy, const char* name) const;
    std::int64_t money(CFormCopy* copy, const char* name) const;
    std::int32_t date(CFormCopy* copy, const char* name) const;
    bool isSet(CFormCopy* copy, const char* name) const;
    std::string formName(CFormCopy* copy) const;

    // The text of `nameField` linked back to the copy.
    std::string copyLink(CFormCopy* copy, const char* nameField) const;
    // A group's business row: the copy's BUSNAME (the business's own when the copy has none)
    // linked to the business copy; unlinked for a copy without a business.
    std::string businessBanner(const ReportCopy& row) const;

    // Orders `copies` by the business first when `byBusiness` (a copy without one after every
    // copy with one), then by `sort`: the text of `nameField` without regard to case, the day
    // number of `dateField`, or the copy's form index and copy number. A pairwise exchange:
    // every later copy that compares smaller is swapped into each position in turn.
    void sort(std::vector<ReportCopy>& copies, ReportSort sort, const char* nameField,
              const char* dateField, bool byBusiness) const;

private:
    int compare(const ReportCopy& a, const ReportCopy& b, ReportSort sort, const char* nameField,
                const char* dateField, bool byBusiness) const;

    CFormManager& m_fm;
};

} // namespace qv
