#include "app/hosts/interviewviewhost.h"

#include "app/frame/mainframe.h"
#include "app/frame/viewmanager.h"
#include "app/frame/windowview.h"
#include "core/appseams.h"
#include "core/commandtable.h"
#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "script/alertfilter.h"
#include "script/topiclist.h"
#include "views/formpagewnd.h"
#include "views/refundindicator.h"
#include "views/stepspanel.h"
#include "views/taxview.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qv {
InterviewViewHost::InterviewViewHost(CMainFrame& frame, CModuleList& modules, CTaxDoc* doc,
                                     HistoryList* history, AppSeams& seams, std::string scriptDir)
    : m_frame(frame), m_modules(modules), m_doc(doc), m_history(history), m_seams(seams),
      m_set(modules), m_engine(m_set, scriptDir), m_flow(m_engine, m_set),
      m_scriptDir(scriptDir.empty() ? pf::progDir() : std::move(scriptDir)) {
    // The branch stack is the return's page stack: saved with it, read back with it.
    if (m_doc)
        m_engine.setPageStack(&m_doc->pageStack());
    m_engine.setHistoryAdd([this](Question& q) { return AddPageHistory(q); });
    m_engine.setHistoryCopy(
        [this](const Question& q, const CopyContext& context) { RecordPageCopy(q, context); });
    m_engine.setAlertFilter([this](const Question& q) { return PassesAlertFilter(m_set, q); });
    m_flow.setOnReturnChanged([this] {
        if (m_doc)
            m_doc->SetReturnModified(true);
    });
    registerCommands(frame.commands());
    fillSeams();
}

InterviewViewHost::~InterviewViewHost() {
    m_seams.openInterview = {};
    m_seams.reopenInterviewPage = {};
    m_engine.setHistoryAdd({});
    m_engine.setHistoryCopy({});
    m_engine.setAlertFilter({});
    m_flow.setOnReturnChanged({});
    m_engine.setPageStack(nullptr);
    // The views work on the flow and module set held here, so they go first.
    for (const QPointer<CTaxView>& view : m_made)
        delete view.data();
}

int InterviewViewHost::AddPageHistory(Question& q) {
    return m_history ? qv::AddPageHistory(*m_history, q) : 0;
}

void InterviewViewHost::RecordPageCopy(const Question& q, const CopyContext& context) {
    if (!m_history || q.historyId < 0 || std::size_t(q.historyId) >= m_history->size())
        return;
    // A full list drops its oldest entries and renumbers the rest, while questions on the
    // branch stack keep the number of their visit: only the visit of this very page learns it.
    const HistoryEntry& entry = m_history->at(std::size_t(q.historyId));
    if (entry.kind != HistoryEntry::InterviewPage || !entry.page ||
        !pf::iequals(entry.page->script, q.script) || !pf::iequals(entry.page->name, q.name))
        return;
    m_history->setPageRef(std::size_t(q.historyId), context);
}

bool InterviewViewHost::isMainView() const {
    return m_view && m_frame.mainView() == m_view;
}

CTaxView* InterviewViewHost::view() {
    if (isMainView())
        return m_view;
    auto* view = new CTaxView(m_flow, m_set);
    std::erase_if(m_made, [](const QPointer<CTaxView>& made) { return made.isNull(); });
    m_made.emplace_back(view);
    view->setSeams(&m_seams);
    view->setScriptFolder(m_scriptDir);
    view->frameCommand = [this](int id) { return m_frame.commands().execute(id); };
    view->setFrame(&m_frame);
    CStepsPanel* steps = view->stepsPanel();
    // The panel is the frame's interview bar while its view lives.
    pf::MsgTarget* bar = steps;
    m_frame.setInterviewBarContent(bar);
    QObject::connect(steps, &QObject::destroyed, &m_frame, [this, bar] {
        if (m_frame.interviewBarContent() == bar)
            m_frame.setInterviewBarContent(nullptr);
    });
    TopicList topics;
    CTaxModule* federal = m_modules.federal();
    topics.Load(m_scriptDir, federal ? &federal->dataFile() : nullptr);
    steps->setTopics(std::move(topics));
    steps->federal = [this] { return m_set.FormManager(1); };
    steps->onAction = [this, view](const CStepsPanel::RowAction& action) {
        switch (action.kind) {
        case CStepsPanel::RowAction::GoTo:
            m_flow.GoTo(action.target, false, true);
            break;
        case CStepsPanel::RowAction::ViewCommand:
            view->RunCommand(action.command);
            break;
        case CStepsPanel::RowAction::FrameCommand:
            m_frame.commands().execute(action.command);
            break;
        case CStepsPanel::RowAction::PrepareAudit:
            if (CFormManager* fed = m_set.FormManager(1)) {
                const int audit = fed->FindForm("USFAudit");
                if (CFormCopy* copy = audit ? fed->FindFormCopy(audit, 1) : nullptr)
                    copy->Prepare();
            }
            if (!action.target.name.empty())
                m_flow.GoTo(action.target, false, true);
            break;
        case CStepsPanel::RowAction::None:
            break;
        }
    };
    steps->onEfile = [this] { m_frame.commands().execute(32789); };
    steps->indicator()->onSummary = [this](bool federalShown) {
        if (m_seams.showTaxSummary)
            m_seams.showTaxSummary(federalShown);
    };
    const auto refreshIndicator = [this, steps] {
        // A state taken out of the return leaves the page's context on its number: the
        // federal amount shows then.
        CTaxModule* module = m_modules.GetByNumber(m_flow.copyContext().module);
        steps->indicator()->refresh(module && module->IsActive() ? module : m_modules.federal());
    };
    view->onValuesChanged = [this, refreshIndicator] {
        refreshIndicator();
        // The form pane below draws the copy the page just changed.
        RefreshLowerPane(m_frame.views());
    };
    steps->onValueStored = refreshIndicator;
    view->onPanes = [this](const CTaxView::Panes& panes) { ShowPanes(panes); };
    if (m_doc)
        m_doc->addView(view);
    m_frame.setMainView(view);
    m_view = view;
    view->onValuesChanged();
    return view;
}

void InterviewViewHost::ShowPanes(const CTaxView::Panes& panes) {
    ViewManager& views = m_frame.views();
    // Panes never made have nothing to hide: the main view keeps the whole height.
    if (!panes.form && !panes.help && !panes.history && !views.paneView()) {
        views.setUpperShare(1.0);
        return;
    }
    auto* lower = dynamic_cast<CWindowView*>(views.ensurePaneView());
    if (!lower)
        return;
    // The form pane shows the copy the question works on.
    const CopyContext& context = m_flow.copyContext();
    FieldRef ref;
    ref.module = context.module;
    ref.form = context.form;
    ref.copy = context.copy;
    lower->ShowQuestionPanes(panes.form, panes.help || panes.history, ref);
}

bool InterviewViewHost::ShowStart() {
    if (!m_engine.LoadScript(kStartQuestion, false, false, true))
        return false;
    // A return's own stack (emptied for a new one, read back for an opened one) stays under
    // the start question, so that the walk comes back to the questions left open.
    if (!m_doc)
        m_engine.ClearStack();
    m_flow.setCopyContext(CopyContext());
    view();
    return m_flow.LoadByName(kStartQuestion);
}

bool InterviewViewHost::Open(const std::string& script, const std::string& question) {
    const std::string name = script + "_" + question;
    if (!m_engine.LoadScript(name, false, false, true))
        return false;
    view();
    return m_flow.LoadByName(name);
}

bool InterviewViewHost::Reopen(const Question& page, bool keepTop) {
    view();
    return m_flow.GoTo(page, true, keepTop);
}

void InterviewViewHost::registerCommands(CommandTable& commands) {
    for (int id : {int(CTaxView::Continue), 116, 117, 118, 119, 120, 121, 123,
                   int(CTaxView::Advisor), int(CTaxView::TaxGuide), int(CTaxView::Details),
                   int(CTaxView::BypassPdc), int(CTaxView::EfBypass)}) {
        commands.setHandler(
            id,
            [this, id] {
                if (isMainView())
                    m_view->RunCommand(id);
            },
            [this, id] { return isMainView() && m_view->IsCommandEnabled(id); });
    }
}

void InterviewViewHost::fillSeams() {
    m_seams.openInterview = [this](const std::string& script, const std::string& question) {
        Open(script, question);
    };
    m_seams.reopenInterviewPage = [this](const Question& page, bool keepTop) {
        Reopen(page, keepTop);
    };
}

} // namespace qv
