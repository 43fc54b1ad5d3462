#pragma once

#include "output/reportsource.h"

#include <string>

struct CFormManager;

namespace qv {

// The reports the program writes from the federal worksheets, by report type.
enum ReportType {
    ReportDepreciation2002 = 1,
    ReportDepreciation2003 = 2,
    ReportDisposal = 7,
    ReportShortTermGains = 16,
    ReportLongTermGains = 17,
    ReportStateDepreciation = 18,
};

// The window caption and history title of a report type; empty for an unknown type.
std::string ReportTitle(int type);
// Whether the type's sort buttons are those of the capital-gains reports.
bool IsGainsReport(int type);
// The finished page of a report type in the given order; empty for an unknown type.
std::string GenerateReport(CFormManager& federal, int type, ReportSort sort);

} // namespace qv
