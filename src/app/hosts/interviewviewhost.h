#pragma once

#include "core/historylist.h"
#include "script/interviewengine.h"
#include "script/interviewflow.h"
#include "script/modulelistset.h"
#include "views/taxview.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class CModuleList;
class CTaxDoc;

namespace qv {

struct AppSeams;
class CMainFrame;
class CommandTable;

// Puts the interview into the main window: the question flow for the whole run, the
// interview view (made again whenever it became the main view after another), its commands
// in the frame's table, and the interview's entry points for the other subsystems.
class InterviewViewHost final {
public:
    static constexpr const char* kStartQuestion = "IV_USInterview_HomePage";

    // `scriptDir` holds the scripts (program folder when empty).
    InterviewViewHost(CMainFrame& frame, CModuleList& modules, CTaxDoc* doc, HistoryList* history,
                      AppSeams& seams, std::string scriptDir = {});
    ~InterviewViewHost();
    InterviewViewHost(const InterviewViewHost&) = delete;
    InterviewViewHost& operator=(const InterviewViewHost&) = delete;

    // A fresh interview on the start question, as the main view. False (nothing changed)
    // when the start question cannot be loaded.
    bool ShowStart();
    // Shows SCRIPT_QUESTION as the main view; false when it cannot be loaded.
    bool Open(const std::string& script, const std::string& question);
    // A history page, re-opened as a branch.
    bool Reopen(const Question& page, bool keepTop);

    // The view, made and put into the main window when it is not there.
    CTaxView* view();
    CTaxView* currentView() const { return m_view; }
    InterviewEngine& engine() { return m_engine; }
    InterviewFlow& flow() { return m_flow; }

private:
    int AddPageHistory(Question& q);
    void RecordPageCopy(const Question& q, const CopyContext& context);
    // The lower panes the shown question asks for.
    void ShowPanes(const CTaxView::Panes& panes);
    void registerCommands(CommandTable& commands);
    void fillSeams();
    bool isMainView() const;

    CMainFrame& m_frame;
    CModuleList& m_modules;
    CTaxDoc* m_doc;
    HistoryList* m_history;
    AppSeams& m_seams;
    ModuleListSet m_set;
    InterviewEngine m_engine;
    InterviewFlow m_flow;
    std::string m_scriptDir;
    QPointer<CTaxView> m_view;
    // Every view made, the ones replaced and waiting for the event loop to delete them too:
    // they work on the flow held here and must go before it.
    std::vector<QPointer<CTaxView>> m_made;
};

} // namespace qv
