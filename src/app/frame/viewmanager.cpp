/*
 * Keeps the main window's splitter in step with two rows: setMainView swaps the widget at index 0,
 * ensurePaneView builds the panes through the factory on first use and appends them, and
 * applyShare turns the stored share into splitter sizes. A focusChanged connection flips
 * m_panesActive when the focus enters the other row, and updateTarget then points the command
 * table at the panes or at the main target. commitActive hands a field commit to whichever row is
 * active, if that row stores fields.
 */
#include "app/frame/viewmanager.h"

#include "core/commandtable.h"
#include "platform/messages.h"

#include <QApplication>
#include <QSplitter>
#include <QWidget>

namespace qv {

ViewManager::ViewManager(QSplitter* splitter, CommandTable& commands)
    : QObject(splitter), m_splitter(splitter), m_commands(commands) {
    // Only where the focus landed matters; the widget it left is ignored.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void ViewManager::setMainView(QWidget* view, CommandTarget* target) {
    QWidget* old = m_main;
    // Same view again: only its command target may change, so the splitter, visibility and active
    // row are left as they are.
    if (view == old) {
        m_mainTarget = target ? target : dynamic_cast<CommandTarget*>(view);
        updateTarget();
        return;
    }
    if (view) {
        // The old main view sits at index 0 and is replaced in place; otherwise the new view goes
        // in front of the panes.
        if (m_splitter->count() > 0 && m_splitter->widget(0) == old)
            m_splitter->replaceWidget(0, view);
        else
            m_splitter->insertWidget(0, view);
        view->show();
    }
    if (old) {
        // With no new view the old one is still in the splitter; taking it out keeps applyShare
        // from giving it a size.
        if (!view)
            old->setParent(nullptr);
        old->hide();
        // A kept view is moved under the top-level window, so it outlives the splitter slot while
        // hidden.
        if (old->property("qvKeepView").toBool())
            old->setParent(m_splitter->window());
        else
            old->deleteLater();
    }
    m_main = view;
    m_mainTarget = target ? target : dynamic_cast<CommandTarget*>(view);
    // A new main view always starts as the active row, wherever the focus was.
    m_panesActive = false;
    applyShare();
    updateTarget();
    if (onMainViewChanged)
        onMainViewChanged(view);
}

void ViewManager::setPaneView(QWidget* panes) {
    m_panes = panes;
    m_splitter->addWidget(panes);
    m_splitter->setCollapsible(m_splitter->indexOf(panes), true);
    applyShare();
}

QWidget* ViewManager::ensurePaneView() {
    if (!m_panes && m_makePanes)
        setPaneView(m_makePanes());
    return m_panes;
}

QWidget* ViewManager::activeView() const {
    return m_panesActive && m_panes ? m_panes.data() : m_main.data();
}

bool ViewManager::storesFields(QWidget* view) {
    // Only a message target can take UM_COMMIT_FIELD; a view may opt in through the qvStoresFields
    // property, else its class name's ending decides.
    if (!view || !dynamic_cast<pf::MsgTarget*>(view))
        return false;
    if (view->property("qvStoresFields").toBool())
        return true;
    const QByteArray name = view->metaObject()->className();
    return name.endsWith("CFormsView") || name.endsWith("CTaxView") || name.endsWith("CWindowView");
}

long ViewManager::commitActive(unsigned long wparam, long lparam) const {
    QWidget* view = activeView();
    // No view that stores fields counts as a successful commit (1).
    if (!storesFields(view))
        return 1;
    return long(pf::sendMessage(dynamic_cast<pf::MsgTarget*>(view), pf::UM_COMMIT_FIELD,
                                pf::WPARAM(wparam), pf::LPARAM(lparam)));
}

void ViewManager::setUpperShare(double share) {
    m_share = share;
    applyShare();
}

void ViewManager::applyShare() {
    if (m_splitter->count() == 0)
        return;
    int total = 0;
    for (int size : m_splitter->sizes())
        total += size;
    // Before the first layout the sizes can sum to 0; then the splitter's own height, at least 1,
    // is shared out.
    if (total <= 0)
        total = std::max(m_splitter->height(), 1);
    // E.g. share 0.45 of 600 gives the main view 270 and the panes 330; any other widget in the
    // splitter gets 0.
    const int upper = int(m_share * total);
    QList<int> sizes;
    for (int i = 0; i < m_splitter->count(); ++i) {
        QWidget* w = m_splitter->widget(i);
        sizes << (w == m_main ? upper : w == m_panes ? total - upper : 0);
    }
    if (m_panes)
        m_panes->setVisible(m_share < 1.0);
    if (m_main)
        m_main->setVisible(m_share > 0.0);
    m_splitter->setSizes(sizes);
}

void ViewManager::focusMoved(QWidget* now) {
    if (!now)
        return;
    // Focus outside both rows (a dialog, say) leaves the active row unchanged.
    const bool inPanes = m_panes && m_panes->isAncestorOf(now);
    const bool inMain = m_main && (m_main == now || m_main->isAncestorOf(now));
    if (!inPanes && !inMain)
        return;
    if (inPanes == m_panesActive)
        return;
    m_panesActive = inPanes;
    updateTarget();
}

void ViewManager::updateTarget() {
    CommandTarget* target = m_mainTarget;
    // Panes that are not a CommandTarget give the table a null target while they are active.
    if (m_panesActive && m_panes)
        target = dynamic_cast<CommandTarget*>(m_panes.data());
    m_commands.setActiveTarget(target);
}

} // namespace qv
