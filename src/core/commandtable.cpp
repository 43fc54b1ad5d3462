#include "core/commandtable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace qv {

int commandId(const QAction* action) {
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

void CommandTable::setHandler(int id, Handler handler, State enabled, State checked) {
    m_commands[id] = Command{std::move(handler), std::move(enabled), std::move(checked)};
    requestRefresh();
}

void CommandTable::removeHandler(int id) {
    m_commands.erase(id);
    requestRefresh();
}

void CommandTable::setActiveTarget(CommandTarget* target) {
    m_target = target;
    requestRefresh();
}

bool CommandTable::isEnabled(int id) const {
    if (m_target && m_target->handlesCommand(id))
        return m_target->isCommandEnabled(id);
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    return !it->second.enabled || it->second.enabled();
}

bool CommandTable::isChecked(int id) const {
    if (m_target && m_target->handlesCommand(id))
        return m_target->isCommandChecked(id);
    const auto it = m_commands.find(id);
    return it != m_commands.end() && it->second.checked && it->second.checked();
}

bool CommandTable::execute(int id) {
    if (!isEnabled(id))
        return false;
    const bool ran = [&] {
        if (m_preHook && !m_preHook(id))
            return false;
        // The hook may have changed the active view (a store that reopened a page).
        if (m_target && m_target->handlesCommand(id)) {
            if (!m_target->isCommandEnabled(id))
                return false;
            m_target->runCommand(id);
            return true;
        }
        const auto it = m_commands.find(id);
        if (it == m_commands.end() || (it->second.enabled && !it->second.enabled()))
            return false;
        // Copied: a handler may replace its own entry while it runs.
        const Handler handler = it->second.handler;
        handler();
        return true;
    }();
    requestRefresh();
    return ran;
}

QAction* CommandTable::action(int id, const QString& text) {
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        if (!text.isEmpty() && it->second->text().isEmpty())
            it->second->setText(text);
        return it->second;
    }
    auto* made = new QAction(text, this);
    made->setData(id);
    wire(made, id);
    m_actions.emplace(id, made);
    return made;
}

void CommandTable::addAccelerator(QWidget* window, const QKeySequence& keys, int id) {
    // A shortcut of the window rather than of the action: it works while the action is shown
    // disabled from an old state, and execute() asks the state afresh. Two shortcuts with the
    // same keys would both go quiet as ambiguous, so a later one for the same keys (an
    // accelerator that sends its own id, like Ctrl+J) takes the place of the earlier.
    for (QShortcut* earlier : window->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
        if (earlier->key() == keys)
            delete earlier;
    }
    std::erase_if(m_accelerators, [&keys](const auto& entry) { return entry.second == keys; });
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id] { execute(id); });
    m_accelerators.emplace(id, keys);
}

void CommandTable::wire(QAction* action, int id) {
    if (action->property("qvWired").toBool())
        return;
    action->setProperty("qvWired", true);
    connect(action, &QAction::triggered, this, [this, id] { execute(id); });
}

void CommandTable::refreshAction(QAction* action, int id) {
    action->setEnabled(isEnabled(id));
    if (action->isCheckable())
        action->setChecked(isChecked(id));
}

void CommandTable::attach(QMenuBar* bar) {
    for (QAction* action : bar->actions()) {
        if (QMenu* menu = action->menu())
            attachMenu(menu);
    }
}

void CommandTable::attachMenu(QMenu* menu) {
    if (menu->property("qvAttached").toBool())
        return;
    menu->setProperty("qvAttached", true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { update(menu); });
    update(menu);
}

void CommandTable::update(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            attachMenu(sub);
            continue;
        }
        const int id = commandId(action);
        if (id == 0)
            continue;
        wire(action, id);
        refreshAction(action, id);
    }
}

void CommandTable::requestRefresh() {
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending)
            refreshNow();
    });
}

void CommandTable::refreshNow() {
    m_refreshPending = false;
    for (const auto& [id, action] : m_actions)
        refreshAction(action, id);
    emit statesRefreshed();
}

} // namespace qv
