#include "app/frame/appmain.h"

#include "app/commands/returnoffers.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPixmap>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv {
namespace {

bool hasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0)
            return true;
    }
    return false;
}

// Writes "painted" once the main window's first paint has been handled, then ends the
// program: the start-up benchmark times the run from process start to that line.
class FirstPaintProbe final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("painted\n");
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// Off-screen nobody can answer a message box: it is written to standard error instead and
// answered with its default button.
int reportBox(const std::string& text, unsigned flags, const std::string&) {
    std::fprintf(stderr, "quorva02: %s\n", text.c_str());
    const unsigned type = flags & pf::MB_TYPEMASK;
    const bool second = (flags & pf::MB_DEFMASK) == pf::MB_DEFBUTTON2;
    if (type == pf::MB_YESNO || type == pf::MB_YESNOCANCEL)
        return second ? pf::IDNO : pf::IDYES;
    if (type == pf::MB_RETRYCANCEL)
        return second ? pf::IDCANCEL : pf::IDRETRY;
    return pf::IDOK;
}

// Nor a dialog: it is cancelled, and the cancel said on standard error. A password question
// at start then leaves that return closed and the program goes on with a new one.
int cancelDialog(QDialog& dialog) {
    std::fprintf(stderr,
                 "quorva02: the dialog \"%s\" was answered Cancel: off-screen nobody can "
                 "answer it\n",
                 dialog.windowTitle().toLocal8Bit().constData());
    return QDialog::Rejected;
}

} // namespace

int runApplication(int argc, char** argv) {
    const bool screenshot = hasOption(argc, argv, "--screenshot");
    if (screenshot || hasOption(argc, argv, "--startup-probe"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Quorva 2002");
    QApplication::setOrganizationName("Copper Grove Software");
    // The engine formats numbers and times the classic way, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");

    const CTaxApp::Options options = CTaxApp::parseArguments(QApplication::arguments());
    if (!options.error.empty()) {
        std::fprintf(stderr, "quorva02: %s\nusage: quorva02 [--screenshot FILE] [RETURN.ta2]\n",
                     options.error.c_str());
        return 2;
    }
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (screenshot || options.startupProbe || offscreen) {
        pf::setMessageBoxHandler(reportBox);
        pf::setUnexpectedDialogHandler(cancelDialog);
        // Nobody is there to answer the offers that follow an open.
        ReturnOffers::setEnabled(false);
    }

    CTaxApp app;
    FirstPaintProbe probe;
    if (options.startupProbe)
        qApp->installEventFilter(&probe);
    if (!app.InitInstance(options))
        return 1;
    if (screenshot) {
        // Once the start page has been laid out and painted, take the picture and leave.
        QTimer::singleShot(300, [&] {
            const QPixmap shot = app.mainFrame()->grab();
            const bool saved = shot.save(QString::fromStdString(options.screenshotPath), "PNG");
            if (!saved)
                std::fprintf(stderr, "quorva02: cannot write %s\n", options.screenshotPath.c_str());
            QApplication::exit(saved ? 0 : 1);
        });
    }
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}

} // namespace qv
