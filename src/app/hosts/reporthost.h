#pragma once

#include <QPointer>

#include <string>

namespace qv {

class CMainFrame;
class CReportView;
class CTaxApp;

// Reports in the main window: fills the report entry points of the application's seams, puts
// a new report view in the upper row, records it in the history and follows its links back to
// the forms.
class ReportHost final {
public:
    ReportHost(CTaxApp& app, CMainFrame& frame);
    ~ReportHost();
    ReportHost(const ReportHost&) = delete;
    ReportHost& operator=(const ReportHost&) = delete;

    // Shows report `type`; nothing happens when that report is the main view already. Null
    // when the form being edited refused to be left (or the type is unknown).
    CReportView* ShowReport(int type, bool fromHistory);
    // The report view in the main window, if one is.
    CReportView* shown() const;

private:
    void recordHistory(const CReportView& view);

    CTaxApp& m_app;
    CMainFrame& m_frame;
    QPointer<CReportView> m_view;
};

} // namespace qv
