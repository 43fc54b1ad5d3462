/*
 * Owns the form view, the main window's form toolbar, and the opening and closing of form copies.
 * A hidden toolbar is added at construction, and its content, a CFormToolbar, is made when first
 * needed. A view is made whenever a form opens and no live form view is the main view, and that
 * view is wired to call back into this host. OpenForm finds or creates the copy, places a new copy
 * under a parent chosen from the flags and the place shown, records a history entry and reopens
 * the view on it. CloseForm commits the field being edited before the idle view takes the main
 * view's place.
 */
#include "app/hosts/formviewhost.h"

#include "app/frame/mainframe.h"
#include "app/frame/viewmanager.h"
#include "app/frame/windowview.h"
#include "core/commandtable.h"
#include "document/taxdoc.h"
#include "fields/fieldedit.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "script/formcreation.h"
#include "views/formpagewnd.h"
#include "views/formsview.h"
#include "views/formtoolbar.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace qv {

FormViewHost::FormViewHost(CMainFrame& frame, CModuleList& modules, CTaxDoc* doc,
                           HistoryList* history, std::function<QWidget*()> idleView)
    : m_frame(frame), m_modules(modules), m_doc(doc), m_history(history),
      m_idleView(std::move(idleView)) {
    m_bar = frame.addToolBar(QStringLiteral("Form"));
    m_bar->setObjectName(QStringLiteral("FormToolbar"));
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    m_bar->hide();
    frame.setFormBar(m_bar, nullptr);
    // However the bar comes to show, it never shows empty.
    m_barShown = QObject::connect(m_bar, &QToolBar::visibilityChanged, m_bar, [this](bool visible) {
        if (visible)
            toolbar();
    });
    registerCommands(frame.commands());
}

CFormToolbar* FormViewHost::toolbar() {
    // The toolbar is made on the first call, and every later call returns the same one.
    return m_toolbar ? m_toolbar : makeToolbar();
}

CFormToolbar* FormViewHost::makeToolbar() {
    m_toolbar = new CFormToolbar;
    m_bar->addWidget(m_toolbar);
    m_frame.setFormBarContent(m_toolbar);
    // Toolbar buttons run commands on the current form view, or do nothing when there is none.
    m_toolbar->onCommand = [this](int id) {
        if (m_view)
            m_view->RunCommand(id);
    };
    if (m_view)
        m_toolbar->setView(m_view);
    // The buttons follow their commands' states the way idle-time updates keep bars current.
    m_buttonTimer = new QTimer(m_toolbar);
    m_buttonTimer->setInterval(200);
    QObject::connect(m_buttonTimer, &QTimer::timeout, m_toolbar, [this] {
        if (m_view && m_toolbar->isVisible())
            m_toolbar->updateButtons([this](int id) { return m_view->IsCommandEnabled(id); });
    });
    m_buttonTimer->start();
    // The hook runs once, because later calls reuse this toolbar.
    if (onToolbarCreated)
        onToolbarCreated(*m_toolbar);
    return m_toolbar;
}

FormViewHost::~FormViewHost() {
    QObject::disconnect(m_barShown);
    // The timer is deleted first so its lambda cannot run against a destroyed host.
    delete m_buttonTimer;
    if (m_view) {
        // The view may outlive this host, so its page is marked as shutting down and its callbacks
        // into this host are emptied.
        m_view->page()->setShuttingDown(true);
        m_view->openForm = {};
        m_view->onCloseForm = {};
        m_view->onCalculator = {};
    }
    if (m_toolbar)
        m_toolbar->onCommand = {};
}

void FormViewHost::registerCommands(CommandTable& commands) {
    // Each form command runs on the current form view and takes its enabled and checked states
    // from it; with no view the command is disabled and unchecked.
    for (int id : CFormsView::commandIds()) {
        commands.setHandler(
            id,
            [this, id] {
                if (m_view)
                    m_view->RunCommand(id);
            },
            [this, id] { return m_view && m_view->IsCommandEnabled(id); },
            [this, id] { return m_view && m_view->IsCommandChecked(id); });
    }
}

CFormsView* FormViewHost::makeView() {
    auto* view = new CFormsView(m_modules, nullptr, &m_frame);
    view->setHistory(m_history);
    if (m_doc)
        m_doc->addView(view);
    view->openForm = [this](const FieldRef& ref, int flags) { return OpenForm(ref, flags); };
    view->onCloseForm = [this] { CloseForm(); };
    // The calculator button runs a frame command by its id.
    view->onCalculator = [this] { m_frame.commands().execute(33011); };
    view->passToPane = [this](long) { RefreshLowerPane(m_frame.views()); };
    // The hook runs before the toolbar is attached and before the view becomes the main view.
    if (onViewCreated)
        onViewCreated(*view);
    CFormToolbar* bar = toolbar();
    bar->setView(view);
    // Another main view replaces this one without closing it: the bar must not keep it.
    pf::MsgTarget* target = view;
    // The stored pointer is only compared, never dereferenced, and the bar is cleared only if it
    // still shows that view.
    QObject::connect(view, &QObject::destroyed, bar, [bar, target] {
        if (bar->view() == target)
            bar->setView(nullptr);
    });
    m_frame.setMainView(view);
    m_view = view;
    return view;
}

void FormViewHost::showToolbar(bool on) {
    // Creates the toolbar if needed and refreshes it before the bar appears.
    if (on)
        toolbar()->update();
    m_bar->setVisible(on);
}

void FormViewHost::ShowDefaultForm() {
    // With a form view already on screen, the default form is opened in it: copy 1 of "USF1040" in
    // module 1.
    if (m_view && m_frame.mainView() == m_view) {
        CTaxModule* federal = m_modules.GetByNumber(1);
        if (!federal || !federal->formManager())
            return;
        FieldRef ref;
        ref.module = 1;
        ref.form = std::uint16_t(federal->formManager()->FindForm("USF1040"));
        ref.copy = 1;
        OpenForm(ref);
        return;
    }
    // Otherwise a new view starts on its own initial form and the bar is shown.
    makeView()->InitialUpdate();
    showToolbar(true);
}

FieldRef FormViewHost::mainViewRef() const {
    QWidget* main = m_frame.mainView();
    // With no main view at all, the form view's own place counts.
    if (m_view && (!main || main == m_view))
        return m_view->fieldRef();
    // Another main view (the interview's page) says which field it is on.
    if (auto* target = dynamic_cast<pf::MsgTarget*>(main)) {
        const FieldRef ref =
            CFieldEdit::UnpackFieldRef(pf::sendMessage(target, pf::UM_GET_FIELD_REF));
        // A ref with module 0 means the other view is on no field; the form view's place, or an
        // empty ref, is used instead.
        if (ref.module)
            return ref;
    }
    return m_view ? m_view->fieldRef() : FieldRef{};
}

bool FormViewHost::OpenForm(FieldRef ref, int flags, bool recordHistory) {
    pf::WaitCursor wait;
    CTaxModule* module = m_modules.GetByNumber(ref.module);
    CFormManager* fm = module ? module->formManager() : nullptr;
    if (!fm)
        return false;

    CFormCopy* parent = nullptr;
    // Positive flags ask where to place a new copy. An existing copy keeps its own parent.
    // Otherwise the parent follows the place shown in the main view, when it is in the same
    // module: OF_CHILD takes the form shown, and OF_SIBLING takes that form's parent.
    if (flags > 0) {
        CFormCopy* existing = ref.copy ? fm->FindFormCopy(ref.form, ref.copy) : nullptr;
        if (existing) {
            parent = existing->GetParentCopy();
        } else if (const FieldRef shown = mainViewRef(); shown.module == ref.module) {
            CFormCopy* current = fm->FindFormCopy(shown.form, shown.copy);
            if (flags & OF_CHILD)
                parent = current;
            else if ((flags & OF_SIBLING) && current)
                parent = current->GetParentCopy();
        }
        // Any parent found is marked CF_CHANGED, even when the copy already exists.
        if (parent)
            parent->SetCopyFlag(CF_CHANGED, 1);
    }

    CFormCopy* copy = ref.copy ? fm->FindFormCopy(ref.form, ref.copy) : nullptr;
    if (!copy) {
        if (parent) {
            const int parentForm = parent->GetFormIndex();
            // Forms made from a federal parent use their own child limit. At the limit no copy is
            // made, and the failure message shows.
            const int most = fm->IsMadeFromFederalParent(ref.form)
                                 ? fm->GetMaxFederalChildCopies(parentForm, ref.form)
                                 : fm->GetMaxChildCopies(parentForm, ref.form);
            if (fm->GetChildCopyCount(parent, ref.form) < most)
                copy = FormCreation::CreateChildForm(fm, parent, ref.copy ? 1 : flags, ref.form);
        } else {
            copy = FormCreation::CreateRootForm(fm, ref.form);
        }
        if (!copy) {
            pf::messageBox("Unable to create and open form " + module->GetModuleTitle() + " " +
                               module->GetFormTitle(ref.form),
                           pf::MB_OK | pf::MB_ICONEXCLAMATION);
            return false;
        }
        // A new copy's number goes into ref, so the history entry and Reopen name the copy that
        // was actually made.
        ref.copy = std::uint16_t(copy->GetCopyNumber());
    }

    // Without recording, the view keeps the current history index.
    int index = m_history ? m_history->index() : -1;
    if (recordHistory && m_history) {
        HistoryEntry entry;
        entry.kind = flags > 0 ? HistoryEntry::FieldVisitWithFlags : HistoryEntry::FieldVisit;
        entry.flags = std::uint32_t(flags);
        entry.title = module->GetModuleTitle() + " " + module->GetFormTitle(ref.form);
        entry.module = module->GetModuleName();
        entry.ref = ref;
        index = m_history->add(entry);
        m_history->setIndex(index);
    }
    // A view another main view replaced is on its way out: a new one takes its place.
    CFormsView* view = m_view && m_frame.mainView() == m_view ? m_view.data() : makeView();
    m_frame.views().setUpperShare(1.0);
    view->setHistoryIndex(index);
    view->Reopen(ref);
    showToolbar(true);
    return true;
}

bool FormViewHost::CloseForm() {
    if (!m_view)
        return true;
    // A zero answer to the commit message means the field's value was refused; the form stays open
    // and the caller must not leave it.
    if (pf::sendMessage(m_view->page(), pf::UM_COMMIT_FIELD, 1, 1) == 0)
        return false;
    pf::sendMessage(m_view->page(), pf::UM_CLOSE_PAGE);
    showToolbar(false);
    // The toolbar exists here, because makeView created it along with the view.
    m_toolbar->setView(nullptr);
    m_view = nullptr;
    // The frame deletes the old view once control is back in the event loop.
    m_frame.setMainView(m_idleView ? m_idleView() : nullptr);
    return true;
}

void FormViewHost::DropForm() {
    if (!m_view)
        return;
    // Closes the page without committing the field, with the shutting-down flag held only for the
    // close; m_view stays the form view.
    m_view->page()->setShuttingDown(true);
    pf::sendMessage(m_view->page(), pf::UM_CLOSE_PAGE);
    m_view->page()->setShuttingDown(false);
}

} // namespace qv
