#pragma once

#include "app/frame/appdatafilehost.h"
#include "core/appcontext.h"
#include "core/appseams.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class CDetailsStoreHost;
class CMemDataFile;
class CModuleList;
class CTaxDoc;

namespace qv {

class CMainFrame;
class ExplorerHost;
class CWindowView;
class EfileHost;
class FormViewHost;
class HelpHost;
class ReturnDataGuard;
class ReportHost;
class CalculatorHost;
class HistoryList;
class InterviewViewHost;
class NavigationCommands;
class PageStack;
class PrintCommands;
class RecentFiles;
class ReturnCommands;
class ReturnOffers;
class StartPanel;
class StateDownloadCommands;

// What start-up asks of the return document: open the last or the named return, or make a
// new one. The return document registers itself here; without one the program starts with no
// return open.
class StartupDocument {
public:
    virtual ~StartupDocument() = default;
    virtual bool openReturn(const std::string& path) = 0;
    virtual bool newReturn() = 0;
};

// The application object: start-up and shut-down in their fixed order, the switches copied
// from the settings, and the objects that live for the whole run.
class CTaxApp final : public AppContext {
public:
    struct Options {
        std::string returnPath;     // first argument: a return to open
        std::string screenshotPath; // --screenshot FILE
        bool startupProbe = false;  // --startup-probe: report the first painted page, then end
        std::string error;          // what was wrong with the command line, if anything
    };
    static Options parseArguments(const QStringList& arguments);

    CTaxApp();
    ~CTaxApp();
    CTaxApp(const CTaxApp&) = delete;
    CTaxApp& operator=(const CTaxApp&) = delete;
    static CTaxApp* instance();

    // The start-up steps; false when the program must end (its message has been shown).
    bool InitInstance(const Options& options);
    void ExitInstance();

    CModuleList& modules() override;
    CMemDataFile& returnFile() override;
    CMainFrame* mainFrame() const { return m_frame.get(); }
    CommandTable* frameCommands() const override;
    pf::MsgTarget* frameTarget() const override;
    void setStartupDocument(StartupDocument* document) { m_document = document; }

    bool autoSave() const override { return m_fileHost.autoSave(); }
    bool autoBackup() const { return m_fileHost.autoBackup(); }
    void toggleAutoSave() override;
    void toggleAutoBackup();
    // Turns the automatic save switch off until the next start; the setting is kept.
    void suspendAutoSave();
    bool newReturnFlag() const { return m_newReturn; }
    void setNewReturnFlag(bool on) override { m_newReturn = on; }

    // Whether start-up asked for the main window maximized (small screens).
    bool startsMaximized() const { return m_maximized; }

    // The return document with the places visited in it (history list, interview pages).
    CTaxDoc* document() const override { return m_doc.get(); }
    HistoryList& history() { return *m_history; }
    PageStack& pageStack() { return *m_pageStack; }
    // The form view in the main window and the one way to open a copy on screen.
    FormViewHost* forms() const { return m_formHost.get(); }
    // The interview in the main window.
    InterviewViewHost* interview() const { return m_interviewHost.get(); }
    // What the subsystems offer each other (interview, explorer, printing, help ...).
    AppSeams& seams() override { return m_seams; }
    NavigationCommands* navigation() const { return m_navigation.get(); }
    ReturnOffers* offers() const { return m_offers.get(); }
    // The lower panes, made on first use.
    CWindowView* windowView();
    // The lower panes when they exist already, else null.
    CWindowView* windowViewIfMade() const { return m_windowView; }
    // The help pane's page; kept for the panes when they are not made yet.
    void setPaneHelpTopic(const std::string& archive, const std::string& topic);
    RecentFiles* recentFiles() const { return m_recent.get(); }
    // Opens a return as File > Open does, once the field being edited is stored and the
    // changes of the open return are saved or dropped.
    bool OpenReturn(const std::string& path);
    // The place shown once a return is open: the interview's home page, else Form 1040, and
    // then the last place of the return's history.
    void ShowFirstPlace();

private:
    void writeIniEntries();
    bool makeAutoBackupFolder();
    bool openStartupReturn(const Options& options);
    void setUpMainFrame();
    void registerCommands();
    // Commands that replace or remove return data: the views let go of its copies first.
    void guardFormAcrossReturns();
    // Stores the field being edited, lets `change` replace the return, then shows the new
    // return's first place; a cancelled change leaves the user where they were.
    bool replaceReturn(const std::function<bool()>& change);
    // The document's notice after every New and Open (a restored backup's included): the
    // opening notice and the offers of the main frame.
    void announceReturn(bool newReturn);
    void setUpFrameHooks();
    void setUpPanes();
    QWidget* makeWindowView();
    void writeWelcome();

    AppDataFileHost m_fileHost;
    AppSeams m_seams;
    std::unique_ptr<CMemDataFile> m_returnFile;
    std::unique_ptr<CDetailsStoreHost> m_detailsStore;
    std::unique_ptr<CMainFrame> m_frame;
    QPointer<StartPanel> m_startPanel;
    QPointer<QWidget> m_splash;
    std::unique_ptr<FormViewHost> m_formHost;
    std::unique_ptr<ExplorerHost> m_explorerHost;
    std::unique_ptr<InterviewViewHost> m_interviewHost;
    StartupDocument* m_document = nullptr;
    // The return document and what it keeps, made before the first data file closes (it
    // reads the unclean-exit flag the previous run left).
    std::unique_ptr<HistoryList> m_history;
    std::unique_ptr<PageStack> m_pageStack;
    std::unique_ptr<CTaxDoc> m_doc;
    std::unique_ptr<ReturnCommands> m_returnCommands;
    std::unique_ptr<ReturnOffers> m_offers;
    std::unique_ptr<NavigationCommands> m_navigation;
    std::unique_ptr<RecentFiles> m_recent;
    CWindowView* m_windowView = nullptr;
    std::string m_paneHelpArchive;
    std::string m_paneHelpTopic;
    std::unique_ptr<ReturnDataGuard> m_returnGuard;
    std::unique_ptr<PrintCommands> m_printCommands;
    std::unique_ptr<EfileHost> m_efile;
    std::unique_ptr<HelpHost> m_helpHost;
    std::unique_ptr<ReportHost> m_reportHost;
    std::unique_ptr<CalculatorHost> m_calculatorHost;
    std::unique_ptr<StateDownloadCommands> m_stateDownload;
    bool m_newReturn = false;
    bool m_maximized = false;
    bool m_initialized = false;
};

} // namespace qv
