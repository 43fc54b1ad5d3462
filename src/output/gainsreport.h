#pragma once

#include "output/reportsource.h"

#include <string>

namespace qv {

// The short-term (type 16) and long-term (type 17) capital gains summaries: the sales whose
// gain fell into that term, one row each, and their totals.
class GainsReport final {
public:
    GainsReport(const ReportSource& source, bool longTerm)
        : m_source(source), m_longTerm(longTerm) {}

    std::string Generate(ReportSort sort) const;
    // Whether a sale belongs in this report: short term when STGAIN is set, long term when
    // MIDLTGAIN or else LONGLTGAIN is.
    bool qualifies(const ReportCopy& sale) const;

private:
    const ReportSource& m_source;
    bool m_longTerm;
};

} // namespace qv
