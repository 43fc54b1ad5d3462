#include "output/depreciationreport.h"

#include "output/reportgroups.h"
#include "output/reportpage.h"

#include <quorva/formcopy.h>

namespace qv {
namespace {

const std::vector<std::string> kColumns2002 = {"Asset Name",
                                               "Date Acquired",
                                               "Life",
                                               "Convention",
                                               "Method",
                                               "Business Use Percentage",
                                               "Cost or Basis",
                                               "Prior Section 179",
                                               "Prior Bonus Depreciation",
                                               "Prior Depreciation",
                                               "Current Section 179",
                                               "Current Bonus Depreciation",
                                               "Current Depreciation"};
const std::vector<std::string> kColumns2003 = {
    "Asset Name",    "Date Acquired",       "Life", "Convention", "Method",
    "Cost or Basis", "Current Depreciation"};
const std::vector<std::string> kColumnsState = {"Asset Name",
                                                "Date Acquired",
                                                "Life",
                                                "Convention",
                                                "Method",
                                                "Business Use Percentage",
                                                "Cost or Basis",
                                                "Prior Section 179",
                                                "State Prior Depreciation When Different",
                                                "Current Section 179",
                                                "Current Depreciation"};

constexpr const char* kStateHeading =
    "2002 State Depreciation Summary<BR><FONT SIZE=4>(Applicable States: AR, CA, GA, HI, IA, "
    "ID, IL IN, KY, MA, ME, MD, MS, NC, NH, NJ, PA, RI, SC, VA, WI, WV)</FONT>";

} // namespace

std::vector<DepreciationReport::Amount> DepreciationReport::amountColumns() const {
    switch (m_type) {
    case 2:
        return {{"BASIS", nullptr, false}, {"NYDEPR", "OTHDEPR", false}};
    case 18:
        return {{"BASIS", nullptr, false},
                {"PRIORSEC179STATE", nullptr, true},
                {"PRIORSTATEDEPR", nullptr, false},
                {"CYSEC179STATE", nullptr, true},
                {"STATEDEPR", nullptr, false}};
    default:
        return {{"BASIS", nullptr, false},      {"PRIORSEC179", nullptr, true},
                {"PRIORBONUS", nullptr, true},  {"PRIOR", "OTHPRIOR", false},
                {"CYSEC179REP", nullptr, true}, {"BONUSDEPR", nullptr, true},
                {"DEPR", "OTHDEPR", false}};
    }
}

std::string DepreciationReport::Generate(ReportSort sort) const {
    const char* title = m_type == 2    ? "2003 Depreciation Summary"
                        : m_type == 18 ? "2002 State Depreciation Summary"
                                       : "2002 Depreciation Summary";
    ReportPage page;
    page.begin(title, m_type == 18 ? kStateHeading : title);
    page.table({}, m_type == 2 ? kColumns2003 : m_type == 18 ? kColumnsState : kColumns2002);
    assets(page, sort);
    page.endTable();
    if (m_type != 18)
        amortization(page, sort);
    page.end();
    return page.text();
}

void DepreciationReport::assets(ReportPage& page, ReportSort sort) const {
    std::vector<ReportCopy> copies = m_source.copiesOf("USWDEPR");
    if (m_type != 18) {
        const std::vector<ReportCopy> acrs = m_source.copiesOf("USWACRS");
        copies.insert(copies.end(), acrs.begin(), acrs.end());
    }
    m_source.sort(copies, sort, "ASSETNAME", "DPIS", true);
    const int columns = m_type == 2 ? 7 : m_type == 18 ? 11 : 13;
    const int span = m_type == 2 ? 5 : 6;
    ReportGroups groups(page, columns, span, amountColumns().size());
    for (const ReportCopy& asset : copies) {
        groups.enter(asset.business, m_source.businessBanner(asset));
        std::vector<std::int64_t> amounts;
        assetRow(page, asset, amounts);
        groups.add(amounts);
    }
    groups.close();
    groups.totals();
}

void DepreciationReport::assetRow(ReportPage& page, const ReportCopy& asset,
                                  std::vector<std::int64_t>& amounts) const {
    CFormCopy* copy = asset.copy;
    const bool other = m_source.formName(copy) == "USWACRS" && m_source.money(copy, "OTHDEPR") > 0;
    page.startRow();
    page.raw(m_source.copyLink(copy, "ASSETNAME"));
    page.dateCell(m_source.date(copy, "DPIS"));
    page.textCell(m_source.text(copy, other ? "OTHLIFE" : "LIFE"));
    page.textCell(m_source.text(copy, other ? "OTHCONV" : "CONV"));
    page.textCell(m_source.text(copy, other ? "OTHMETH" : "METHOD"));
    if (m_type != 2)
        page.textCell(m_source.hasField(copy, "VIEWPER") ? m_source.text(copy, "VIEWPER")
                                                         : "100.000000%");
    for (const Amount& column : amountColumns()) {
        const char* name = other && column.other ? column.other : column.field;
        if (column.optional && !m_source.hasField(copy, name)) {
            page.raw("<TD ALIGN=RIGHT>0");
            amounts.push_back(0);
            continue;
        }
        const std::int64_t amount = m_source.money(copy, name);
        page.moneyCell(amount);
        amounts.push_back(amount);
    }
    page.endRow();
}

void DepreciationReport::amortization(ReportPage& page, ReportSort sort) const {
    const bool nextYear = m_type == 2;
    std::vector<std::string> columns = {"Asset Name",   "Date Acquired", "Life(Years)",
                                        "Convention",   "Method",        "Business Use Percentage",
                                        "Cost or Basis"};
    if (!nextYear)
        columns.push_back("Prior Amortization");
    columns.push_back("Current Amortization");
    page.table(std::string(nextYear ? "2003" : "2002") + " Amortization Summary", columns);
    std::vector<ReportCopy> copies = m_source.copiesOf("USWAMORT");
    m_source.sort(copies, sort, "ASSETNAME", "DPIS", true);
    ReportGroups groups(page, int(columns.size()), 6, nextYear ? 2 : 3);
    for (const ReportCopy& asset : copies) {
        groups.enter(asset.business, m_source.businessBanner(asset));
        std::vector<std::int64_t> amounts;
        amortizationRow(page, asset, amounts);
        groups.add(amounts);
    }
    groups.close();
    groups.totals();
    page.endTable();
}

void DepreciationReport::amortizationRow(ReportPage& page, const ReportCopy& asset,
                                         std::vector<std::int64_t>& amounts) const {
    CFormCopy* copy = asset.copy;
    page.startRow();
    page.raw(m_source.copyLink(copy, "ASSETNAME"));
    page.dateCell(m_source.date(copy, "DPIS"));
    page.textCell(m_source.text(copy, "LIFE"));
    page.cell("Month");
    page.cell("SL");
    page.cell("100.000000%");
    amounts.push_back(m_source.money(copy, "BASIS"));
    if (m_type == 2) {
        amounts.push_back(m_source.money(copy, "NYAMORT"));
    } else {
        amounts.push_back(m_source.money(copy, "PRIOR"));
        amounts.push_back(m_source.money(copy, "AMORT"));
    }
    for (std::int64_t amount : amounts)
        page.moneyCell(amount);
    page.endRow();
}

} // namespace qv
