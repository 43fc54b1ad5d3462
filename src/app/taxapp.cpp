/*
 * Runs the program's start-up and shut-down. InitInstance builds, in order, the history and page
 * stack, the return document that refers to both, the Auto-Backup folder and the tax modules with
 * the details store. It then builds the main frame with its form and interview hosts and commands,
 * opens a return and shows the start view. ExitInstance takes these down in close to the reverse
 * order. A global pointer lets instance() reach the running object, while the module list is the
 * process-wide CModuleList instance.
 */
#include "app/taxapp.h"

#include "app/appsettings.h"
#include "app/browser.h"
#include "app/commandids.h"
#include "app/formviewhost.h"
#include "app/interviewviewhost.h"
#include "app/mainframe.h"
#include "app/returncommands.h"
#include "app/selectbrowserdlg.h"
#include "app/splashwindow.h"
#include "app/startpanel.h"
#include "app/statemenus.h"
#include "forms/detailsstorehost.h"
#include "forms/historylist.h"
#include "interview/pagestack.h"
#include "modules/modulelist.h"
#include "modules/resetstatedlg.h"
#include "modules/selectstatedlg.h"
#include "modules/taxmodule.h"
#include "modules/versioninfodlg.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/messages.h"
#include "platform/misc.h"
#include "platform/paths.h"
#include "storage/memdatafile.h"
#include "storage/returnbackup.h"
#include "storage/taxdoc.h"

#include <QApplication>
#include <QStatusBar>
#include <QStringList>

#include <utility>

namespace qv {
namespace {

// The constructor sets this pointer. The destructor clears it only while it still names that
// object.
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

// Example: "/a/b//" becomes "/a/b". A lone "/" stays as it is, because the loop needs a size above
// 1.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

CTaxApp::Options CTaxApp::parseArguments(const QStringList& arguments) {
    Options options;
    // Index 0, the program name, is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Example: "prog r1 --screenshot s.png" gives returnPath r1 and screenshotPath s.png. A
        // second plain argument or any other "--" option sets error and stops the scan, keeping
        // what was read so far.
        if (arg == QLatin1String("--screenshot")) {
            if (i + 1 >= arguments.size()) {
                options.error = "--screenshot needs the file to write";
                return options;
            }
            options.screenshotPath = arguments[++i].toStdString();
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
    ExitInstance();
    if (g_app == this)
        g_app = nullptr;
}

CTaxApp* CTaxApp::instance() {
    return g_app;
}

CModuleList& CTaxApp::modules() {
    return CModuleList::instance();
}

CMemDataFile& CTaxApp::returnFile() {
    return *m_returnFile;
}

bool CTaxApp::InitInstance(const Options& options) {
    // The flag is set first, so a start that fails partway still lets ExitInstance tear down
    // whatever was made.
    m_initialized = true;
    // 1. Small screens get the main window maximized.
    const pf::Size screen = pf::screenSize();
    // A screen 800 wide or less, or 600 high or less, counts as small. For example, 1024 by 600 is
    // maximized because of its height.
    m_maximized = screen.width < 801 || screen.height < 601;
    // 2-4. Settings, the INI entries other programs read, the switches.
    writeIniEntries();
    // The AUTOSAVE and AUTOBACKUP settings count as on when they are non-zero.
    m_fileHost.setAutoSave(settings::getInt("DATA", "AUTOSAVE") != 0);
    m_fileHost.setAutoBackup(settings::getInt("DATA", "AUTOBACKUP") != 0);
    setDataFileHost(&m_fileHost);
    m_newReturn = true;
    // 5. The return document.
    m_history = std::make_unique<HistoryList>();
    // The history and page stack are made before the document, which keeps references to both.
    m_pageStack = std::make_unique<PageStack>();
    m_doc = std::make_unique<CTaxDoc>(modules(), *m_returnFile, *m_history, *m_pageStack);
    // 6. The Auto-Backup folder.
    if (!makeAutoBackupFolder()) {
        pf::messageBox(kNoBackupFolder, pf::MB_OK | pf::MB_ICONSTOP);
        return false;
    }
    // 8. The tax modules, each handed the program's details store.
    CModuleList& list = modules();
    m_detailsStore = std::make_unique<CDetailsStoreHost>(list, *m_returnFile);
    // The modules get the details store and the return file before LoadModules runs.
    list.setDetailsStore(m_detailsStore.get());
    list.setReturnFile(m_returnFile.get());
    if (!list.LoadModules()) {
        pf::messageBox(kNoModules, pf::MB_OK | pf::MB_ICONSTOP);
        return false;
    }
    // 9. Splash, then the return named on the command line or the last one opened.
    m_frame = std::make_unique<CMainFrame>();
    // setUpMainFrame makes the form and interview hosts that guardFormAcrossReturns and
    // showStartView use below.
    setUpMainFrame();
    m_returnCommands = std::make_unique<ReturnCommands>(*m_doc, *m_frame);
    if (!m_document) // a test may have put its own in place
        setStartupDocument(m_returnCommands.get());
    // A screenshot run shows no splash.
    if (options.screenshotPath.empty())
        (new SplashWindow)->show();
    guardFormAcrossReturns();
    // The start fails only when neither the named or last return nor a new one could be set up.
    if (!openStartupReturn(options))
        return false;
    showStartView();
    // 13. Show the main window.
    if (m_maximized)
        m_frame->showMaximized();
    else
        m_frame->show();
    return true;
}

void CTaxApp::writeIniEntries() {
    pf::IniFile ini = pf::IniFile::inWinDir("QUORVA02.INI");
    ini.writeString("Quorva02", "Maindir", withoutTrailingSlash(pf::progDir()));
    ini.writeString("Quorva02", "Final", "1");
}

bool CTaxApp::makeAutoBackupFolder() {
    return pf::makeDir(m_fileHost.autoBackupDir()) && pf::dirExists(m_fileHost.autoBackupDir());
}

bool CTaxApp::openStartupReturn(const Options& options) {
    if (!m_document)
        return true;
    std::string path = options.returnPath;
    if (path.empty())
        path = settings::getString("DATA", "LAST FILE OPENED");
    if (!path.empty()) {
        // A read-only return file is made writable before it is opened.
        if (pf::fileExists(path) && pf::isReadOnly(path))
            pf::setReadOnly(path, false);
        if (m_document->openReturn(path))
            return true;
    }
    // No path, or a path that failed to open, falls back to a new return.
    return m_document->newReturn();
}

void CTaxApp::setUpMainFrame() {
    CMainFrame& frame = *m_frame;
    // 10. The main view; the interview's home page takes this place once it exists.
    m_startPanel = new StartPanel(modules());
    frame.setMainView(m_startPanel);
    // 11. No status bar at start.
    if (frame.statusBar()->isVisible())
        frame.statusBar()->hide();
    // 12. Help > IRS Publications only where the publications are installed.
    if (settings::getString("IRS Pubs", "Location").empty())
        removeMenuCommand(frame.menus().help, cmd::IrsPublications);
    registerCommands();
    m_formHost = std::make_unique<FormViewHost>(frame, modules(), m_doc.get(), m_history.get(),
                                                [this]() -> QWidget* {
                                                    m_startPanel = new StartPanel(modules());
                                                    return m_startPanel;
                                                });
    m_interviewHost = std::make_unique<InterviewViewHost>(frame, modules(), m_doc.get(),
                                                          m_history.get(), m_seams);
    modules().setStateMenuRebuilder([this] {
        RebuildStateMenus(m_frame->menus(), modules(), m_frame->commands());
        if (m_startPanel)
            m_startPanel->refresh();
    });
    // Runs the rebuilder just set, which fills the state menus once at start.
    modules().RebuildStateMenus();
    frame.commands().attach(frame.menuBar());
}

void CTaxApp::registerCommands() {
    CommandTable& commands = m_frame->commands();
    CModuleList& list = modules();
    // More than one module means at least one state besides the first module.
    const auto haveStates = [&list] { return list.GetCount() > 1; };
    commands.setHandler(cmd::Exit, [this] { m_frame->close(); });
    commands.setHandler(
        cmd::AutoSave, [this] { toggleAutoSave(); }, {}, [this] { return autoSave(); });
    commands.setHandler(
        cmd::AutoBackup, [this] { toggleAutoBackup(); }, {}, [this] { return autoBackup(); });
    commands.setHandler(cmd::SelectBrowser, [this] {
        CSelectBrowserDlg dialog(DetectBrowsers(), m_frame.get());
        pf::execDialog(dialog);
    });
    commands.setHandler(
        cmd::SelectState,
        [this, &list] {
            CAddStates dialog(list, false, m_frame.get());
            pf::execDialog(dialog);
        },
        haveStates);
    commands.setHandler(
        cmd::ResetStateData,
        [this, &list] {
            CResetStateDlg dialog(list, m_frame.get());
            pf::execDialog(dialog);
        },
        haveStates);
    commands.setHandler(cmd::VersionInformation, [this, &list] {
        CVersionInfoDlg dialog(list, m_frame.get());
        pf::execDialog(dialog);
    });
    // Each handler keeps its own copy of the entry name and reads the address from the Online
    // settings at every call, so a changed setting takes effect without registering again.
    for (const auto& [id, entry] : kOnlineCommands) {
        const std::string name = entry;
        commands.setHandler(id, [name] { OpenUrl(settings::getString("Online", name)); });
    }
}

void CTaxApp::guardFormAcrossReturns() {
    CommandTable& commands = m_frame->commands();
    CTaxDoc& doc = *m_doc;
    const auto around = [this](std::function<void()> change) {
        return [this, change] {
            // A refused store keeps the user on the field and the return as it is.
            if (m_formHost->view() &&
                pf::sendMessage(m_formHost->view(), pf::UM_COMMIT_FIELD, 0, 1) == 0)
                return;
            // The form page goes before the change, so no view is left on a copy of the return
            // being replaced.
            m_formHost->DropForm();
            change();
            // Afterwards the start view is shown: the interview's home page, or Form 1040 when the
            // home page cannot be loaded.
            showStartView();
        };
    };
    commands.setHandler(cmd::NewReturn, around([&doc] { doc.NewDocumentFile(); }));
    commands.setHandler(cmd::OpenReturn, around([&doc] {
                            const std::string path = CTaxDoc::PromptFileName(true, "Open", "");
                            if (!path.empty())
                                doc.OpenReturnFile(path);
                        }));
    commands.setHandler(cmd::RestoreBackup, around([&doc] { RestoreReturnBackup(doc); }));
}

void CTaxApp::showStartView() {
    // Form 1040 is the fallback when the interview's start question cannot be loaded.
    if (!m_interviewHost->ShowStart())
        m_formHost->ShowDefaultForm();
}

void CTaxApp::toggleAutoSave() {
    // The switch is flipped in the file host first, then saved as 1 or 0 so the next start reads
    // it back.
    m_fileHost.setAutoSave(!m_fileHost.autoSave());
    settings::writeInt("DATA", "AUTOSAVE", m_fileHost.autoSave() ? 1 : 0);
}

void CTaxApp::toggleAutoBackup() {
    m_fileHost.setAutoBackup(!m_fileHost.autoBackup());
    settings::writeInt("DATA", "AUTOBACKUP", m_fileHost.autoBackup() ? 1 : 0);
}

void CTaxApp::ExitInstance() {
    // The flag makes a second call do nothing, such as the destructor's call after an explicit
    // one.
    if (!m_initialized)
        return;
    m_initialized = false;
    settings::writeInt("DATA", "CLOSED", 1);
    // The rebuilder captures this object and the frame, so it is emptied before either goes.
    modules().setStateMenuRebuilder({});
    // The document pointer is cleared when it names the return commands, which are destroyed next.
    if (m_document == m_returnCommands.get())
        m_document = nullptr;
    m_returnCommands.reset();
    // The document goes before the history and page stack it refers to; those two are only cleared
    // here.
    m_doc.reset();
    if (m_history)
        m_history->clear();
    if (m_pageStack)
        m_pageStack->clear();
    m_startPanel = nullptr;
    // The hosts refer to the frame, so they are reset before it.
    m_interviewHost.reset();
    m_formHost.reset();
    m_frame.reset();
    // The modules unload before they lose the details store and the return file, and the store
    // itself goes last.
    modules().UnloadAll();
    modules().setDetailsStore(nullptr);
    modules().setReturnFile(nullptr);
    m_detailsStore.reset();
    // The data file host is cleared only while it is still this object's.
    if (dataFileHost() == &m_fileHost)
        setDataFileHost(nullptr);
}

} // namespace qv
