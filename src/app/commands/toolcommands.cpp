/*
 * Registers the program's tool commands: help topics, About, Delete Return, calculator, printing
 * and gains import through the seams, the toolbar and status-bar toggles, and pane switching. Most
 * handlers call an AppSeams callback and are enabled only while that callback is set, so these
 * commands follow whichever parts of the application have filled the seams. DeleteReturnCommand
 * and LaunchCalculator run their own file dialogs and message boxes. The About box is a local
 * dialog painted from program bitmaps.
 */
#include "app/commands/toolcommands.h"

#include "app/frame/mainframe.h"
#include "app/frame/stripbutton.h"
#include "app/frame/taxapp.h"
#include "app/frame/viewmanager.h"
#include "core/appseams.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/programbitmaps.h"
#include "document/taxdoc.h"
#include "modules/fieldhelpers.h"
#include "modules/modulelist.h"
#include "platform/dialogs.h"
#include "platform/filedialog.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/text.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

namespace qv {
namespace {

struct HelpCommand {
    int id;
    const char* topic;
};
// The help viewer's topics: ARCHIVE/KEY or ARCHIVE/PAGE; an empty key is the topic of the
// question on screen, "?search" the archive's search dialog.
constexpr HelpCommand kHelpCommands[] = {
    {cmd::HelpContents, "Program Help/contents.htm"},
    {cmd::ProgramHelp, ""},
    {cmd::HelpIndicator, ""},
    {cmd::TaxGuide, "Tax Guide/"},
    {cmd::ExpertHelp, "Expert Help/"},
    {cmd::HowToUseHelp, "Program Help/howtouse.htm"},
    {cmd::SearchProgramHelp, "Program Help/?search"},
    {cmd::SearchTaxGuide, "Tax Guide/?search"},
    {cmd::SearchExpertHelp, "Expert Help/?search"},
    {cmd::IrsPublications, "program help/additionalpubs.htm"},
    {cmd::AccuracyGuarantee, "Program Help/accuracy.htm"},
};

bool startCalculator(const std::string& program) {
    return pf::startProgram(program, {});
}

// A window that draws the product picture with three bitmap buttons under it.
class AboutBox final : public QDialog {
public:
    AboutBox(QWidget* parent, AppSeams& seams) : QDialog(parent), m_seams(seams) {
        setWindowTitle(QStringLiteral("About Quorva 2002"));
        pf::setCtrlId(this, 228);
        // Loaded at the device pixel ratio; the window is sized from its device-independent size,
        // plus 50 pixels for the button row.
        m_art = programPixmap("IDB_SPLASH", devicePixelRatioF());
        const QSize art = m_art.deviceIndependentSize().toSize();
        setFixedSize(art.width(), art.height() + 50);
        const std::pair<const char*, int> buttons[] = {
            {"License", 153}, {"Credits", 154}, {"Close", 2}};
        // Buttons are placed from x = 30, 140 pixels apart (30, 170, 310), each centred 40 pixels
        // above the bottom edge.
        int x = 30;
        for (const auto& [caption, id] : buttons) {
            auto* button = new StripButton(this);
            button->setStrip(programButtonStrip("IDB_SLTBTN", devicePixelRatioF()),
                             kButtonStripImages);
            button->setText(QString::fromLatin1(caption));
            button->setToolTip(QString::fromLatin1(caption));
            pf::setCtrlId(button, id);
            button->move(x, height() - 40 - button->height() / 2);
            x += 140;
            const int which = id;
            // The id is copied into an int so the lambda captures a plain value, and each click
            // reaches press with its button's id.
            connect(button, &StripButton::clicked, this, [this, which] { press(which); });
            // The captions are kept with their buttons so paintEvent can draw each one over its
            // button's area.
            m_labels.push_back({button, QString::fromLatin1(caption)});
            // The buttons take the keyboard here (on the toolbars they do not); the box
            // opens on Close, so Enter or Space closes it.
            button->setFocusPolicy(Qt::StrongFocus);
            if (id == 2)
                button->setFocus();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The layers are drawn in order: the tile over the whole dialog, then the picture at the
        // top left, then the captions, each covering the one before.
        p.drawTiledPixmap(rect(), programPixmap("IDB_GTILE3", devicePixelRatioF()));
        p.drawPixmap(0, 0, m_art);
        p.setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        p.setPen(Qt::white);
        for (const auto& [button, caption] : m_labels)
            p.drawText(button->geometry(), Qt::AlignCenter, caption);
    }

private:
    void press(int id) {
        // Id 2 is Close and accepts the dialog. License opens help only when the help seam is set,
        // and Credits shows a message box.
        if (id == 2)
            return accept();
        if (id == 153 && m_seams.showHelp)
            m_seams.showHelp("License Agreement");
        if (id == 154)
            pf::messageBox("Quorva 2002\n\nProgramming, tax research and artwork: the Quorva "
                           "team at Copper Grove Software.",
                           pf::MB_OK | pf::MB_ICONINFORMATION);
    }

    AppSeams& m_seams;
    QPixmap m_art;
    std::vector<std::pair<StripButton*, QString>> m_labels;
};

void registerPrinting(CommandTable& commands, CTaxDoc& doc, AppSeams& seams) {
    // Enabled only while the seam is set, since calling an empty std::function throws
    // std::bad_function_call.
    commands.setHandler(
        cmd::CustomPrint, [&seams] { seams.customPrint(); },
        [&seams] { return bool(seams.customPrint); });
    commands.setHandler(
        cmd::PrintReturn,
        [&seams, &doc] {
            // Before the seam prints, the federal module's EFN and PiggyBackN fields are set to
            // true; with no federal module it prints without setting them.
            if (CTaxModule* federal = doc.modules().federal()) {
                SetFieldByName(*federal, "EFN", true);
                SetFieldByName(*federal, "PiggyBackN", true);
            }
            seams.printReturn();
        },
        [&seams] { return bool(seams.printReturn); });
    commands.setHandler(
        cmd::ImportGains, [&seams] { seams.importGains(); },
        [&seams] { return bool(seams.importGains); });
}

void registerBars(CMainFrame& frame) {
    CommandTable& commands = frame.commands();
    // Made checkable so the last lambda of each handler can show whether the bar is visible.
    frame.commands().action(cmd::ViewToolbar)->setCheckable(true);
    frame.commands().action(cmd::ViewStatusBar)->setCheckable(true);
    commands.setHandler(
        cmd::ViewToolbar, [&frame] { frame.mainBar()->setVisible(frame.mainBar()->isHidden()); },
        {}, [&frame] { return !frame.mainBar()->isHidden(); });
    commands.setHandler(
        cmd::ViewStatusBar,
        [&frame] { frame.statusBar()->setVisible(frame.statusBar()->isHidden()); }, {},
        [&frame] { return !frame.statusBar()->isHidden(); });
    // F6 and Shift+F6: the focus moves between the main view and the panes.
    for (int id : {int(cmd::NextPane), int(cmd::PreviousPane)}) {
        commands.setHandler(id, [&frame] {
            ViewManager& views = frame.views();
            QWidget* next =
                views.activeView() == views.mainView() ? views.paneView() : views.mainView();
            // A missing or hidden target leaves the focus where it is.
            if (next && next->isVisible())
                next->setFocus(Qt::OtherFocusReason);
        });
    }
}

} // namespace

bool DeleteReturnCommand(const CTaxDoc& doc) {
    pf::FileDialogSpec spec;
    spec.open = true;
    spec.title = "Delete";
    spec.filter = "2002 Tax Return Files (*.ta2)|*.ta2||";
    // The dialog starts in the open return's folder, or in the program folder when the return has
    // no path yet.
    spec.initialDir = doc.pathName().empty() ? pf::progDir() : pf::folderOf(doc.pathName());
    spec.mustExist = true;
    const std::string path = pf::fileDialog(spec);
    if (path.empty())
        return false;
    // Compared without regard to case, so the open return is refused even when the dialog gives
    // its name in different case.
    if (!doc.pathName().empty() && pf::iequals(pf::toQt(path).toStdString(), doc.pathName())) {
        pf::messageBox("The selected return file is currently open and cannot be deleted.",
                       pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    // No is the default button, so pressing Enter does not delete.
    if (pf::messageBox("Do you wish to delete " + path + "?",
                       pf::MB_YESNO | pf::MB_ICONQUESTION | pf::MB_DEFBUTTON2) != pf::IDYES)
        return false;
    // Returns true only when the file was removed; each cancel or refusal above returns false.
    return pf::removeFile(path);
}

bool LaunchCalculator() {
    // 1. The maker's own calculator, when its INI file points at it.
    const std::string folder = pf::IniFile::inWinDir("kalkora.ini").getString("DATA", "MAINDIR");
    // An empty folder entry skips this step.
    if (!folder.empty()) {
        const std::string program = folder + "/Kalkora.exe";
        if (pf::fileExists(program)) {
            // When startedProgramRunning reports success, nothing more is opened and the call
            // counts as done.
            if (pf::startedProgramRunning("Kalkora"))
                return true;
            return pf::shellOpen(program);
        }
    }
    // 2-3. The calculator the settings name, or one the user picks.
    const std::string configured = settings::getString("DATA", "CALCULATOR");
    // The configured name is used only when findProgram locates it; otherwise the user picks a
    // file.
    if (!pf::findProgram(configured).empty())
        return startCalculator(configured);
    pf::FileDialogSpec spec;
    spec.open = true;
    spec.title = "Select a calculator application file";
    spec.filter = "Calculator Application Files (*.exe)|*.exe||";
    spec.defaultExt = "exe";
    spec.mustExist = true;
    const std::string chosen = pf::fileDialog(spec);
    if (chosen.empty())
        return false;
    // The choice is saved before it is started, so later launches reach it through the setting.
    settings::writeString("DATA", "CALCULATOR", chosen);
    return startCalculator(chosen);
}

void ShowAboutBox(CMainFrame& frame, AppSeams& seams) {
    AboutBox box(&frame, seams);
    pf::execDialog(box);
}

void RegisterToolCommands(CMainFrame& frame, CTaxDoc& doc, AppSeams& seams) {
    CommandTable& commands = frame.commands();
    for (const HelpCommand& help : kHelpCommands) {
        // The topic is copied into a std::string that the lambda holds by value.
        const std::string topic = help.topic;
        commands.setHandler(
            help.id, [&seams, topic] { seams.showHelp(topic); },
            [&seams] { return bool(seams.showHelp); });
    }
    commands.setHandler(cmd::About, [&frame, &seams] { ShowAboutBox(frame, seams); });
    commands.setHandler(cmd::DeleteReturn, [&doc] { DeleteReturnCommand(doc); });
    // The menu command and its accelerator run the same launcher, and the result is ignored.
    for (int id : {int(cmd::Calculator), int(cmd::CalculatorAccelerator)})
        commands.setHandler(id, [] { LaunchCalculator(); });
    registerPrinting(commands, doc, seams);
    registerBars(frame);
}

} // namespace qv
