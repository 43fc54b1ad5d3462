#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QShortcut;
class QWidget;

namespace qv {

// What a view offers the command table while it is the active view: it is asked first, so
// that Cut in the interview and Cut in the form view are each their own view's.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool handlesCommand(int id) const = 0;
    virtual bool isCommandEnabled(int id) const = 0;
    virtual bool isCommandChecked(int id) const { return (void)id, false; }
    virtual void runCommand(int id) = 0;
};

// Menu commands by their numeric ids. A command goes to the first of: the pre-hook (which may
// swallow it), the active view, the handler registered for the id. A command nobody handles
// is disabled. Each id has one QAction, shared by every menu that shows it, so its state shows
// the same everywhere; states are asked again when a menu opens and, batched, after commands.
class CommandTable final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using State = std::function<bool()>;
    // Runs before every command; false swallows the command (it counts as handled).
    using PreHook = std::function<bool(int id)>;

    void setHandler(int id, Handler handler, State enabled = {}, State checked = {});
    void removeHandler(int id);
    bool hasHandler(int id) const { return m_commands.count(id) != 0; }
    // Runs a command as its menu item would; false when nobody handles it, it is disabled, or
    // the pre-hook swallowed it.
    bool execute(int id);
    bool isEnabled(int id) const;
    bool isChecked(int id) const;

    void setPreHook(PreHook hook) { m_preHook = std::move(hook); }
    // The active view; null when the main view offers no commands.
    void setActiveTarget(CommandTarget* target);
    CommandTarget* activeTarget() const { return m_target; }

    // The one action of a command id, made on first use with its menu text.
    QAction* action(int id, const QString& text = {});
    // Keys that run a command in `window` wherever the focus is inside it.
    void addAccelerator(QWidget* window, const QKeySequence& keys, int id);
    const std::multimap<int, QKeySequence>& accelerators() const { return m_accelerators; }

    // Wires every action of the menu bar whose data is a command id, recursively.
    void attach(QMenuBar* bar);
    void attachMenu(QMenu* menu);
    // Wires actions added to a menu since, and refreshes their states.
    void update(QMenu* menu);
    // Asks every action's state again on the next turn of the event loop (batched).
    void requestRefresh();
    void refreshNow();

signals:
    // The states were asked again; bars that draw commands themselves repaint.
    void statesRefreshed();

private:
    struct Command {
        Handler handler;
        State enabled;
        State checked;
    };
    void wire(QAction* action, int id);
    void refreshAction(QAction* action, int id);

    std::map<int, Command> m_commands;
    std::map<int, QAction*> m_actions;
    std::multimap<int, QKeySequence> m_accelerators;
    PreHook m_preHook;
    CommandTarget* m_target = nullptr;
    bool m_refreshPending = false;
};

int commandId(const QAction* action);

} // namespace qv
