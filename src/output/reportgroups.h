#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CFormCopy;

namespace qv {

class ReportPage;

// The business groups of a sorted report table: a business row opens each group, a subtotal
// row closes it, and the amounts add up into the group's and the table's sums.
class ReportGroups final {
public:
    ReportGroups(ReportPage& page, int columns, int labelSpan, std::size_t amounts);

    // Before a row of `business`: when it differs from the open group's (or no group is open
    // yet), closes the open group and opens one under `bannerHtml`.
    void enter(CFormCopy* business, const std::string& bannerHtml);
    // Opens a group without a business row (the rows that belong to no business).
    void enterUnnamed();
    void add(const std::vector<std::int64_t>& amounts);
    // The subtotal row of the open group, if any.
    void close();
    // The table's totals row.
    void totals(const char* trailer = "");

private:
    ReportPage& m_page;
    int m_columns;
    int m_span;
    std::vector<std::int64_t> m_group;
    std::vector<std::int64_t> m_total;
    CFormCopy* m_business = nullptr;
    bool m_open = false;
};

} // namespace qv
