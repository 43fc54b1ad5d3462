#include "output/disposalreport.h"

#include "output/reportgroups.h"
#include "output/reportpage.h"

namespace qv {
namespace {

constexpr int kColumns = 7;
constexpr int kLabelSpan = 3;
constexpr std::size_t kAmounts = 4;

} // namespace

std::string DisposalReport::Generate(ReportSort sort) const {
    const char* title = "2002 Disposal Summary";
    ReportPage page;
    page.begin(title, title);
    page.table({}, {"Asset Name", "Date Acquired", "Date Sold", "Cost or Basis", "Depreciation",
                    "Sales Price", "Gain/Loss"});

    std::vector<ReportCopy> depreciated = m_source.copiesOf("USDBUSASSDEPR");
    m_source.sort(depreciated, sort, "PROPERTY", "SOLD", true);
    ReportGroups groups(page, kColumns, kLabelSpan, kAmounts);
    for (const ReportCopy& sale : depreciated) {
        groups.enter(sale.business, m_source.businessBanner(sale));
        row(page, groups, sale, "<TR><TD>");
    }
    groups.close();

    // The other sales belong to no business: one group of their own, by the key alone.
    std::vector<ReportCopy> others = m_source.copiesOf("USDBUSASS");
    m_source.sort(others, sort, "PROPERTY", "SOLD", false);
    if (!others.empty()) {
        page.raw("<TR></TR><TR><TD COLSPAN=7 ALIGN=CENTER>Assets Not Entered in Depreciation "
                 "Forms</TR>\r\n");
        groups.enterUnnamed();
        for (const ReportCopy& sale : others)
            row(page, groups, sale, "<TR><TD ALIGN=LEFT>");
        groups.close();
    }
    groups.totals();
    page.endTable();
    page.end();
    return page.text();
}

void DisposalReport::row(ReportPage& page, ReportGroups& groups, const ReportCopy& sale,
                         const char* firstCell) const {
    page.startRow(firstCell);
    page.raw(m_source.copyLink(sale.copy, "PROPERTY"));
    page.dateCell(m_source.date(sale.copy, "ACQUIRED"));
    page.dateCell(m_source.date(sale.copy, "SOLD"));
    const std::vector<std::int64_t> amounts = {
        m_source.money(sale.copy, "BASIS"), m_source.money(sale.copy, "DEPR"),
        m_source.money(sale.copy, "SALES"), m_source.money(sale.copy, "GAIN")};
    for (std::int64_t amount : amounts)
        page.moneyCell(amount);
    page.endRow();
    groups.add(amounts);
}

} // namespace qv
