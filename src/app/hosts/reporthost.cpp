/*
 * Opens reports as the main view through the seams' showReport and reopenReport entry points.
 * ShowReport closes any form being edited, builds a report view on the federal form manager and
 * records it in the history unless it is reopened from there. The view is held by a guarded
 * pointer, so a view deleted elsewhere reads as none.
 */
#include "app/hosts/reporthost.h"

#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/frame/viewmanager.h"
#include "app/hosts/formviewhost.h"
#include "app/hosts/taxformlink.h"
#include "core/appseams.h"
#include "core/commandids.h"
#include "core/commandtable.h"
#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "output/reportgenerator.h"
#include "output/reportview.h"

namespace qv {

ReportHost::ReportHost(CTaxApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {
    AppSeams& seams = app.seams();
    seams.showReport = [this](int type) { ShowReport(type, false); };
    seams.reopenReport = [this](int type) { ShowReport(type, true); };
}

// A replaced view can outlive this host until the event loop deletes it, and its callbacks capture
// this host, so they are emptied here.
ReportHost::~ReportHost() {
    AppSeams& seams = m_app.seams();
    seams.showReport = {};
    seams.reopenReport = {};
    if (m_view) {
        m_view->onClose = {};
        m_view->onLink = {};
    }
}

CReportView* ReportHost::shown() const {
    // A replaced view lingers until the event loop deletes it.
    return m_view && m_frame.mainView() == m_view ? m_view.data() : nullptr;
}

CReportView* ReportHost::ShowReport(int type, bool fromHistory) {
    if (ReportTitle(type).empty())
        return nullptr;
    // Asking for the report already on screen returns it and adds no second history entry.
    if (CReportView* view = shown(); view && view->type() == type)
        return view;
    FormViewHost* forms = m_app.forms();
    // When the form field's store is refused, the form stays on screen and the frame is not
    // touched.
    if (forms && forms->view() && !forms->CloseForm())
        return nullptr;
    CTaxModule* federal = m_app.modules().federal();
    auto* view = new CReportView(federal ? federal->formManager() : nullptr, type);
    view->onClose = [this] { m_frame.commands().execute(cmd::Back); };
    view->onLink = [this](const std::string& url) { FollowPageLink(m_app, url); };
    m_frame.setMainView(view);
    m_frame.views().setUpperShare(1.0);
    m_view = view;
    // A reopen comes from an existing history entry, so none is added.
    if (!fromHistory)
        recordHistory(*view);
    view->setFocus(Qt::OtherFocusReason);
    return view;
}

void ReportHost::recordHistory(const CReportView& view) {
    HistoryEntry entry;
    entry.kind = HistoryEntry::Report;
    entry.subKind = std::uint8_t(view.type());
    entry.title = view.title();
    HistoryList& history = m_app.history();
    // add returns the new entry's index, which becomes the current position.
    history.setIndex(history.add(entry));
}

} // namespace qv
