#include "output/reportgroups.h"

#include "output/reportpage.h"

#include <algorithm>

namespace qv {

ReportGroups::ReportGroups(ReportPage& page, int columns, int labelSpan, std::size_t amounts)
    : m_page(page), m_columns(columns), m_span(labelSpan), m_group(amounts, 0),
      m_total(amounts, 0) {}

void ReportGroups::enter(CFormCopy* business, const std::string& bannerHtml) {
    if (m_open && business == m_business)
        return;
    close();
    m_page.bannerRow(m_columns, bannerHtml);
    m_business = business;
    m_open = true;
}

void ReportGroups::enterUnnamed() {
    close();
    m_business = nullptr;
    m_open = true;
}

void ReportGroups::add(const std::vector<std::int64_t>& amounts) {
    for (std::size_t i = 0; i < amounts.size() && i < m_group.size(); ++i) {
        m_group[i] += amounts[i];
        m_total[i] += amounts[i];
    }
}

void ReportGroups::close() {
    if (!m_open)
        return;
    m_page.sumRow("SUBTOTALS", m_span, m_group);
    std::fill(m_group.begin(), m_group.end(), 0);
    m_open = false;
}

void ReportGroups::totals(const char* trailer) {
    m_page.sumRow("TOTALS", m_span, m_total, trailer);
}

} // namespace qv
