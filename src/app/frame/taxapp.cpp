/*
 * Runs the program's start and end. InitInstance sets up the settings-driven file host, the return
 * document, the module list, the main frame, and the hosts and command handlers attached to the
 * frame; it then opens a return and shows the window. ExitInstance tears these down in a set
 * order. Commands that swap the open return go through replaceReturn, which commits and drops the
 * form view first and brings it back if the change fails. Most of the wiring is lambdas that
 * capture this, and ExitInstance clears the ones held by the module list and the history.
 */
#include "app/frame/taxapp.h"

#include "app/help/helphost.h"
#include "html/help/helparchivereader.h"

#include "app/calculator/calculatorhost.h"
#include "app/commands/gainscommands.h"
#include "app/commands/navigationcommands.h"
#include "app/commands/printcommands.h"
#include "app/commands/returncommands.h"
#include "app/commands/returndataguard.h"
#include "app/commands/returnoffers.h"
#include "app/commands/statedownloadcommands.h"
#include "app/commands/statemenus.h"
#include "app/commands/toolcommands.h"
#include "app/frame/autosaver.h"
#include "app/frame/mainframe.h"
#include "app/frame/programstyle.h"
#include "app/frame/recentfiles.h"
#include "app/frame/splashwindow.h"
#include "app/frame/startpanel.h"
#include "app/frame/viewmanager.h"
#include "app/frame/windowview.h"
#include "app/hosts/explorerhost.h"
#include "app/hosts/formviewhost.h"
#include "app/hosts/interviewviewhost.h"
#include "app/hosts/reporthost.h"
#include "core/appsettings.h"
#include "core/browser.h"
#include "core/commandids.h"
#include "core/historylist.h"
#include "core/pagestack.h"
#include "core/selectbrowserdlg.h"
#include "document/priorimport.h"
#include "document/returnbackup.h"
#include "document/taxdoc.h"
#include "fields/detailsstorehost.h"
#include "modules/fieldhelpers.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "modules/versioninfodlg.h"
#include "online/efilehost.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/messages.h"
#include "platform/misc.h"
#include "platform/paths.h"
#include "storage/memdatafile.h"

#include <QApplication>
#include <QStatusBar>
#include <QStringList>

#include <utility>

namespace qv {
namespace {

// Set by the constructor and cleared by the destructor only if it still points at that object, so
// an earlier instance's destructor cannot clear a later one.
CTaxApp* g_app = nullptr;

constexpr const char* kNoBackupFolder =
    "Unable to create Auto-Backup directory.\nPlease verify you have room on your drive.";
constexpr const char* kNoModules =
    "Unable to open tax module files.\n\nPlease reinstall the program and all state modules.";

// The Online entries opened by the Online and Help menu commands.
constexpr std::pair<int, const char*> kOnlineCommands[] = {
    {32972, "Support"},   {32974, "Suggestion"},   {32968, "ReleaseDates"},  {32950, "HomePage"},
    {32830, "HomePage"},  {32946, "TaxTips"},      {32947, "TaxLawUpdates"}, {32973, "TaxCalendar"},
    {32949, "TaxLinks"},  {32954, "FormsAndPubs"}, {32962, "IRSFAQ"},        {32970, "EFFAQ"},
    {3407, "LiveAdvice"}, {33002, "EFStatus"},     {3309, "EFStatus"},
};

std::string withoutTrailingSlash(std::string path) {
    // Trailing slashes are removed, but a lone "/" is kept: "/opt/app//" becomes "/opt/app", and
    // "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

CTaxApp::Options CTaxApp::parseArguments(const QStringList& arguments) {
    Options options;
    // Argument 0, the program, is skipped. Parsing stops at the first error and returns the
    // options read so far, with error set.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--screenshot")) {
            if (i + 1 >= arguments.size()) {
                options.error = "--screenshot needs the file to write";
                return options;
            }
            // The next argument is taken as the file whatever it is, even one that starts with
            // "--".
            options.screenshotPath = arguments[++i].toStdString();
        } else if (arg == QLatin1String("--startup-probe")) {
            options.startupProbe = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            options.error = "unknown option " + arg.toStdString();
            return options;
        } else if (options.returnPath.empty()) {
            options.returnPath = arg.toStdString();
        } else {
            options.error = "only one return can be opened";
            return options;
        }
    }
    return options;
}

CTaxApp::CTaxApp() : m_returnFile(std::make_unique<CMemDataFile>()) {
    g_app = this;
}

CTaxApp::~CTaxApp() {
    // ExitInstance does nothing here if it has already run or if InitInstance never ran.
    ExitInstance();
    if (g_app == this)
        g_app = nullptr;
}

CTaxApp* CTaxApp::instance() {
    return g_app;
}

CommandTable* CTaxApp::frameCommands() const {
    return m_frame ? &m_frame->commands() : nullptr;
}

pf::MsgTarget* CTaxApp::frameTarget() const {
    return m_frame.get();
}

CModuleList& CTaxApp::modules() {
    return CModuleList::instance();
}

CMemDataFile& CTaxApp::returnFile() {
    return *m_returnFile;
}

bool CTaxApp::InitInstance(const Options& options) {
    // This is set first, so ExitInstance tears everything down even when InitInstance returns
    // false partway through.
    m_initialized = true;
    ProgramStyle::install();
    // 1. Small screens get the main window maximized.
    const pf::Size screen = pf::screenSize();
    // The window is maximized when either side of the screen is smaller than 801x601, so both
    // 800x600 and 1024x600 get it.
    m_maximized = screen.width < 801 || screen.height < 601;
    // 2-4. Settings, the INI entries other programs read, the switches.
    writeIniEntries();
    // Each switch is on for any nonzero setting.
    m_fileHost.setAutoSave(settings::getInt("DATA", "AUTOSAVE") != 0);
    m_fileHost.setAutoBackup(settings::getInt("DATA", "AUTOBACKUP") != 0);
    // The file host is a member handed over by address; ExitInstance takes it back before the
    // object goes away.
    setDataFileHost(&m_fileHost);
    InstallHelpArchiveReader();
    m_newReturn = true;
    // 5. The return document.
    m_history = std::make_unique<HistoryList>();
    m_pageStack = std::make_unique<PageStack>();
    // The document keeps the module list, return file, history and page stack it is given, so
    // these are made first.
    m_doc = std::make_unique<CTaxDoc>(modules(), *m_returnFile, *m_history, *m_pageStack);
    // 6. The Auto-Backup folder.
    if (!makeAutoBackupFolder()) {
        pf::messageBox(kNoBackupFolder, pf::MB_OK | pf::MB_ICONSTOP);
        return false;
    }
    // 8. The tax modules, each handed the program's details store.
    CModuleList& list = modules();
    // The details store and the return file are given to the module list before LoadModules runs.
    m_detailsStore = std::make_unique<CDetailsStoreHost>(list, *m_returnFile);
    list.setDetailsStore(m_detailsStore.get());
    list.setReturnFile(m_returnFile.get());
    if (!list.LoadModules()) {
        pf::messageBox(kNoModules, pf::MB_OK | pf::MB_ICONSTOP);
        return false;
    }
    // 9. Splash, then the return named on the command line or the last one opened.
    m_frame = std::make_unique<CMainFrame>();
    // The check keeps a history change from touching the frame when there is none.
    m_history->setOnChange([this] {
        if (m_frame)
            m_frame->commands().requestRefresh();
    });
    setUpMainFrame();
    m_returnCommands = std::make_unique<ReturnCommands>(*m_doc, *m_frame);
    RegisterGainsCommands(m_frame->commands(), m_seams, *m_doc);
    if (!m_document) // a test may have put its own in place
        setStartupDocument(m_returnCommands.get());
    // A screenshot or startup-probe run shows no splash.
    if (options.screenshotPath.empty() && !options.startupProbe) {
        m_splash = new SplashWindow;
        m_splash->show();
    }
    // This uses m_formHost and m_offers, which setUpMainFrame creates, and it runs before the
    // startup return is opened.
    guardFormAcrossReturns();
    if (!openStartupReturn(options))
        return false;
    // 10-11. The first place, and the last place of the return's history.
    ShowFirstPlace();
    // 13. Show the main window.
    if (m_maximized)
        m_frame->showMaximized();
    else
        m_frame->show();
    m_stateDownload->ShowStartupNotice();
    return true;
}

void CTaxApp::ShowFirstPlace() {
    // The interview's home page when the modules carry it, else Form 1040.
    if (!m_interviewHost->ShowStart())
        m_formHost->ShowDefaultForm();
    // The welcome marker is written after the first place is shown.
    writeWelcome();
    if (m_navigation)
        m_navigation->navigator().RestoreLastPlace();
}

void CTaxApp::writeWelcome() {
    CMemDataFile& file = *m_returnFile;
    if (file.Exists("AppWelcome"))
        return;
    // A four-byte 1 marks that the welcome was written; an existing entry is left untouched.
    const std::uint32_t one = 1;
    file.Put("AppWelcome", &one, sizeof one);
}

void CTaxApp::announceReturn(bool newReturn) {
    // A new return resets the autosave dialog choice to 0.
    if (newReturn)
        m_frame->autoSaver().setAutoSaveDialogChoice(0);
    if (!m_frame->statusBar()->isHidden())
        m_frame->statusBar()->hide();
    // Both messages are posted, so they are handled after the current opening has finished.
    pf::postMessage(m_frame.get(), pf::UM_OPENING_NOTICE);
    // The message is handled later: whether a backup is being restored is told with it.
    pf::postMessage(m_frame.get(), pf::UM_RETURN_OPENED, newReturn ? 1 : 0,
                    m_doc->IsRestoring() ? 1 : 0);
}

void CTaxApp::writeIniEntries() {
    pf::IniFile ini = pf::IniFile::inWinDir("QUORVA02.INI");
    // The program folder is written without its trailing slash.
    ini.writeStrings("Quorva02",
                     {{"Maindir", withoutTrailingSlash(pf::progDir())}, {"Final", "1"}});
}

bool CTaxApp::makeAutoBackupFolder() {
    // Success needs both the create call and the folder then existing.
    return pf::makePrivateDir(m_fileHost.autoBackupDir()) &&
           pf::dirExists(m_fileHost.autoBackupDir());
}

bool CTaxApp::openStartupReturn(const Options& options) {
    // With no document handler nothing is opened, and start goes on.
    if (!m_document)
        return true;
    std::string path = options.returnPath;
    // With no path on the command line, the last return opened, as stored in the settings, is
    // used.
    if (path.empty())
        path = settings::getString("DATA", "LAST FILE OPENED");
    if (!path.empty()) {
        // A read-only return is made writable before it is opened.
        if (pf::fileExists(path) && pf::isReadOnly(path))
            pf::setReadOnly(path, false);
        if (m_document->openReturn(path)) {
            m_newReturn = false;
            return true;
        }
    }
    // Reached when there is no path or the open failed: a new return is made, and its result
    // decides whether start goes on.
    m_newReturn = true;
    return m_document->newReturn();
}

void CTaxApp::setUpMainFrame() {
    CMainFrame& frame = *m_frame;
    // 10. The main view; the interview's home page takes this place once it exists.
    m_startPanel = new StartPanel(modules());
    frame.setMainView(m_startPanel);
    // 11. No status bar at start. The frame is not shown yet, so the bar is never "visible"
    // here: what counts is whether it would show with the frame.
    if (!frame.statusBar()->isHidden())
        frame.statusBar()->hide();
    // 12. Help > IRS Publications only where the publications are installed.
    if (settings::getString("IRS Pubs", "Location").empty())
        removeMenuCommand(frame.menus().help, cmd::IrsPublications);
    registerCommands();
    // The form host is given a factory that makes a new start panel and points m_startPanel at it,
    // so the state-menu rebuilder refreshes whichever panel is current.
    m_formHost = std::make_unique<FormViewHost>(frame, modules(), m_doc.get(), m_history.get(),
                                                [this]() -> QWidget* {
                                                    m_startPanel = new StartPanel(modules());
                                                    return m_startPanel;
                                                });
    m_explorerHost = std::make_unique<ExplorerHost>(*this, frame);
    // Printing fills its seams and takes the print commands, the form view's Print among them.
    m_printCommands = std::make_unique<PrintCommands>(*this, modules(), *m_detailsStore, frame);
    m_interviewHost = std::make_unique<InterviewViewHost>(frame, modules(), m_doc.get(),
                                                          m_history.get(), m_seams);
    modules().setStateMenuRebuilder([this] {
        RebuildStateMenus(m_frame->menus(), modules(), m_frame->commands());
        if (m_startPanel)
            m_startPanel->refresh();
    });
    // The state menus are built once here, so they exist before the command table is attached to
    // the menu bar.
    modules().RebuildStateMenus();
    frame.commands().attach(frame.menuBar());
    m_offers = std::make_unique<ReturnOffers>(*m_doc, modules(), m_frame.get());
    m_offers->installStateProgram = [this] { m_frame->commands().execute(32953); };
    m_offers->showReleaseDates = [] { OpenUrl(settings::getString("Online", "ReleaseDates")); };
    frame.setOfferHandler(m_offers.get());
    m_navigation = std::make_unique<NavigationCommands>(frame, modules(), *m_doc, m_seams,
                                                        *m_formHost, *m_offers);
    RegisterToolCommands(frame, *m_doc, m_seams);
    m_efile = std::make_unique<EfileHost>(*m_doc, m_detailsStore.get(), m_seams);
    m_reportHost = std::make_unique<ReportHost>(*this, frame);
    m_calculatorHost = std::make_unique<CalculatorHost>(*this, frame);
    m_stateDownload = std::make_unique<StateDownloadCommands>(frame, *m_doc, modules(), m_seams);
    setUpPanes();
    setUpFrameHooks();
    m_helpHost = std::make_unique<HelpHost>(*this);
}

void CTaxApp::setUpPanes() {
    CMainFrame& frame = *m_frame;
    // The lower panes stay hidden until a question or the History command asks for them: they
    // are made then, not at start.
    frame.views().setPaneFactory([this] { return makeWindowView(); });
    // History shows the pane view, making it first through windowView() if needed, and then its
    // history pane.
    frame.commands().setHandler(cmd::History, [this] {
        CWindowView* panes = windowView();
        pf::sendMessage(panes, CWindowView::UM_SHOW_VIEW, 1);
        pf::sendMessage(panes, CWindowView::UM_SHOW_HISTORY_PANE);
    });
}

QWidget* CTaxApp::makeWindowView() {
    // The pane view takes m_navigation's navigator, so this factory can only work after
    // setUpMainFrame has made m_navigation.
    m_windowView =
        new CWindowView(modules(), *m_history, m_navigation->navigator(), m_frame->views());
    // The main view's field must commit before the pane acts. Views that store no fields always
    // pass; others pass only when the commit message returns nonzero.
    m_windowView->commitMainView = [this] {
        QWidget* main = m_frame->views().mainView();
        if (!ViewManager::storesFields(main))
            return true;
        return pf::sendMessage(dynamic_cast<pf::MsgTarget*>(main), pf::UM_COMMIT_FIELD, 0, 1) != 0;
    };
    m_windowView->onModified = [this] { m_doc->SetReturnModified(true); };
    // A help topic set before the pane existed is applied when the pane is made.
    if (!m_paneHelpTopic.empty())
        m_windowView->setHelpTopic(m_paneHelpArchive, m_paneHelpTopic);
    return m_windowView;
}

CWindowView* CTaxApp::windowView() {
    if (!m_windowView && m_frame)
        m_frame->views().ensurePaneView();
    return m_windowView;
}

void CTaxApp::setPaneHelpTopic(const std::string& archive, const std::string& topic) {
    m_paneHelpArchive = archive;
    m_paneHelpTopic = topic;
    // The topic is stored either way, so a pane made later picks it up.
    if (m_windowView)
        m_windowView->setHelpTopic(archive, topic);
}

void CTaxApp::setUpFrameHooks() {
    CMainFrame& frame = *m_frame;
    m_doc->onReturnOpened = [this](bool newReturn) { announceReturn(newReturn); };
    frame.canClose = [this] { return m_doc->SaveModified(); };
    frame.onActivated = [this] { m_offers->onActivated(); };
    // Without a federal module nothing changes. The interview-bypass command clears EFAlerted and
    // stops. Back and Forward leave EFAlerted as it is, every other id sets it, and all ids except
    // the bypass clear EFByPass.
    frame.onCommandFields = [this](int id) {
        CTaxModule* federal = modules().federal();
        if (!federal)
            return;
        if (id == cmd::InterviewBypass) {
            SetFieldByName(*federal, "EFAlerted", false);
            return;
        }
        if (id != cmd::Back && id != cmd::Forward)
            SetFieldByName(*federal, "EFAlerted", true);
        SetFieldByName(*federal, "EFByPass", false);
    };
    // The saver is told, in order, whether the return is modified, whether it is scratch, whether
    // autosave is on, whether saving may happen now (application active, window not minimized, no
    // modal dialog), and how to save.
    frame.autoSaver().setHooks(AutoSaver::Hooks{
        [this] { return m_doc && m_doc->isModified(); },
        [this] { return m_doc->IsScratch(); },
        [this] { return autoSave(); },
        [this] {
            return m_frame->applicationActive() && !m_frame->isMinimized() &&
                   !QApplication::activeModalWidget();
        },
        [this] { m_frame->commands().execute(cmd::SaveReturn); },
        {}, // the saver watches the application's input itself
    });
    m_recent = std::make_unique<RecentFiles>(frame.commands());
    // Every path the document reports moves to the top of the recent list.
    m_doc->setRecentListener([this](const std::string& path) { m_recent->add(path); });
    // There is one handler per recent id. A failed open removes the entry only when the file no
    // longer exists, so a file that exists but could not be opened stays listed. The enable check
    // turns off ids with no path.
    for (int id = cmd::RecentFile1; id <= cmd::RecentFileLast; ++id) {
        frame.commands().setHandler(
            id,
            [this, id] {
                const std::string path = m_recent->pathOf(id);
                if (!OpenReturn(path) && !pf::fileExists(path))
                    m_recent->remove(path);
            },
            [this, id] { return !m_recent->pathOf(id).empty(); });
    }
}

void CTaxApp::registerCommands() {
    CommandTable& commands = m_frame->commands();
    CModuleList& list = modules();
    commands.setHandler(cmd::Exit, [this] { m_frame->close(); });
    // The last function reports whether the switch is on.
    commands.setHandler(
        cmd::AutoSave, [this] { toggleAutoSave(); }, {}, [this] { return autoSave(); });
    commands.setHandler(
        cmd::AutoBackup, [this] { toggleAutoBackup(); }, {}, [this] { return autoBackup(); });
    commands.setHandler(cmd::SelectBrowser, [this] {
        CSelectBrowserDlg dialog(DetectBrowsers(), m_frame.get());
        pf::execDialog(dialog);
    });
    commands.setHandler(cmd::VersionInformation, [this, &list] {
        CVersionInfoDlg dialog(list, m_frame.get());
        // Updates are checked only when the dialog returns CheckUpdates and the seam is set.
        if (pf::execDialog(dialog) == CVersionInfoDlg::CheckUpdates && m_seams.checkForUpdates)
            m_seams.checkForUpdates();
    });
    // Each URL is read from the settings when its command runs, not when it is registered, and
    // several ids may share one entry.
    for (const auto& [id, entry] : kOnlineCommands) {
        const std::string name = entry;
        commands.setHandler(id, [name] { OpenUrl(settings::getString("Online", name)); });
    }
}

bool CTaxApp::replaceReturn(const std::function<bool()>& change) {
    // A refused store keeps the user on the field and the return as it is.
    if (m_formHost->view() && pf::sendMessage(m_formHost->view(), pf::UM_COMMIT_FIELD, 0, 1) == 0)
        return false;
    // The form's place is read before DropForm, since the view is gone after it.
    const bool hadForm = m_formHost->view() != nullptr;
    const FieldRef place = hadForm ? m_formHost->view()->fieldRef() : FieldRef{};
    m_formHost->DropForm();
    // The lower form pane's copy goes with the return too; the next question opens its own.
    if (m_windowView)
        m_windowView->DropPage();
    if (!change()) {
        // Cancelled or failed: the same return, at the same place.
        if (hadForm)
            m_formHost->OpenForm(place, 0, false);
        return false;
    }
    // On success the new return starts at its first place.
    ShowFirstPlace();
    return true;
}

bool CTaxApp::OpenReturn(const std::string& path) {
    // An empty path opens nothing and leaves the current return as it is.
    if (path.empty())
        return false;
    CTaxDoc& doc = *m_doc;
    // The references are captured for change(), which runs inside replaceReturn before it returns.
    return replaceReturn([&doc, &path] { return doc.OpenReturnFile(path); });
}

void CTaxApp::guardFormAcrossReturns() {
    CommandTable& commands = m_frame->commands();
    CTaxDoc& doc = *m_doc;
    commands.setHandler(cmd::NewReturn,
                        [this, &doc] { replaceReturn([&doc] { return doc.NewDocumentFile(); }); });
    commands.setHandler(cmd::OpenReturn,
                        [this] { OpenReturn(CTaxDoc::PromptFileName(true, "Open", "")); });
    commands.setHandler(cmd::RestoreBackup, [this, &doc] {
        // A backup restored onto the open return is opened again; no state offers follow it.
        replaceReturn([&doc] {
            // Restoring and importing always report success here, so the form is dropped and the
            // first place is shown after either one.
            RestoreReturnBackup(doc);
            return true;
        });
    });
    // Last year's return is read into the return in place: the form view lets go first too.
    commands.setHandler(cmd::ImportPriorYear, [this, &doc] {
        replaceReturn([&doc] {
            ImportPriorYearCommand(doc);
            return true;
        });
    });
    m_returnGuard = std::make_unique<ReturnDataGuard>(*m_frame, *m_formHost, modules(), m_seams);
    // Removing a state module first asks the guard, whose refusal is passed back to the offers.
    m_offers->removalCheck = [this](CTaxModule& state) {
        return m_returnGuard->removalRefusal(state);
    };
}

void CTaxApp::toggleAutoSave() {
    m_fileHost.setAutoSave(!m_fileHost.autoSave());
    // The new state is stored as 1 or 0.
    settings::writeInt("DATA", "AUTOSAVE", m_fileHost.autoSave() ? 1 : 0);
}

// This turns autosave off without writing the setting, so the next start still uses the saved
// choice.
void CTaxApp::suspendAutoSave() {
    m_fileHost.setAutoSave(false);
}

void CTaxApp::toggleAutoBackup() {
    m_fileHost.setAutoBackup(!m_fileHost.autoBackup());
    settings::writeInt("DATA", "AUTOBACKUP", m_fileHost.autoBackup() ? 1 : 0);
}

void CTaxApp::ExitInstance() {
    // Runs at most once after each InitInstance, since the flag is cleared before anything else.
    if (!m_initialized)
        return;
    m_initialized = false;
    // DATA/CLOSED is set to 1 before anything is torn down.
    settings::writeInt("DATA", "CLOSED", 1);
    // This clears the rebuilder lambda, which captures this, before the hosts it uses go.
    modules().setStateMenuRebuilder({});
    // m_document is cleared only when it is the return commands about to be deleted; one put in
    // place by a test is kept.
    if (m_document == m_returnCommands.get())
        m_document = nullptr;
    // The guard and the return commands go before the document they were built on.
    m_returnGuard.reset();
    m_returnCommands.reset();
    m_doc.reset();
    if (m_history) {
        // The change hook captures this, so it is cleared before the history is emptied.
        m_history->setOnChange({});
        m_history->clear();
    }
    if (m_pageStack)
        m_pageStack->clear();
    m_startPanel = nullptr;
    m_interviewHost.reset();
    delete m_splash.data();
    m_navigation.reset();
    // The frame lets go of the offers before they are deleted.
    if (m_frame)
        m_frame->setOfferHandler(nullptr);
    m_offers.reset();
    m_recent.reset();
    m_windowView = nullptr;
    m_explorerHost.reset();
    m_reportHost.reset();
    m_calculatorHost.reset();
    m_printCommands.reset();
    m_helpHost.reset();
    m_stateDownload.reset();
    m_formHost.reset();
    // The frame is reset after every host that was built on it.
    m_frame.reset();
    // Modules are unloaded before the details store and the return file they were given are
    // cleared and freed.
    modules().UnloadAll();
    modules().setDetailsStore(nullptr);
    modules().setReturnFile(nullptr);
    m_detailsStore.reset();
    // The host is released only if it is still this object's.
    if (dataFileHost() == &m_fileHost)
        setDataFileHost(nullptr);
}

} // namespace qv
