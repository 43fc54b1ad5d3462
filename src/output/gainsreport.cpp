#include "output/gainsreport.h"

#include "output/reportpage.h"

#include <quorva/formcopy.h>

namespace qv {

bool GainsReport::qualifies(const ReportCopy& sale) const {
    if (!m_longTerm)
        return m_source.isSet(sale.copy, "STGAIN");
    return m_source.isSet(sale.copy, "MIDLTGAIN") || m_source.isSet(sale.copy, "LONGLTGAIN");
}

std::string GainsReport::Generate(ReportSort sort) const {
    const std::string title =
        std::string("2002 ") + (m_longTerm ? "Long" : "Short") + " Term Capital Gains Summary";
    ReportPage page;
    page.begin(title, title);
    std::vector<std::string> columns = {"Description", "Date Acquired", "&nbsp;Date Sold&nbsp;",
                                        "Sales Price", "Cost or Basis", "Gain/Loss"};
    if (m_longTerm)
        columns.push_back("28%<BR>Gain/Loss");
    columns.push_back("Wash<BR>Sale");
    page.table({}, columns);

    std::vector<ReportCopy> sales;
    for (const ReportCopy& sale : m_source.copiesOf("USDCAPGAIN")) {
        if (qualifies(sale))
            sales.push_back(sale);
    }
    m_source.sort(sales, sort, "DESCRIPTION", "SOLD", false);
    std::vector<std::int64_t> totals(m_longTerm ? 4 : 3, 0);
    for (const ReportCopy& sale : sales) {
        CFormCopy* copy = sale.copy;
        page.startRow();
        page.raw(m_source.copyLink(copy, "PROPERTY"));
        page.dateCell(m_source.date(copy, "ACQUIRED"));
        page.dateCell(m_source.date(copy, "SOLD"));
        std::vector<std::int64_t> amounts = {m_source.money(copy, "SALES"),
                                             m_source.money(copy, "BASIS"),
                                             m_source.money(copy, "HTMLGAIN")};
        if (m_longTerm)
            amounts.push_back(m_source.money(copy, "LTGAIN28"));
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            page.moneyCell(amounts[i]);
            totals[i] += amounts[i];
        }
        page.cell(m_source.isSet(copy, "YESWASHSALE") ? "<B>X</B>" : "&nbsp;");
        page.endRow();
    }
    page.sumRow("TOTALS", 3, totals, "<TD>&nbsp;");
    page.endTable();
    page.end();
    return page.text();
}

} // namespace qv
