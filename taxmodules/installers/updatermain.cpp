// The reference program updater, 2002Upd: started by the program with
// "1040,CONS,<region>,<FED or ST>", it asks the download service for the module's update
// package (s_state_download/updates/2002/<module>.qvu, statepackage.h), checks that it is
// signed for that module, and puts its files into the program directory, all or none. 404
// means there is no newer version. The window stays until the
// user closes it (`--close-when-done` closes it once the work is done, with exit status 1 when
// an update could not be installed).
#include "outsidewindow.h"
#include "statepackage.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// False when an update was there but could not be installed.
bool update(OutsideWindow& window, const std::string& module) {
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/" + module + ".qvu";
    window.say("Checking for updates of the " + module + " module...");
    int status = 0;
    std::string error;
    if (!folder.isValid() || !FetchToFile("https://" + DownloadServiceHost() +
                                              "/s_state_download/updates/2002/" + module + ".qvu",
                                          path, status, error)) {
        window.say(status == 404 ? "You have the latest version of Quorva."
                                 : "The update could not be downloaded. " + error);
        return status == 404;
    }
    pf::SignedPackage package;
    if (!package.open(path))
        error = "the update cannot be trusted: " + package.error() + ".";
    else if (package.manifest().scope != module)
        error = "the update is signed for the module " + package.manifest().scope + ".";
    else if (qvpkg::InstallPackage(package, pf::progDir(), error)) {
        window.say("Quorva has been updated (" + std::to_string(package.manifest().files.size()) +
                   " files). Please restart Quorva 2002.");
        return true;
    }
    window.say("The update could not be installed: " + error);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    OutsideWindow window(QStringLiteral("Check for Quorva Updates"));
    window.show();
    const bool closeWhenDone = argc == 3 && std::string(argv[2]) == "--close-when-done";
    if (closeWhenDone)
        window.echoToStandardError();
    std::string region, module;
    if ((argc != 2 && !closeWhenDone) || !ReadProgramParameters(argv[1], region, module)) {
        window.say("Start the update from Quorva 2002.");
        return closeWhenDone ? 1 : app.exec();
    }
    QTimer::singleShot(0, &window, [&window, module = pf::upper(module), closeWhenDone] {
        const bool done = update(window, module);
        if (closeWhenDone)
            QCoreApplication::exit(done ? 0 : 1);
    });
    return app.exec();
}
