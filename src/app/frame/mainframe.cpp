/*
 * Builds and runs the program's main window: the menus, one row per toolbar, the status bar, and a
 * vertical splitter whose rows the ViewManager fills. Every command passes through beforeCommand,
 * which first asks the active view to store the field being edited. An application-wide event
 * filter refreshes the lock-key panes and lets the window's accelerators take keys ahead of an
 * editor. onMessage is the switchboard that forwards the views' private messages to the bars'
 * contents, the active view or the offer handler. Closing, session end and resizing all consult
 * the active view first.
 */
#include "app/frame/mainframe.h"

#include "app/frame/autosaver.h"
#include "app/frame/explorerbar.h"
#include "app/frame/fieldstatus.h"
#include "app/frame/lockkeypanes.h"
#include "app/frame/maintoolbar.h"
#include "app/frame/viewmanager.h"
#include "core/commandids.h"
#include "core/programbitmaps.h"
#include "platform/text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace qv {
namespace {

// The screen's logical pixels per inch as the program counts them.
constexpr int kLogicalDpi = 96;

} // namespace

// The order matters here. The status bar, and with it m_lockPanes, exists before the event filter
// is installed, because eventFilter uses it at once. m_views exists before place(), which sets its
// upper share.
CMainFrame::CMainFrame() {
    setObjectName(QStringLiteral("Quorva 2002 Main Window"));
    setWindowIcon(QIcon(programPixmap("128", 2.0)));
    m_menus = buildMainMenu(menuBar(), m_commands);
    m_commands.attach(menuBar());
    // Whatever runs a command goes through beforeCommand first; a false return swallows the
    // command.
    m_commands.setPreHook([this](int id) { return beforeCommand(id); });

    m_mainBar = makeBar(QStringLiteral("Main"), kMainBarId);
    m_mainToolbar = new CMainToolbar(m_commands);
    // The bars' own backgrounds run the whole width of the window.
    m_mainToolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_mainBar->addWidget(m_mainToolbar);
    m_interviewBar = makeBar(QStringLiteral("Interview"), kInterviewBarId);
    // The interview and explorer bars start hidden; barForView shows the one that fits the main
    // view once there is one.
    m_interviewBar->hide();
    m_explorerBar = makeBar(QStringLiteral("Explorer"), kExplorerBarId);
    m_explorerContent = new CExplorerBar;
    m_explorerContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_explorerBar->addWidget(m_explorerContent);
    m_explorerBar->hide();
    makeStatusBar();

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("MainSplitter"));
    m_splitter->setChildrenCollapsible(true);
    setCentralWidget(m_splitter);
    m_views = new ViewManager(m_splitter, m_commands);
    // Each change of main view picks the bar row to show. It also points the explorer bar's
    // content at the new view, or at null when the view is not a message target.
    m_views->onMainViewChanged = [this](QWidget* view) {
        barForView(view);
        m_explorerContent->setView(dynamic_cast<pf::MsgTarget*>(view));
    };

    m_autoSaver = std::make_unique<AutoSaver>();
    // The filter is on the whole application, not only this window. That way the lock panes see
    // key releases in any widget, and shortcut overrides aimed at child editors are caught.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { sessionEnding(manager); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                applicationStateChanged(state == Qt::ApplicationActive);
            });
    place();
    setDocumentTitle({});
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A lock key may have changed with any key, or while another program had the keyboard.
    if (type == QEvent::KeyRelease || type == QEvent::ApplicationActivate)
        m_lockPanes->refresh();
    if (type != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    // The program's keys go before an editor's own use of them (Ctrl+Left is Back, not a
    // word to the left), except the editing keys, which the editor keeps.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Widgets of other top-level windows, such as dialogs, are not filtered, so their keys act as
    // usual.
    if (!widget || widget->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    // Ctrl+A and Ctrl+Z are in this list, so an editor keeps them even though the menu table also
    // registers accelerators on those keys.
    static const QKeySequence editing[] = {
        QKeySequence(Qt::CTRL | Qt::Key_C),       QKeySequence(Qt::CTRL | Qt::Key_X),
        QKeySequence(Qt::CTRL | Qt::Key_V),       QKeySequence(Qt::CTRL | Qt::Key_Z),
        QKeySequence(Qt::CTRL | Qt::Key_A),       QKeySequence(Qt::SHIFT | Qt::Key_Delete),
        QKeySequence(Qt::CTRL | Qt::Key_Insert),  QKeySequence(Qt::SHIFT | Qt::Key_Insert),
        QKeySequence(Qt::ALT | Qt::Key_Backspace)};
    for (const QKeySequence& keys : editing) {
        if (keys == pressed)
            return false;
    }
    // Ignoring the override hands the key to Qt's shortcut handling instead of the editor, and
    // returning true keeps the editor from seeing the event. Keys that match no accelerator reach
    // the widget as usual.
    for (const auto& [id, keys] : m_commands.accelerators()) {
        if (keys == pressed) {
            event->ignore();
            return true;
        }
    }
    return false;
}

// The filter goes first, so no event reaches eventFilter while m_lockPanes is being destroyed. The
// hook is cleared so the command table no longer calls back into this frame.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    m_commands.setPreHook({});
    m_commands.setActiveTarget(nullptr);
}

// Each bar is fixed in place and has zero margins and spacing. It is tagged with its id in the
// "qvBarId" property and followed by a break, so the next bar starts a new row under it.
QToolBar* CMainFrame::makeBar(const QString& name, int id) {
    QToolBar* bar = addToolBar(name);
    bar->setObjectName(name + QStringLiteral("Bar"));
    bar->setProperty("qvBarId", id);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    addToolBarBreak();
    return bar;
}

void CMainFrame::makeStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    m_fieldStatus = new QLabel(QStringLiteral("User"));
    m_fieldStatus->setObjectName(QStringLiteral("FieldStatus"));
    // Seven times the width of its first text, so that every status text fits.
    m_fieldStatus->setMinimumWidth(7 * m_fieldStatus->sizeHint().width());
    bar->addPermanentWidget(m_fieldStatus);
    m_lockPanes = std::make_unique<CLockKeyPanes>(bar);
}

// Example: on a 1920×1040 available area at the origin, the width is min(6×96+120, 1920) = 696,
// the height is 1040 and x is (1920−696)/2 = 612. With no primary screen, a 1024×768 area is
// assumed. The same size becomes the minimum, so the window can grow wider but never narrower or
// shorter.
void CMainFrame::place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = std::min(6 * kLogicalDpi + 120, area.width());
    const int height = area.height();
    m_minimumTracking = QSize(width, height);
    setMinimumSize(m_minimumTracking);
    setGeometry(area.x() + (area.width() - width) / 2, area.y(), width, height);
    // The upper row starts with the whole height: the panes appear with the interview.
    m_views->setUpperShare(1.0);
}

void CMainFrame::setMainView(QWidget* view) {
    m_views->setMainView(view);
}

QWidget* CMainFrame::mainView() const {
    return m_views->mainView();
}

void CMainFrame::setDocumentTitle(const QString& title) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("Quorva 2002")
                                   : title + QStringLiteral(" - Quorva 2002"));
}

// Inserted before the interview bar with a break ahead of that bar, the form bar gets its own row
// above it. m_formBar is a QPointer, so a bar its host deletes reads as null, and ShowBar and
// isBarShown then do nothing or report false. A null bar only stores the content.
void CMainFrame::setFormBar(QToolBar* bar, pf::MsgTarget* content) {
    m_formBar = bar;
    m_formContent = content;
    if (bar) {
        bar->setProperty("qvBarId", kFormBarId);
        // Below the main toolbar, like the other view bars.
        insertToolBar(m_interviewBar, bar);
        insertToolBarBreak(m_interviewBar);
    }
}

// Form may have no bar yet, in which case nothing happens. Any value other than Form and Interview
// selects the explorer bar.
void CMainFrame::ShowBar(Bar bar, bool show) {
    QToolBar* target = bar == Bar::Form        ? m_formBar.data()
                       : bar == Bar::Interview ? m_interviewBar
                                               : m_explorerBar;
    if (target)
        target->setVisible(show);
}

bool CMainFrame::isBarShown(Bar bar) const {
    const QToolBar* target = bar == Bar::Form        ? m_formBar.data()
                             : bar == Bar::Interview ? m_interviewBar
                                                     : m_explorerBar;
    // This uses isHidden rather than isVisible, so a bar asked to show reads as shown even while
    // the window itself is not yet visible.
    return target && !target->isHidden();
}

// A nonzero "qvBar" property on the view wins. Without it, the class name picks the bar: a name
// ending in "CTaxView" gives the interview bar, and one containing "Report" gives the explorer
// bar. A view that matches nothing leaves every bar as it is, while a match shows that one bar and
// hides the other two.
void CMainFrame::barForView(QWidget* view) {
    if (!view)
        return;
    const QByteArray name = view->metaObject()->className();
    int bar = view->property("qvBar").toInt();
    if (bar == 0) {
        if (name.endsWith("CFormsView"))
            bar = kFormBarId;
        else if (name.endsWith("CTaxView"))
            bar = kInterviewBarId;
        else if (name.endsWith("CFormsExpView") || name.contains("Explorer") ||
                 name.contains("Report"))
            bar = kExplorerBarId;
    }
    if (bar == 0)
        return;
    ShowBar(Bar::Form, bar == kFormBarId);
    // The interview's steps panel lives in its view; the bar shows only what is put on it.
    ShowBar(Bar::Interview, bar == kInterviewBarId && !m_interviewBar->actions().isEmpty());
    ShowBar(Bar::Explorer, bar == kExplorerBarId);
}

QString CMainFrame::fieldStatusText() const {
    return m_fieldStatus->text();
}

pf::MsgTarget* CMainFrame::activeTarget() const {
    return dynamic_cast<pf::MsgTarget*>(m_views->activeView());
}

// onCommandFields hears every command, InterviewBypass included, since it runs before the bypass
// check.
bool CMainFrame::beforeCommand(int id) {
    if (onCommandFields)
        onCommandFields(id);
    if (id == cmd::InterviewBypass)
        return true;
    // A refused value keeps the user on the field; the command does not run.
    return m_views->commitActive(0, 1) != 0;
}

// Returns 0 for unhandled messages and for forwarded ones that have no receiver. UM_SET_CAPTION is
// the exception: it reports 1 when there is no form content.
pf::LRESULT CMainFrame::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) {
    switch (msg) {
    // Each bar content that exists hears that a value was stored; null ones are skipped.
    case pf::UM_VALUE_STORED:
        for (pf::MsgTarget* bar :
             {m_formContent, m_interviewContent, static_cast<pf::MsgTarget*>(m_explorerContent)}) {
            if (bar)
                pf::sendMessage(bar, pf::UM_VALUE_STORED);
        }
        return 1;
    case pf::UM_GET_MODULE: {
        pf::MsgTarget* view = activeTarget();
        return view ? pf::sendMessage(view, pf::UM_GET_MODULE) : 0;
    }
    case pf::UM_FIELD_STATUS:
        // lparam carries a pointer to the field; a zero lparam leaves the pane text unchanged.
        if (lparam)
            m_fieldStatus->setText(pf::toQt(FieldStatusText(*reinterpret_cast<CField*>(lparam))));
        return 1;
    case pf::UM_SET_CAPTION:
        return m_formContent ? pf::sendMessage(m_formContent, msg, wparam, lparam) : 1;
    case pf::UM_QUESTION_SHOWN:
        // Only a wparam of 1 is passed on to the interview bar; the message is reported handled
        // either way.
        if (wparam == 1 && m_interviewContent)
            pf::sendMessage(m_interviewContent, msg, wparam, lparam);
        return 1;
    case pf::UM_STATE_PROMPT:
    case pf::UM_OFFER_IMPORT:
    case pf::UM_OFFER_STATE:
    case pf::UM_RETURN_OPENED:
    case pf::UM_OPENING_NOTICE:
        return m_offers ? pf::sendMessage(m_offers, msg, wparam, lparam) : 0;
    default:
        return 0;
    }
}

// Only form or tax views, or views with a true "qvStoresFields" property, are asked to commit. An
// unset canClose counts as consent.
bool CMainFrame::MayClose() {
    // The value being typed is stored first; a refused value keeps the window open.
    QWidget* view = m_views->activeView();
    const QByteArray name = view ? QByteArray(view->metaObject()->className()) : QByteArray();
    const bool storesOnClose = name.endsWith("CFormsView") || name.endsWith("CTaxView") ||
                               (view && view->property("qvStoresFields").toBool());
    if (storesOnClose &&
        pf::sendMessage(dynamic_cast<pf::MsgTarget*>(view), pf::UM_COMMIT_FIELD, 1, 0) == 0)
        return false;
    return !canClose || canClose();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    // Once the close is accepted the autosave timer stops, so no autosave starts while the window
    // goes away.
    m_autoSaver->timer()->stop();
    event->accept();
}

// The question is asked before release() hands interaction back to the session manager; cancel()
// then asks it to stop the shutdown.
void CMainFrame::sessionEnding(QSessionManager& manager) {
    // The desktop session is ending: the unsaved return is asked about as when the window is
    // closed, and Cancel keeps the session (and the return) open.
    if (!manager.allowsInteraction())
        return;
    const bool mayEnd = MayClose();
    manager.release();
    if (!mayEnd)
        manager.cancel();
}

// Only an active view that stores fields is told the frame is sizing, and it hears this before the
// base class handles the resize.
void CMainFrame::resizeEvent(QResizeEvent* event) {
    if (pf::MsgTarget* view = activeTarget();
        view && ViewManager::storesFields(m_views->activeView()))
        pf::sendMessage(view, pf::UM_FRAME_SIZING);
    QMainWindow::resizeEvent(event);
}

// m_appActive starts true, so onActivated runs only on a switch from inactive back to active. It
// does not run at startup, and repeated active reports do not repeat it.
void CMainFrame::applicationStateChanged(bool active) {
    const bool wasActive = m_appActive;
    m_appActive = active;
    if (active && !wasActive && onActivated)
        onActivated();
}

} // namespace qv
