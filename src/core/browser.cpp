/*
 * Picks and starts a web browser for an address. DetectBrowsers reads installed command lines from
 * ini files, and startBrowser combines them with the Settings/Browser choice, asking through a
 * dialog when needed. BrowserCommand fills the address into the chosen command, and OpenUrl
 * reports failure and offers the clipboard. An empty command falls back to the desktop's own
 * handler.
 */
#include "core/browser.h"

#include "core/appsettings.h"
#include "core/selectbrowserdlg.h"
#include "core/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QString>

namespace qv {

DetectedBrowsers DetectBrowsers() {
    // machine.ini sits in the folder of the settings file. A missing key yields an empty string,
    // leaving that browser undetected.
    const pf::IniFile machine(pf::folderOf(pf::settingsPath()) + "machine.ini");
    DetectedBrowsers found;
    if (const std::string ie = machine.getString("Browsers", "iexplore.exe"); !ie.empty())
        found.explorer = ie + " -nohome \"%1\"";
    if (const std::string ns = machine.getString("Browsers", "netscape.exe"); !ns.empty())
        found.navigator = ns + " \"%1\"";
    found.americaOnline = machine.getString("Browsers", "aol");
    // Used only when machine.ini has no aol key. The directory gets a slash unless it already ends
    // in / or \, so "C:\X" becomes "C:\X/" before the executable name.
    if (found.americaOnline.empty()) {
        std::string dir = pf::IniFile::inWinDir("WIN.INI").getString("WAOL", "AppPath");
        if (!dir.empty()) {
            if (dir.back() != '/' && dir.back() != '\\')
                dir += '/';
            found.americaOnline = dir + "AOL.EXE -u \"%1\"";
        }
    }
    return found;
}

std::string BrowserCommand(int choice, const DetectedBrowsers& browsers, const std::string& other,
                           const std::string& address) {
    std::string command;
    // Named browsers substitute %1, while the custom command uses %URL and returns at once.
    // BrowserNotChosen, BrowserSystemDefault and unknown values answer empty, and so does a named
    // browser that was not detected.
    switch (choice) {
    case BrowserExplorer:
        command = browsers.explorer;
        break;
    case BrowserNavigator:
        command = browsers.navigator;
        break;
    case BrowserAmericaOnline:
        command = browsers.americaOnline;
        break;
    case BrowserOther:
        command = other;
        ReplaceAll(command, "%URL", address);
        return command;
    default:
        return {};
    }
    ReplaceAll(command, "%1", address);
    return command;
}

namespace {

enum class Launched { Started, Cancelled, Failed };

Launched startBrowser(const std::string& address) {
    const DetectedBrowsers browsers = DetectBrowsers();
    int choice = settings::getInt("Settings", "Browser");
    // With no choice saved, the dialog appears only when the americaOnline command was detected;
    // otherwise the system default is used without asking. After the dialog is accepted, the
    // choice is read back from Settings/Browser, so the outcome depends on what the dialog wrote
    // there.
    if (choice == BrowserNotChosen) {
        if (browsers.americaOnline.empty()) {
            choice = BrowserSystemDefault;
        } else {
            CSelectBrowserDlg dialog(browsers);
            if (pf::execDialog(dialog) != QDialog::Accepted)
                return Launched::Cancelled;
            choice = settings::getInt("Settings", "Browser");
        }
    }
    const std::string command =
        BrowserCommand(choice, browsers, settings::getString("Settings", "BrowserOther"), address);
    // Empty here covers the system default, unknown choices and undetected browsers alike.
    if (command.empty())
        return pf::shellOpen(address) ? Launched::Started : Launched::Failed;
    // splitCommand honours quotes, so the quoted address stays one argument. The first part is
    // taken as the program.
    QStringList parts = QProcess::splitCommand(pf::toQt(command));
    if (parts.isEmpty())
        return Launched::Failed;
    const std::string program = pf::fromQt(parts.takeFirst());
    std::vector<std::string> args;
    for (const QString& part : parts)
        args.push_back(pf::fromQt(part));
    return pf::startProgram(program, args) ? Launched::Started : Launched::Failed;
}

} // namespace

std::string NoBrowserText(const std::string& address) {
    return "No web browser could be started to show this page.\n\nIts address is:\n" + address +
           "\n\nCopy the address, to paste it into a browser yourself?";
}

bool OpenUrl(const std::string& address) {
    if (address.empty()) {
        pf::messageBox("This page has no web address set.", pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    const Launched launched = startBrowser(address);
    // Without a browser the user still gets to the page: the address goes to the clipboard.
    if (launched == Launched::Failed &&
        pf::messageBox(NoBrowserText(address), pf::MB_YESNO | pf::MB_ICONINFORMATION) == pf::IDYES)
        QGuiApplication::clipboard()->setText(pf::toQt(address));
    return launched == Launched::Started;
}

} // namespace qv
