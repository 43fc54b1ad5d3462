#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/appseams.h"
#include "core/commandtable.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "testenv.h"
#include "views/formsview.h"

#include <quorva/formmanager.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using qv::CTaxApp;
using qv::FieldRef;

enum class Kind {
    Seam,       // enabled; runs its seam, which records `what`
    Dialog,     // enabled; opens the dialog titled `what`
    FileDialog, // enabled; asks for a file with the title `what`
    Form,       // enabled; shows copy 1 of the federal form `what` in the form view
    Url,        // enabled; opens a web page
    View,       // the form view's own command, asked of the view
    Enabled,    // enabled; its action is exercised elsewhere
    Disabled,   // its subsystem is not in this program: disabled, does nothing
};

struct Row {
    int id;
    Kind kind;
    const char* what;
};

// Every command of the menus and accelerators, with what the program does with it.
const Row kTable[] = {
    // Back and Forward first, while the first place of the run is the only one.
    {32861, Kind::Disabled, ""},
    {32862, Kind::Disabled, ""},
    {57600, Kind::Enabled, ""},
    {57601, Kind::FileDialog, "Open"},
    {57603, Kind::FileDialog, "Save As"},
    {57604, Kind::FileDialog, "Save As"},
    {3317, Kind::FileDialog, "Delete"},
    {57607, Kind::View, ""},
    {33031, Kind::Seam, "custom print"},
    {32772, Kind::Seam, "print return"},
    {57606, Kind::Enabled, ""},
    {33018, Kind::Enabled, ""},
    {3403, Kind::Seam, "gains"},
    {32774, Kind::Enabled, ""},
    {33037, Kind::Enabled, ""},
    {33010, Kind::Dialog, "Add Password"},
    {33008, Kind::Disabled, ""},
    {33009, Kind::Disabled, ""},
    {57616, Kind::Disabled, ""},
    {57617, Kind::Disabled, ""},
    {57618, Kind::Disabled, ""},
    {57619, Kind::Disabled, ""},
    {32964, Kind::Enabled, ""},
    {33020, Kind::Enabled, ""},
    {33033, Kind::Dialog, "Select Browser"},
    {57665, Kind::Enabled, ""},
    {57635, Kind::View, ""},
    {57634, Kind::View, ""},
    {57637, Kind::View, ""},
    {32776, Kind::View, ""},
    {32777, Kind::View, ""},
    {32778, Kind::View, ""},
    {32779, Kind::View, ""},
    {32780, Kind::View, ""},
    {33011, Kind::Enabled, ""},
    {3385, Kind::Enabled, ""},
    {32855, Kind::Seam, "summary 1"},
    {32878, Kind::Enabled, ""},
    {32881, Kind::Seam, "interview IV_USInterview/HomePage"},
    {59392, Kind::Enabled, ""},
    {59393, Kind::Enabled, ""},
    {32781, Kind::Seam, "interview IV_USInterview/Step3"},
    {32783, Kind::Seam, "interview IV_USAlerts/Updates"},
    {32854, Kind::Seam, "interview IV_USStep5/Updates"},
    {103, Kind::Seam, "explorer 0"},
    {33030, Kind::Seam, "interview IV_USInterview/Step2a"},
    {32789, Kind::Seam, "interview IV_USStep6/Refund"},
    {32788, Kind::Seam, "interview IV_USINTERVIEW/Paper"},
    {33002, Kind::Url, ""},
    {32790, Kind::Form, "USDW4"},
    {3374, Kind::Seam, "interview IV_USF1040X/Q1"},
    {33022, Kind::Form, "USF1040X"},
    {32953, Kind::Dialog, "Install State Module"},
    {32795, Kind::Dialog, "No State Program"},
    {32791, Kind::Dialog, "No State Program"},
    {32792, Kind::Dialog, "No State Program"},
    {32793, Kind::Dialog, "No State Program"},
    {3309, Kind::Url, ""},
    {32796, Kind::Dialog, "No State Program"},
    {32976, Kind::Seam, "page dialog 70 USWFILINGINST/1"},
    {3348, Kind::Seam, "page dialog 69 /0"},
    {32958, Kind::Form, "USWJtVsSep"},
    {32977, Kind::Form, "USWPriorYr"},
    {3336, Kind::Seam, "page dialog 12 USWAVERAGES/1"},
    {32980, Kind::Form, "USWTaxCalc"},
    {32981, Kind::Seam, "page dialog 6 USWEFQUAL/1"},
    {33023, Kind::Seam, "report 1"},
    {33024, Kind::Seam, "report 2"},
    {3362, Kind::Seam, "report 7"},
    {3406, Kind::Seam, "report 18"},
    {3396, Kind::Seam, "report 16"},
    {3397, Kind::Seam, "report 17"},
    {33027, Kind::Seam, "calculator 0"},
    {33026, Kind::Seam, "calculator 1"},
    {3355, Kind::Enabled, ""}, // the updater: tests/statedownload
    {32972, Kind::Url, ""},
    {32974, Kind::Url, ""},
    {32968, Kind::Url, ""},
    {32950, Kind::Url, ""},
    {32830, Kind::Url, ""},
    {32946, Kind::Url, ""},
    {32947, Kind::Url, ""},
    {32973, Kind::Url, ""},
    {32949, Kind::Url, ""},
    {32954, Kind::Url, ""},
    {32962, Kind::Url, ""},
    {32970, Kind::Url, ""},
    {3407, Kind::Url, ""},
    {3361, Kind::Seam, "help Program Help/contents.htm"},
    {32951, Kind::Seam, "help "},
    {150, Kind::Seam, "help Tax Guide/"},
    {3404, Kind::Seam, "help Expert Help/"},
    {3346, Kind::Seam, "help Program Help/howtouse.htm"},
    {109, Kind::Seam, "help Program Help/?search"},
    {32969, Kind::Seam, "help Tax Guide/?search"},
    {3405, Kind::Seam, "help Expert Help/?search"},
    {33029, Kind::Seam, "help Program Help/accuracy.htm"},
    {33005, Kind::Dialog, "Quorva Version Information"},
    {57664, Kind::Dialog, "About Quorva 2002"},
    // Keys without a menu item.
    {57643, Kind::Disabled, ""}, // undo belongs to the field editor
    {57680, Kind::Enabled, ""},
    {57681, Kind::Enabled, ""},
    {138, Kind::View, ""},
    {32824, Kind::View, ""},
    {32825, Kind::View, ""},
    {33240, Kind::View, ""}, // Why this amount?
    {3390, Kind::Disabled, ""},
    {3391, Kind::Disabled, ""},
    {3395, Kind::Disabled, ""},
    {3393, Kind::Disabled, ""},
    {3394, Kind::Disabled, ""},
    {32996, Kind::Disabled, ""},
    {3311, Kind::Disabled, ""},
};

void collect(QMenu* menu, std::set<int>& ids) {
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collect(action->menu(), ids);
        else if (const int id = qv::commandId(action))
            ids.insert(id);
    }
}

class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
        // The view commands of the table are the form view's: Form 1040 is on screen, opened
        // without a history entry so that Back and Forward stay at the first entry.
        qv::FieldRef form1040;
        form1040.module = 1;
        form1040.form = std::uint16_t(app.modules().federal()->formManager()->FindForm("USF1040"));
        form1040.copy = 1;
        app.forms()->OpenForm(form1040, 0, false);
        QApplication::processEvents();
        fillSeams();
        pf::setFileDialogHandler([this](const pf::FileDialogSpec& spec) {
            fileDialogs.push_back(spec.title);
            return std::string();
        });
        pf::setLaunchRecorder([this](const pf::Launch& launch) {
            launches.push_back(launch.target);
            return true;
        });
    }
    void TearDown() override { app.ExitInstance(); }

    std::string formName(const FieldRef& ref) {
        return ref.form ? pf::upper(app.modules().federal()->GetFormName(ref.form)) : "";
    }
    void fillSeams() {
        qv::AppSeams& s = app.seams();
        s.openInterview = [this](const std::string& script, const std::string& question) {
            record("interview " + script + "/" + question);
        };
        s.showFormsExplorer = [this](int mode) { record("explorer " + std::to_string(mode)); };
        s.showTaxSummary = [this](bool federal) { record("summary " + std::to_string(federal)); };
        s.showReport = [this](int kind) { record("report " + std::to_string(kind)); };
        s.printReturn = [this] { record("print return"); };
        s.customPrint = [this] { record("custom print"); };
        s.showHelp = [this](const std::string& topic) { record("help " + topic); };
        s.importGains = [this] { record("gains"); };
        s.showLoanCalculator = [this](bool savings) {
            record("calculator " + std::to_string(savings));
        };
        s.showPageDialog = [this](int mode, const FieldRef& ref) {
            record("page dialog " + std::to_string(mode) + " " + formName(ref) + "/" +
                   std::to_string(ref.copy));
        };
    }
    void record(const std::string& what) { seamCalls.push_back(what); }

    CTaxApp app;
    std::vector<std::string> seamCalls;
    std::vector<std::string> fileDialogs;
    std::vector<std::string> launches;
};

TEST_F(CommandTableTest, EveryCommandIsRoutedEnabledAndRunAsTheTableSays) {
    qv::CommandTable& commands = app.mainFrame()->commands();
    std::set<int> ids;
    for (QAction* top : app.mainFrame()->menuBar()->actions())
        collect(top->menu(), ids);
    for (const auto& [id, keys] : commands.accelerators())
        ids.insert(id);
    std::map<int, const Row*> table;
    for (const Row& row : kTable)
        table[row.id] = &row;
    for (int id : ids)
        EXPECT_TRUE(table.count(id)) << "command " << id << " is not in the table";

    for (const Row& row : kTable) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.count(row.id)) << "no menu item or key runs it";
        const bool enabled = commands.isEnabled(row.id);
        seamCalls.clear();
        fileDialogs.clear();
        launches.clear();
        switch (row.kind) {
        case Kind::Seam:
            ASSERT_TRUE(enabled);
            ASSERT_TRUE(commands.execute(row.id));
            EXPECT_EQ(std::vector<std::string>{row.what}, seamCalls);
            break;
        case Kind::Dialog: {
            ASSERT_TRUE(enabled);
            const std::string title = row.what;
            pf::queueDialogCallback([title](QDialog& dialog) {
                EXPECT_EQ(title, dialog.windowTitle().toStdString());
                dialog.reject();
            });
            EXPECT_TRUE(commands.execute(row.id));
            EXPECT_EQ(0u, pf::pendingDialogCallbacks());
            break;
        }
        case Kind::FileDialog:
            ASSERT_TRUE(enabled);
            EXPECT_TRUE(commands.execute(row.id));
            EXPECT_EQ(std::vector<std::string>{row.what}, fileDialogs);
            break;
        case Kind::Form: {
            ASSERT_TRUE(enabled);
            ASSERT_TRUE(commands.execute(row.id));
            CFormManager* fm = app.modules().federal()->formManager();
            ASSERT_NE(nullptr, app.forms()->view());
            EXPECT_EQ(fm->FindForm(row.what), app.forms()->view()->fieldRef().form);
            EXPECT_EQ(1, app.forms()->view()->fieldRef().copy);
            break;
        }
        case Kind::Url:
            ASSERT_TRUE(enabled);
            EXPECT_TRUE(commands.execute(row.id));
            EXPECT_EQ(1u, launches.size());
            break;
        case Kind::View:
            EXPECT_TRUE(commands.hasHandler(row.id));
            EXPECT_EQ(app.forms()->view()->IsCommandEnabled(row.id), enabled);
            break;
        case Kind::Enabled:
            EXPECT_TRUE(enabled);
            break;
        case Kind::Disabled:
            EXPECT_FALSE(enabled);
            EXPECT_FALSE(commands.execute(row.id));
            break;
        }
        QApplication::processEvents();
    }

    // Without the subsystems behind them, the seam commands are disabled and do nothing.
    app.seams() = {};
    for (const Row& row : kTable) {
        if (row.kind != Kind::Seam)
            continue;
        EXPECT_FALSE(commands.isEnabled(row.id)) << row.id;
        EXPECT_FALSE(commands.execute(row.id)) << row.id;
    }
}

// A main view whose field holds a value it refuses to store.
class RefusingView final : public QWidget, public pf::MsgTarget {
public:
    RefusingView() { setProperty("qvStoresFields", true); }
    pf::LRESULT onMessage(unsigned msg, pf::WPARAM, pf::LPARAM) override {
        if (msg == pf::UM_COMMIT_FIELD)
            ++commits;
        return msg == pf::UM_COMMIT_FIELD && !accept ? 0 : 1;
    }
    int commits = 0;
    bool accept = false;
};

TEST_F(CommandTableTest, ACommandTheActiveViewRefusesToStoreForDoesNotRun) {
    auto* view = new RefusingView;
    app.mainFrame()->setMainView(view);
    qv::CommandTable& commands = app.mainFrame()->commands();
    for (int id : {32855, 57603, 32781}) {
        EXPECT_FALSE(commands.execute(id)) << id;
    }
    EXPECT_TRUE(seamCalls.empty());
    EXPECT_TRUE(fileDialogs.empty());
    EXPECT_EQ(3, view->commits);
    view->accept = true;
    EXPECT_TRUE(commands.execute(32855));
    EXPECT_EQ(std::vector<std::string>{"summary 1"}, seamCalls);
}

} // namespace
