/*
 * Builds the menu bar and keyboard accelerators from a fixed layout, and later removes commands
 * from built menus. buildMainMenu sets two file-level pointers, the command table and the owning
 * window, for the helper functions to read, then clears them, so the helpers work only while it
 * runs. Each item takes its action from the command table by id. Items with keys show them in the
 * menu, while an accelerator registered with the window runs them. Menus the program refills later
 * are handed back in MainMenus.
 */
#include "app/frame/mainmenu.h"

#include "core/commandids.h"
#include "core/commandtable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace qv {
namespace {

// The table the menus are built with; set while buildMainMenu runs.
CommandTable* g_table = nullptr;
// The main window the accelerators belong to (a menu is a window of its own).
QWidget* g_window = nullptr;

// The action comes from g_table by command id, so this may only be called while buildMainMenu has
// g_table set.
QAction* item(QMenu* menu, int id, const char* text, const char* keys = nullptr) {
    QAction* action = g_table->action(id, QString::fromLatin1(text));
    menu->addAction(action);
    if (keys) {
        const QKeySequence sequence(QString::fromLatin1(keys));
        // The menu shows the keys; the window's accelerator runs them.
        action->setShortcut(sequence);
        // WidgetShortcut keeps the action's own shortcut from firing outside its menu, so a key
        // press runs the command once, through the window accelerator added next.
        action->setShortcutContext(Qt::WidgetShortcut);
        g_table->addAccelerator(g_window, sequence, id);
    }
    return action;
}

// Only the action is made checkable; nothing here sets its checked state.
QAction* checkItem(QMenu* menu, int id, const char* text) {
    QAction* action = item(menu, id, text);
    action->setCheckable(true);
    return action;
}

QMenu* sub(QMenu* menu, const char* text) {
    return menu->addMenu(QString::fromLatin1(text));
}

void fileMenu(QMenuBar* bar, MainMenus& menus) {
    QMenu* m = bar->addMenu("&File");
    menus.file = m;
    item(m, cmd::NewReturn, "&New Return", "Ctrl+N");
    item(m, cmd::OpenReturn, "&Open Return...", "Ctrl+O");
    item(m, cmd::SaveReturn, "&Save Return", "Ctrl+S");
    item(m, cmd::SaveReturnAs, "Save Return &As...");
    item(m, cmd::DeleteReturn, "&Delete Return...");
    m->addSeparator();
    item(m, cmd::PrintForm, "&Print Form...", "Ctrl+P");
    item(m, cmd::CustomPrint, "&Custom Print");
    item(m, cmd::PrintReturn, "Print Re&turn");
    item(m, cmd::PrintSetup, "Print Set&up...");
    m->addSeparator();
    QMenu* import = sub(m, "&Import");
    item(import, cmd::ImportPriorYear, "&Quorva 2001 Return...");
    item(import, cmd::ImportGains, "&GainsKeeper Data");
    item(m, cmd::Backup, "&Backup...");
    item(m, cmd::RestoreBackup, "&Restore Backup...");
    QMenu* password = sub(m, "Pass&word");
    item(password, cmd::PasswordAdd, "&Add");
    item(password, cmd::PasswordChange, "&Change");
    item(password, cmd::PasswordDelete, "&Delete");
    QMenu* preferences = sub(m, "Pr&eferences");
    checkItem(preferences, cmd::AutoSave, "&AutoSave");
    checkItem(preferences, cmd::AutoBackup, "Auto-&Backup");
    item(preferences, cmd::SelectBrowser, "&Select Browser...");
    m->addSeparator();
    // Adds one hidden, empty item for each id from RecentFile1 through RecentFileLast inclusive,
    // between two separators.
    for (int id = cmd::RecentFile1; id <= cmd::RecentFileLast; ++id)
        item(m, id, "")->setVisible(false);
    m->addSeparator();
    item(m, cmd::Exit, "E&xit");
}

void editMenu(QMenuBar* bar) {
    QMenu* m = bar->addMenu("&Edit");
    item(m, 57635, "Cu&t", "Ctrl+X");
    item(m, 57634, "&Copy", "Ctrl+C");
    item(m, 57637, "&Paste", "Ctrl+V");
    m->addSeparator();
    item(m, 32776, "&Open Supporting Form");
    item(m, 32777, "O&verride field");
    item(m, 32778, "C&lear Override");
    item(m, 32779, "&Mark as Estimate");
    item(m, 32780, "&Add Line Item Details", "Ctrl+D");
}

void viewMenu(QMenuBar* bar) {
    QMenu* m = bar->addMenu("&View");
    item(m, 33011, "&Calculator", "Ctrl+J");
    item(m, 32855, "&Summary", "Ctrl+U");
    item(m, 32878, "&History", "Ctrl+Y");
    item(m, 32881, "Home &Page", "Ctrl+H");
    m->addSeparator();
    // These two items use the same numbers as CMainFrame::kMainBarId and kStatusBarId.
    checkItem(m, 59392, "&Toolbar");
    checkItem(m, 59393, "Status &Bar");
}

void federalMenu(QMenuBar* bar) {
    QMenu* m = bar->addMenu("Fe&deral");
    item(m, 32781, "&QnA", "Ctrl+I");
    item(m, 32783, "&Alerts");
    item(m, 103, "&Forms", "Ctrl+F");
    item(m, 33030, "&Life Events");
    QMenu* file = sub(m, "File &Return");
    item(file, 32789, "File &Electronically...", "Ctrl+Alt+E");
    item(file, 32788, "File &Paper...", "Ctrl+Alt+F");
    item(m, 33002, "E-file Return S&tatus");
    item(m, 32790, "Update &W4");
    QMenu* amended = sub(m, "A&mended Return");
    item(amended, 3374, "Amended &QnA");
    item(amended, 33022, "Amended &Form");
}

// The two Step 7 sub-menus are left empty here and returned in MainMenus to be filled later.
void stateMenu(QMenuBar* bar, MainMenus& menus) {
    QMenu* m = bar->addMenu("&State");
    item(m, 32953, "Step &2. Install State Program");
    item(m, cmd::SelectState, "Step &3. Select State...");
    item(m, 32791, "Step &4. QnA");
    item(m, 32792, "Step &5. Review Forms");
    item(m, 32793, "Step &6. Run Alerts");
    QMenu* file = sub(m, "Step &7. File State Return");
    menus.stateFilePaper = sub(file, "File &Paper");
    menus.stateFileElectronically = sub(file, "File &Electronically");
    item(m, 3309, "E-&file Return Status");
    item(m, cmd::ResetStateData, "&Reset State Data");
}

// Both State sub-menus here are likewise created empty and returned in MainMenus.
void reportsMenu(QMenuBar* bar, MainMenus& menus) {
    QMenu* m = bar->addMenu("&Reports");
    QMenu* instructions = sub(m, "Filing &Instructions");
    item(instructions, 32976, "&Federal Return");
    menus.stateFilingInstructions = sub(instructions, "&State");
    QMenu* checklist = sub(m, "Electronic Filing &Checklist");
    item(checklist, 3348, "&Federal Return");
    menus.stateEFileChecklist = sub(checklist, "&State");
    m->addSeparator();
    item(m, 32958, "Compare filing &Joint-vs-Separate");
    item(m, 32977, "&Prior Year Comparison");
    item(m, 3336, "&National Averages");
    item(m, 32980, "&Tax Calculator 2003");
    item(m, 32981, "&Yearscope 2003");
    m->addSeparator();
    item(m, 33023, "&Depreciation 2002");
    item(m, 33024, "Depreciation 200&3");
    item(m, 3362, "Disp&osal");
    item(m, 3406, "State Dep&reciation");
    item(m, 3396, "Capital Gains &Short");
    item(m, 3397, "Capital Gains &Long");
    m->addSeparator();
    item(m, 33027, "Lo&an Calculator");
    item(m, 33026, "Sa&vings Calculator");
}

// Program Updates > State is likewise created empty and returned in MainMenus.
void onlineMenu(QMenuBar* bar, MainMenus& menus) {
    QMenu* m = bar->addMenu("&Online");
    QMenu* updates = sub(m, "Program &Updates");
    item(updates, 3355, "&Federal");
    menus.stateProgramUpdates = sub(updates, "&State");
    m->addSeparator();
    item(m, 32972, "&Technical Support");
    item(m, 32974, "Submit Product &Suggestion");
    item(m, 32968, "Check &Release Dates");
    item(m, 32950, "Quorva &Home Page", "Ctrl+W");
    item(m, 32946, "Tax T&ips");
    item(m, 32947, "Tax &Law Updates");
    item(m, 32973, "Tax &Calendar");
    item(m, 32949, "Tax Lin&ks");
    item(m, 32954, "IRS Tax &Forms and Publications");
    item(m, 32962, "IRS F&AQ");
    item(m, 32970, "&EF FAQ");
    item(m, 3407, "Li&ve Advice");
}

void helpMenu(QMenuBar* bar, MainMenus& menus) {
    QMenu* m = bar->addMenu("&Help");
    menus.help = m;
    item(m, 3361, "Help &Contents");
    item(m, 32951, "&Program Help", "F1");
    item(m, 150, "&Tax Guide", "F2");
    item(m, 3404, "&Expert Help", "F3");
    item(m, 3346, "&How to Use Help");
    item(m, 109, "&Search Program Help");
    item(m, 32969, "Search Ta&x Guide");
    item(m, 3405, "Search Expe&rt Help");
    item(m, cmd::IrsPublications, "&IRS Publications");
    item(m, 33029, "&Accuracy Guarantee");
    m->addSeparator();
    item(m, cmd::VersionInformation, "&Version Information...");
    item(m, cmd::About, "A&bout...");
}

// Keys without a menu item of their own.
constexpr std::pair<const char*, int> kAccelerators[] = {
    {"Ctrl+Left", cmd::Back},
    {"Ctrl+Right", cmd::Forward},
    {"Ctrl+W", cmd::WebHome},
    {"Ctrl+J", cmd::CalculatorAccelerator},
    {"Ctrl+A", cmd::AlertsAccelerator},
    {"Ctrl+Z", cmd::EditUndo},
    {"Alt+Backspace", cmd::EditUndo},
    {"Shift+Del", cmd::EditCut},
    {"Ctrl+Ins", cmd::EditCopy},
    {"Shift+Ins", cmd::EditPaste},
    {"F6", cmd::NextPane},
    {"Shift+F6", cmd::PreviousPane},
    {"Ctrl+E", cmd::CloseFormAccelerator},
    {"Ctrl+Shift+W", cmd::WhyThisAmount},
    {"Alt+Left", cmd::PreviousCopy},
    {"Alt+Right", cmd::NextCopy},
    {"Alt+T", cmd::ExplorerAddCopy},
    {"Alt+N", cmd::ExplorerNewCopy},
    {"Alt+Q", cmd::ExplorerQnA},
    {"Alt+L", cmd::ExplorerLineItems},
    {"Alt+C", cmd::ExplorerClose},
    {"Ctrl+Alt+Shift+B", cmd::InterviewBypass},
    {"Ctrl+Alt+Shift+D", cmd::InterviewDebug},
};

} // namespace

// g_window is the bar's top-level window, so accelerators belong to the main window rather than to
// the bar or a menu. The menus are added left to right in call order.
MainMenus buildMainMenu(QMenuBar* bar, CommandTable& commands) {
    g_table = &commands;
    g_window = bar->window();
    MainMenus menus;
    fileMenu(bar, menus);
    editMenu(bar);
    viewMenu(bar);
    federalMenu(bar);
    stateMenu(bar, menus);
    reportsMenu(bar, menus);
    onlineMenu(bar, menus);
    helpMenu(bar, menus);
    // The keys without menu items are added after the menus. As a result, Ctrl+W and Ctrl+J are
    // each registered twice: once by a menu item and once here, each time with a different command
    // id.
    for (const auto& [keys, id] : kAccelerators)
        commands.addAccelerator(bar->window(), QKeySequence(QString::fromLatin1(keys)), id);
    // Clearing the pointers means the helpers hold nothing past the build.
    g_table = nullptr;
    g_window = nullptr;
    return menus;
}

// Walks the menu tree depth first and matches plain items by the integer in their action data.
// actions() returns a copy of the list, so removals during the loop do not disturb it. A sub-menu
// left with no actions is taken off and scheduled for deletion, and that includes one that was
// already empty before the call.
void removeMenuCommand(QMenu* menu, int id) {
    for (QAction* action : menu->actions()) {
        if (QMenu* subMenu = action->menu()) {
            removeMenuCommand(subMenu, id);
            if (subMenu->actions().isEmpty()) {
                menu->removeAction(action);
                // deleteLater rather than delete, so the sub-menu object outlives the current
                // event.
                subMenu->deleteLater();
            }
        } else if (action->data().toInt() == id) {
            // The command table keeps the action; only this menu lets go of it.
            menu->removeAction(action);
        }
    }
}

} // namespace qv
