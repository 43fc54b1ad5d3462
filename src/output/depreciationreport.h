#pragma once

#include "output/reportsource.h"

#include <string>

namespace qv {

// The depreciation summaries: 2002 (type 1) and 2003 (type 2), each with its amortization
// section, and the state summary (type 18), from the asset worksheets grouped by business.
class DepreciationReport final {
public:
    DepreciationReport(const ReportSource& source, int type) : m_source(source), m_type(type) {}

    std::string Generate(ReportSort sort) const;

private:
    struct Amount {
        const char* field;
        const char* other; // read instead on an ACRS copy with other depreciation
        bool optional;     // a copy without the field shows 0
    };

    void assets(class ReportPage& page, ReportSort sort) const;
    void assetRow(ReportPage& page, const ReportCopy& asset,
                  std::vector<std::int64_t>& amounts) const;
    void amortization(ReportPage& page, ReportSort sort) const;
    void amortizationRow(ReportPage& page, const ReportCopy& asset,
                         std::vector<std::int64_t>& amounts) const;
    std::vector<Amount> amountColumns() const;

    const ReportSource& m_source;
    int m_type;
};

} // namespace qv
