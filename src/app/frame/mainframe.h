#pragma once

#include "app/frame/mainmenu.h"
#include "core/commandtable.h"
#include "platform/messages.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QSplitter;
class QToolBar;

class QSessionManager;

namespace qv {

class AutoSaver;
class CExplorerBar;
class CLockKeyPanes;
class CMainToolbar;
class ViewManager;

// The main window: menus and accelerators, the main toolbar and the three bars of the views,
// the status bar with the field-status pane, and a splitter whose upper row holds the main
// view and whose lower row holds the window-panes view. It is the switchboard for the views'
// private messages, runs the autosave timer, and before every command asks the active view to
// store the field being edited.
class CMainFrame final : public QMainWindow, public pf::MsgTarget {
    Q_OBJECT
public:
    enum class Bar { Form, Interview, Explorer };
    // Control-bar ids.
    static constexpr int kMainBarId = 59392;
    static constexpr int kStatusBarId = 59393;
    static constexpr int kFormBarId = 59402;
    static constexpr int kInterviewBarId = 59403;
    static constexpr int kExplorerBarId = 59404;

    CMainFrame();
    ~CMainFrame() override;

    CommandTable& commands() { return m_commands; }
    const MainMenus& menus() const { return m_menus; }
    // Puts a view into the upper row of the splitter; the frame owns it from then on (see
    // ViewManager::setMainView). The view's bar is shown and the other two hidden.
    void setMainView(QWidget* view);
    QWidget* mainView() const;
    ViewManager& views() { return *m_views; }
    // The caption reads "<document title> - Quorva 2002", or the product alone.
    void setDocumentTitle(const QString& title);

    // The bars. The form bar belongs to the form view's host, which hands it over here.
    void setFormBar(QToolBar* bar, pf::MsgTarget* content);
    // The form bar's content once it is made (it is made when the bar is first shown).
    void setFormBarContent(pf::MsgTarget* content) { m_formContent = content; }
    QToolBar* interviewBar() const { return m_interviewBar; }
    QToolBar* explorerBar() const { return m_explorerBar; }
    QToolBar* mainBar() const { return m_mainBar; }
    CMainToolbar* mainToolbar() const { return m_mainToolbar; }
    CExplorerBar* explorerBarContent() const { return m_explorerContent; }
    // The interview bar's content hears UM_QUESTION_SHOWN and UM_VALUE_STORED.
    void setInterviewBarContent(pf::MsgTarget* content) { m_interviewContent = content; }
    pf::MsgTarget* interviewBarContent() const { return m_interviewContent; }
    void ShowBar(Bar bar, bool show);
    bool isBarShown(Bar bar) const;
    QString fieldStatusText() const;
    // The CAP, NUM and SCRL panes of the status bar.
    CLockKeyPanes& lockKeyPanes() { return *m_lockPanes; }

    // The size the window can never shrink below, fixed when it was placed.
    QSize minimumTrackingSize() const { return m_minimumTracking; }
    AutoSaver& autoSaver() { return *m_autoSaver; }
    // Where the after-open offers go (UM_RETURN_OPENED and its kin).
    void setOfferHandler(pf::MsgTarget* handler) { m_offers = handler; }
    // Asked once the active view stored its field, before the window closes; false keeps it
    // open (the user cancelled the question to save changes).
    std::function<bool()> canClose;
    // Whether the window may close now: the field being typed is stored and the return's
    // changes are asked about (canClose); false when either refused.
    bool MayClose();
    // The program became the active application again.
    std::function<void()> onActivated;

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;
    // The program became the active application or stopped being it.
    void applicationStateChanged(bool active);
    bool applicationActive() const { return m_appActive; }

    // The pre-hook of every command; false swallows it.
    bool beforeCommand(int id);
    // The federal e-file alert fields each command sets (not 32996 and Back/Forward).
    std::function<void(int id)> onCommandFields;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void sessionEnding(QSessionManager& manager);
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QToolBar* makeBar(const QString& name, int id);
    void makeStatusBar();
    void barForView(QWidget* view);
    pf::MsgTarget* activeTarget() const;

    CommandTable m_commands;
    MainMenus m_menus;
    QSplitter* m_splitter;
    ViewManager* m_views;
    QToolBar* m_mainBar = nullptr;
    CMainToolbar* m_mainToolbar = nullptr;
    QPointer<QToolBar> m_formBar;
    pf::MsgTarget* m_formContent = nullptr;
    QToolBar* m_interviewBar = nullptr;
    pf::MsgTarget* m_interviewContent = nullptr;
    QToolBar* m_explorerBar = nullptr;
    CExplorerBar* m_explorerContent = nullptr;
    QLabel* m_fieldStatus = nullptr;
    std::unique_ptr<CLockKeyPanes> m_lockPanes;
    std::unique_ptr<AutoSaver> m_autoSaver;
    pf::MsgTarget* m_offers = nullptr;
    QSize m_minimumTracking;
    bool m_appActive = true;
};

} // namespace qv
