#include "output/reportgenerator.h"

#include "output/depreciationreport.h"
#include "output/disposalreport.h"
#include "output/gainsreport.h"

namespace qv {

std::string ReportTitle(int type) {
    switch (type) {
    case ReportDepreciation2002:
        return "2002 Depreciation Summary";
    case ReportDepreciation2003:
        return "2003 Depreciation Summary";
    case ReportDisposal:
        return "2002 Disposal Summary";
    case ReportShortTermGains:
        return "2002 Short Term Capital Gains Summary";
    case ReportLongTermGains:
        return "2002 Long Term Capital Gains Summary";
    case ReportStateDepreciation:
        return "2002 State Depreciation Summary";
    default:
        return {};
    }
}

bool IsGainsReport(int type) {
    return type == ReportShortTermGains || type == ReportLongTermGains;
}

std::string GenerateReport(CFormManager& federal, int type, ReportSort sort) {
    const ReportSource source(federal);
    switch (type) {
    case ReportDepreciation2002:
    case ReportDepreciation2003:
    case ReportStateDepreciation:
        return DepreciationReport(source, type).Generate(sort);
    case ReportDisposal:
        return DisposalReport(source).Generate(sort);
    case ReportShortTermGains:
    case ReportLongTermGains:
        return GainsReport(source, type == ReportLongTermGains).Generate(sort);
    default:
        return {};
    }
}

} // namespace qv
