// The reference program updater, 2002Upd: started by the program with
// "1040,CONS,<region>,<FED or ST>", it asks the download service for the module's update
// package (s_state_download/updates/2002/<module>.qvu, statepackage.h) and puts its files
// into the program directory. 404 means there is no newer version. The window stays until the
// user closes it (`--close-when-done` closes it once the work is done).
#include "outsidewindow.h"
#include "statepackage.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void update(OutsideWindow& window, const std::string& module) {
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
        return;
    }
    std::vector<qvpkg::PackageFile> files;
    if (!qvpkg::ReadPackage(path, files, error) ||
        !qvpkg::InstallFiles(files, pf::progDir(), error)) {
        window.say("The update could not be installed: " + error);
        return;
    }
    window.say("Quorva has been updated (" + std::to_string(files.size()) +
               " files). Please restart Quorva 2002.");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TrustConfiguredCa();
    OutsideWindow window(QStringLiteral("Check for Quorva Updates"));
    window.show();
    const bool closeWhenDone = argc == 3 && std::string(argv[2]) == "--close-when-done";
    std::string region, module;
    if ((argc != 2 && !closeWhenDone) || !ReadProgramParameters(argv[1], region, module)) {
        window.say("Start the update from Quorva 2002.");
        return closeWhenDone ? 1 : app.exec();
    }
    QTimer::singleShot(0, &window, [&window, module = pf::upper(module), closeWhenDone] {
        update(window, module);
        if (closeWhenDone)
            QCoreApplication::quit();
    });
    return app.exec();
}
