/*
 * Connects the forms explorer, the line-item details, the tax summary and the supporting-form
 * picker to the rest of the application. The constructor fills the application's seams with
 * lambdas over this host, routes the explorer's commands through the frame's command table, and
 * hooks each form view as it is made. The destructor empties the seams it filled. ShowExplorer
 * closes any open form, builds a new explorer as the main view and records it in the history list.
 * The explorer gets back to the interview by reopening the newest interview page in that list.
 */
#include "app/hosts/explorerhost.h"

#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/frame/viewmanager.h"
#include "app/frame/windowview.h"
#include "app/hosts/formviewhost.h"
#include "core/commandtable.h"
#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/selectstatedlg.h"
#include "modules/taxmodule.h"
#include "output/taxsummarydlg.h"
#include "platform/dialogs.h"
#include "views/formsview.h"
#include "views/formtoolbar.h"
#include "views/lineitemdetails.h"
#include "views/origformdlg.h"
#include "views/refundindicator.h"

#include <quorva/field.h>

#include <QTreeWidget>

namespace qv {
namespace {

constexpr int kFederalForms = 103; // Federal > Forms
constexpr int kViewSummary = 32855;
constexpr int kExplorerCommands[] = {CFormsExpView::CmdAddState, CFormsExpView::CmdOpen,
                                     CFormsExpView::CmdQnA, CFormsExpView::CmdDelete,
                                     CFormsExpView::CmdClose};

} // namespace

ExplorerHost::ExplorerHost(CTaxApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {
    fillSeams();
    registerCommands();
    wireFormView();
}

// The seams hold lambdas that capture this host; emptying them leaves no filled seam that refers
// to a destroyed host.
ExplorerHost::~ExplorerHost() {
    AppSeams& seams = m_app.seams();
    seams.showFormsExplorer = {};
    seams.reopenExplorer = {};
    seams.showLineItemDetails = {};
    seams.showTaxSummary = {};
    seams.openSupportingForm = {};
}

std::optional<SupportingPick> ExplorerHost::chooseSupportingForm(const FieldRef& field) {
    // The deletion context gives the picker the return file, a callback that marks the document
    // modified, and the frame as parent.
    CopyDeletion::Context context{&m_app.returnFile(),
                                  [this] {
                                      if (m_app.document())
                                          m_app.document()->setModifiedFlag(true);
                                  },
                                  &m_frame};
    COrigFormDlg dialog(m_app.modules(), field, context, &m_frame);
    return dialog.choose();
}

FieldRef ExplorerHost::openSupportingForm(const FieldRef& field) {
    FormViewHost* forms = m_app.forms();
    // Without a form view there is nowhere to open a form, so no picker is shown and an empty
    // FieldRef comes back. The same result comes when nothing is picked or OpenForm fails.
    const std::optional<SupportingPick> pick = forms ? chooseSupportingForm(field) : std::nullopt;
    // A new copy for the field's own copy is made as its child; the page the field is on is
    // the main view's place then, which OpenForm asks for.
    const int flags = pick && pick->ref.copy == 0 && pick->childOfFieldCopy ? OF_CHILD : OF_ROOT;
    if (!pick || !forms->OpenForm(pick->ref, flags) || !forms->view())
        return {};
    // The result is where the view actually landed, including the copy number OpenForm gave a new
    // copy.
    return forms->view()->fieldRef();
}

void ExplorerHost::fillSeams() {
    AppSeams& seams = m_app.seams();
    // Each seam calls back into this host, so the seams are valid only while it lives.
    seams.openSupportingForm = [this](const FieldRef& field) { return openSupportingForm(field); };
    seams.showFormsExplorer = [this](int mode) { ShowExplorer(mode); };
    // Back and Forward onto an explorer visit show it again as that visit: recording a new
    // one would drop the places ahead and bring Back straight back here.
    seams.reopenExplorer = [this](const FieldRef& node) {
        if (CFormsExpView* view = ShowExplorer(0, ExplorerNode::unpack(node)))
            view->setHistoryIndex(m_app.history().index());
    };
    seams.showLineItemDetails = [this](CField& field, const FieldRef& ref) {
        showDetails(field, ref);
    };
    seams.showTaxSummary = [this](bool federal) { showSummary(federal); };
}

void ExplorerHost::registerCommands() {
    CommandTable& commands = m_frame.commands();
    // Explorer commands reach the explorer only while it is the main view; otherwise they do
    // nothing and show as disabled.
    for (int id : kExplorerCommands) {
        commands.setHandler(
            id,
            [this, id] {
                if (shown())
                    m_explorer->runCommand(id);
            },
            [this, id] { return shown() && m_explorer->isCommandEnabled(id); });
    }
    // The menu commands stay with their owner when it has registered them already.
    if (!commands.hasHandler(kFederalForms))
        commands.setHandler(kFederalForms, [this] { ShowExplorer(0); });
    if (!commands.hasHandler(kViewSummary))
        commands.setHandler(kViewSummary, [this] { showSummary(true); });
}

bool ExplorerHost::shown() const {
    // A replaced explorer lingers until the event loop deletes it; it takes no commands.
    return m_explorer && m_frame.mainView() == m_explorer;
}

void ExplorerHost::wireFormView() {
    FormViewHost* forms = m_app.forms();
    if (!forms)
        return;
    forms->onToolbarCreated = [this](CFormToolbar& bar) {
        // The refund indicator and the details hook go through the seams rather than straight to
        // this host, so they do nothing once the seams are emptied.
        bar.refundIndicator()->onSummary = [this](bool federal) {
            if (m_app.seams().showTaxSummary)
                m_app.seams().showTaxSummary(federal);
        };
    };
    forms->onViewCreated = [this](CFormsView& view) {
        // The view is captured by reference; the hook is stored in that view, so the view exists
        // whenever the hook runs.
        view.onDetails = [this, &view](CField& field) {
            if (m_app.seams().showLineItemDetails)
                m_app.seams().showLineItemDetails(field, view.fieldRef());
        };
        view.chooseSupportingForm = [this](const FieldRef& ref) {
            return chooseSupportingForm(ref);
        };
    };
    // onViewCreated runs only for views made later, so a form view that already exists is hooked
    // here by hand.
    if (forms->view())
        forms->onViewCreated(*forms->view());
}

CFormsExpView* ExplorerHost::ShowExplorer(int startMode, const std::optional<ExplorerNode>& at) {
    FormViewHost* forms = m_app.forms();
    // Leaving a form commits its field first. A refused commit keeps the form, and no explorer is
    // made.
    if (forms && forms->view() && !forms->CloseForm())
        return nullptr;
    // A new explorer is made on each call. The frame replaces the old main view, and m_explorer, a
    // QPointer, follows the new one.
    auto* view = new CFormsExpView(m_app.modules());
    view->history = &m_app.history();
    view->returnFile = &m_app.returnFile();
    view->openForm = [this](const FieldRef& ref, int flags) {
        return m_app.forms() && m_app.forms()->OpenForm(ref, flags);
    };
    view->showReport = [this](int kind) {
        if (m_app.seams().showReport)
            m_app.seams().showReport(kind);
    };
    view->openInterview = [this](const std::string& script, const std::string& question) {
        if (m_app.seams().openInterview)
            m_app.seams().openInterview(script, question);
    };
    view->addState = [this] { return addState(); };
    view->closeExplorer = [this] { returnToInterview(); };
    // The suggestion is the application's new-return flag, which the explorer reads and clears.
    view->suggestionPending = [this] { return m_app.newReturnFlag(); };
    view->clearSuggestion = [this] { m_app.setNewReturnFlag(false); };
    view->markModified = [this] {
        if (m_app.document())
            m_app.document()->setModifiedFlag(true);
    };
    view->passToPane = [this](long) { RefreshLowerPane(m_frame.views()); };
    if (m_app.document())
        m_app.document()->addView(view);
    // The explorer becomes the main view and m_explorer before InitialUpdate, so commands issued
    // while it starts already find it shown.
    m_frame.setMainView(view);
    m_explorer = view;
    view->InitialUpdate(startMode, at);
    // A reopened node keeps its old history entry; reopenExplorer then points the view at the
    // current index.
    if (!at)
        recordHistory(*view);
    return view;
}

void ExplorerHost::recordHistory(CFormsExpView& view) {
    // Only a node whose module exists is recorded. A node with no form gives a title of the module
    // title followed by a space.
    const std::optional<ExplorerNode> node = view.nodeOf(view.leftTree()->currentItem());
    CTaxModule* module = node ? m_app.modules().GetByNumber(node->module) : nullptr;
    if (!module)
        return;
    HistoryEntry entry;
    entry.kind = HistoryEntry::ExplorerPosition;
    entry.title = "Forms Explorer - " + module->GetModuleTitle() + " " +
                  (node->form ? module->GetFormTitle(node->form) : std::string());
    entry.module = module->GetModuleName();
    entry.ref = node->packed();
    HistoryList& history = m_app.history();
    // The new entry becomes current, and the view keeps its index so Back and Forward can find its
    // place.
    const int index = history.add(entry);
    history.setIndex(index);
    view.setHistoryIndex(index);
}

void ExplorerHost::returnToInterview() {
    HistoryList& history = m_app.history();
    AppSeams& seams = m_app.seams();
    // Walks from the newest entry back and stops at the first interview page with a recorded
    // question; if there is none, the explorer simply stays.
    for (std::size_t i = history.size(); i-- > 0;) {
        const HistoryEntry& entry = history.at(i);
        if (entry.kind != HistoryEntry::InterviewPage || !entry.page)
            continue;
        // The newest page again as the visit it was, on its own copy, the branch stack kept
        // as it stands: a fresh start of its script would lose where the interview was.
        const Question page = *entry.page;
        if (seams.reopenInterviewPage) {
            // The history index is moved to that entry before the reopen call.
            history.setIndex(int(i));
            seams.reopenInterviewPage(page, true);
        } else if (seams.openInterview) {
            // Without the reopen seam, the interview is opened at the page by its script and
            // question name.
            seams.openInterview(page.script, page.name);
        }
        return;
    }
}

bool ExplorerHost::addState() {
    CModuleList& modules = m_app.modules();
    // With no state module installed there is none to add: the state download offers one,
    // as State > Step 2 does.
    if (modules.GetCount() < 2) {
        if (!m_app.seams().installStateModule)
            return false;
        m_app.seams().installStateModule();
        // True only when the installer left at least two modules.
        return modules.GetCount() >= 2;
    }
    CAddStates dialog(modules, false, &m_frame);
    // Accepting the dialog marks the document modified.
    dialog.setOnAccept([this] {
        if (m_app.document())
            m_app.document()->setModifiedFlag(true);
    });
    return pf::execDialog(dialog) == QDialog::Accepted;
}

void ExplorerHost::showDetails(CField& field, const FieldRef& ref) {
    FormViewHost* forms = m_app.forms();
    LineItemDetails::Context context;
    context.returnFile = &m_app.returnFile();
    // Without a form view, the details dialog gets neither a view nor a toolbar.
    context.view = forms ? forms->view() : nullptr;
    context.frame = forms ? forms->toolbar() : nullptr;
    context.parent = &m_frame;
    context.markModified = [this] {
        if (m_app.document())
            m_app.document()->setModifiedFlag(true);
    };
    // The print and help callbacks are set only when their seams exist; otherwise the dialog's
    // callbacks stay empty.
    if (m_app.seams().printFieldDetailItems)
        context.printDetails = [this, &field](const FieldRef& at, const FieldDetails& details) {
            // A view's place may name its copy only; the printed field is the dialog's.
            FieldRef exact = at;
            exact.field = std::uint16_t(field.GetFieldNumber());
            m_app.seams().printFieldDetailItems(exact, EncodeDetailsList(details.items),
                                                details.note);
        };
    if (m_app.seams().showHelp)
        context.showHelp = [this] { m_app.seams().showHelp({}); };
    LineItemDetails::Open(field, ref, context);
}

void ExplorerHost::showSummary(bool federal) {
    CTaxSummary dialog(m_app.modules(), federal, &m_frame);
    if (m_app.seams().printForm)
        dialog.printForm = [this](const FieldRef& ref) {
            m_app.seams().printForm(ref);
            return true;
        };
    pf::execDialog(dialog);
    // A link of "Why this amount?" chose a line: the form view shows it, as a go-to would.
    if (const auto& line = dialog.chosenLine(); line && m_app.forms())
        m_app.forms()->OpenForm(*line);
}

} // namespace qv
