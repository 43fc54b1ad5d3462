#pragma once

#include "output/reportsource.h"

#include <string>

namespace qv {

class ReportPage;
class ReportGroups;

// "2002 Disposal Summary": the sales of depreciated assets grouped by business, then the
// business assets that were never in a depreciation worksheet.
class DisposalReport final {
public:
    explicit DisposalReport(const ReportSource& source) : m_source(source) {}

    std::string Generate(ReportSort sort) const;

private:
    void row(ReportPage& page, ReportGroups& groups, const ReportCopy& sale,
             const char* firstCell) const;

    const ReportSource& m_source;
};

} // namespace qv
