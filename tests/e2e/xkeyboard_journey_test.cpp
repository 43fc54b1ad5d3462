// The whole program under a real X server, driven by keys alone: Xvfb with a window manager,
// the built program as a user starts it, and xdotool typing into whatever has the focus. Every
// wait polls the windows' state; a step that never comes fails after a generous time.
#include "testenv.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kStepTimeoutMs = 60000;

// A child process that is ended when the test is done with it, whatever happened.
struct Child {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Child() {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
};

// An XWD dump (what xwd writes) as an image: the header is big-endian words, then the window
// name, the colour map, and rows of pixels in the server's byte order.
QImage imageFromXwd(const QByteArray& d) {
    auto word = [&d](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + 4 * i;
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    };
    if (d.size() < 100)
        return {};
    const quint32 headerSize = word(0), width = word(4), height = word(5), bpp = word(11),
                  stride = word(12), colours = word(19);
    const qsizetype offset = qsizetype(headerSize + colours * 12);
    const quint32 bytes = bpp / 8;
    if (bytes < 3 || d.size() < offset + qsizetype(stride) * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const unsigned char*>(d.constData()) + offset + y * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x)
            out[x] = qRgb(row[x * bytes + 2], row[x * bytes + 1], row[x * bytes]);
    }
    return image;
}

class XKeyboardJourney : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwd", "xwininfo", "xprop"}) {
            if (onPath(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/setup-deps installs it)";
        }
        startServer();
    }

    static QString onPath(const char* tool) {
        for (const QString& dir : qEnvironmentVariable("PATH").split(':')) {
            const QString path = dir + '/' + tool;
            if (std::filesystem::exists(path.toStdString()))
                return path;
        }
        return {};
    }

    // Xvfb picks a free display itself and tells its number on the descriptor given.
    void startServer() {
        m_server.process->setProgram("Xvfb");
        m_server.process->setArguments(
            {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        m_server.process->start();
        ASSERT_TRUE(m_server.process->waitForStarted(10000));
        QDeadlineTimer deadline(kStepTimeoutMs);
        QByteArray out;
        while (!out.contains('\n') && !deadline.hasExpired()) {
            m_server.process->waitForReadyRead(1000);
            out += m_server.process->readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains('\n')) << "Xvfb told no display";
        m_display = ":" + QString::fromLatin1(out.trimmed());
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("DISPLAY", m_display);
        m_env.insert("QT_QPA_PLATFORM", "xcb");
        // The window manager gives the focus back to the main window when a dialog closes.
        m_wm.process->setProcessEnvironment(m_env);
        m_wm.process->start("openbox", {"--sm-disable"});
        ASSERT_TRUE(m_wm.process->waitForStarted(10000));
        ASSERT_TRUE(waitUntil(
            [this] {
                return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .out.contains("window id");
            },
            "the window manager"));
    }

    void startProgram() {
        QProcessEnvironment env = m_env;
        env.insert("QUORVA_PROGDIR", QString::fromStdString(qvtest::env().progDir));
        env.insert("QUORVA_WINDIR", QString::fromStdString(qvtest::env().winDir));
        env.insert("QUORVA_SETTINGS", QString::fromStdString(qvtest::env().settings));
        m_program.process->setProcessEnvironment(env);
        m_program.process->setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.process->start(QString::fromStdString(qvtest::env().progDir + "quorva02"), {});
        ASSERT_TRUE(m_program.process->waitForStarted(10000));
    }

    struct Result {
        bool ok;
        QString out;
    };
    Result run(const QString& tool, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(tool, args);
        if (!p.waitForFinished(30000))
            return {false, {}};
        return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()};
    }

    // Polls `done` until it holds; the pause between looks is the only sleep, and the
    // overall limit is generous for a loaded machine and a sanitizer build.
    bool waitUntil(const std::function<bool()>& done, const char* what) {
        QDeadlineTimer deadline(kStepTimeoutMs);
        while (!deadline.hasExpired()) {
            if (done())
                return true;
            QThread::msleep(100);
        }
        ADD_FAILURE() << "timed out waiting for " << what;
        return false;
    }

    QString activeTitle() { return run("xdotool", {"getactivewindow", "getwindowname"}).out; }
    bool waitForActive(const QString& pattern) {
        const QRegularExpression re(pattern);
        return waitUntil([&] { return re.match(activeTitle()).hasMatch(); },
                         pattern.toLatin1().constData());
    }

    // The main window's picture, until two looks in a row agree: the program has finished
    // what the last keys asked (a blinking caret is the only change allowed).
    QImage settledMainWindow() {
        QImage last;
        QImage settled;
        waitUntil(
            [&] {
                const QImage now =
                    grab(run("xdotool", {"search", "--onlyvisible", "--name", " - Quorva 2002$"})
                             .out.section('\n', 0, 0));
                const bool same =
                    !now.isNull() && now.size() == last.size() && differingPixels(now, last) < 80;
                last = now;
                if (same)
                    settled = now;
                return same;
            },
            "the main window to settle");
        return settled;
    }
    static int differingPixels(const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                n += ra[x] != rb[x];
        }
        return n;
    }
    QImage grab(const QString& window) {
        if (window.isEmpty())
            return {};
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start("xwd", window == "root" ? QStringList{"-silent", "-root"}
                                        : QStringList{"-silent", "-id", window});
        if (!p.waitForFinished(30000))
            return {};
        return imageFromXwd(p.readAllStandardOutput());
    }

    // The screen as a person sees it: the root window, then each mapped top-level window (a
    // window manager's frame, a menu) from the bottom of the stack up, each followed by the
    // program windows inside it, whose pictures a grab of the frame leaves out.
    void shot(const std::string& name) {
        QImage screen = grab("root");
        ASSERT_FALSE(screen.isNull());
        QPainter painter(&screen);
        static const QRegularExpression line(
            R"(^( +)(0x[0-9a-f]+) (.*)\s(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)$)");
        QList<QStringList> blocks; // per root child: the lines of it and its descendants
        int topIndent = -1;
        for (const QString& text : run("xwininfo", {"-root", "-tree"}).out.split('\n')) {
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch())
                continue;
            if (topIndent < 0)
                topIndent = int(m.captured(1).size());
            if (m.captured(1).size() == topIndent)
                blocks.append(QStringList{});
            // A program window carries its class; frames and menus are the top level.
            if (m.captured(1).size() == topIndent || m.captured(3).contains("(\""))
                blocks.last().append(text);
        }
        for (auto block = blocks.crbegin(); block != blocks.crend(); ++block) {
            for (const QString& text : *block) {
                const QRegularExpressionMatch m = line.match(text);
                if (m.captured(4).toInt() < 8 || m.captured(5).toInt() < 8 ||
                    !run("xwininfo", {"-id", m.captured(2)}).out.contains("IsViewable"))
                    break;
                const QImage window = grab(m.captured(2));
                if (!window.isNull())
                    painter.drawImage(m.captured(6).toInt(), m.captured(7).toInt(), window);
            }
        }
        painter.end();
        EXPECT_TRUE(screen.save(QString::fromStdString(qvtest::artifactDir() + name), "PNG"));
    }

    void keys(const QStringList& names) {
        ASSERT_TRUE(run("xdotool", QStringList{"key", "--delay", "60"} + names).ok);
    }
    void type(const QString& text) {
        ASSERT_TRUE(run("xdotool", {"type", "--delay", "60", text}).ok);
    }

    std::string show(const std::string& path, const std::string& form) {
        const qvtest::ToolRun r = qvtest::runTool("qvreturn", {"show", path, form});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    }

    Child m_server;
    Child m_wm;
    Child m_program;
    QString m_display;
    QProcessEnvironment m_env;
};

TEST_F(XKeyboardJourney, AReturnPreparedWithKeysAloneKeepsEveryTypedValue) {
    const std::string path = qvtest::env().root + "Lee.ta2";
    startProgram();
    // A fresh start offers a state program and last year's import: both answered by keys.
    ASSERT_TRUE(waitForActive("^No State Program$"));
    shot("xkeys-01-start.png");
    keys({"Escape"});
    ASSERT_TRUE(waitForActive("^Import Quorva 2001 Return$"));
    keys({"Escape"});
    ASSERT_TRUE(waitForActive("^Untitled - Quorva 2002$"));
    settledMainWindow();

    // Federal > Forms by its mnemonics; the explorer starts on Form 1040; Alt+N opens it.
    keys({"alt+d"});
    settledMainWindow();
    shot("xkeys-02-federal-menu.png");
    keys({"f"});
    settledMainWindow();
    shot("xkeys-03-explorer.png");
    keys({"alt+n"});
    settledMainWindow();
    type("Ann");
    keys({"Tab", "Tab"});
    type("Lee");
    keys({"Tab"});
    settledMainWindow();
    shot("xkeys-04-form-1040.png");

    // Back to the explorer by the menu; a W-2 under "Documents Received", opened with Enter.
    keys({"alt+d", "f"});
    settledMainWindow();
    keys({"End", "Up", "Right", "Down"});
    settledMainWindow();
    shot("xkeys-05-explorer-w2.png");
    keys({"Return"});
    settledMainWindow();
    type("123456789");
    keys({"Tab"});
    type("Acme");
    keys({"Tab"});
    type("52000");
    keys({"Tab"});
    settledMainWindow();
    shot("xkeys-06-w2.png");

    // Ctrl+S on an untitled return asks for a name; the name is typed.
    keys({"ctrl+s"});
    ASSERT_TRUE(waitForActive("^Save As$"));
    shot("xkeys-07-save-as.png");
    type(QString::fromStdString(path));
    keys({"Return"});
    ASSERT_TRUE(waitForActive("^Lee - Quorva 2002$"));
    ASSERT_TRUE(std::filesystem::exists(path));

    // The explorer with Ctrl+F, back to the W-2 with Ctrl+Left; one more value.
    keys({"ctrl+f"});
    settledMainWindow();
    shot("xkeys-08-explorer-ctrl-f.png");
    keys({"ctrl+Left"});
    settledMainWindow();
    type("1234");
    keys({"Tab"});
    settledMainWindow();
    shot("xkeys-09-back-to-w2.png");

    // Reports > Filing Instructions > Federal Return and Help > Version Information by their
    // letters; each dialog is put away with Escape.
    keys({"alt+r", "i", "f"});
    ASSERT_TRUE(waitForActive("Paper Filing Instructions$"));
    shot("xkeys-10-filing-instructions.png");
    keys({"Escape"});
    ASSERT_TRUE(waitForActive("^Lee - Quorva 2002$"));
    keys({"alt+h", "v"});
    ASSERT_TRUE(waitForActive("^Quorva Version Information$"));
    shot("xkeys-11-version-information.png");
    keys({"Escape"});
    ASSERT_TRUE(waitForActive("^Lee - Quorva 2002$"));
    settledMainWindow();

    // File > Exit by mnemonics; the save question is answered with Y.
    keys({"alt+f"});
    settledMainWindow();
    shot("xkeys-12-file-menu.png");
    keys({"x"});
    ASSERT_TRUE(waitForActive("^Quorva 2002$"));
    shot("xkeys-13-save-question.png");
    keys({"y"});
    ASSERT_TRUE(m_program.process->waitForFinished(kStepTimeoutMs));
    EXPECT_EQ(0, m_program.process->exitCode());

    const std::string f1040 = show(path, "USF1040");
    EXPECT_NE(std::string::npos, f1040.find("FNAME = Ann\n")) << f1040;
    EXPECT_NE(std::string::npos, f1040.find("LNAME = Lee\n")) << f1040;
    const std::string w2 = show(path, "USDW2");
    EXPECT_NE(std::string::npos, w2.find("EIN = 12-3456789\n")) << w2;
    EXPECT_NE(std::string::npos, w2.find("EMPLOYER = Acme\n")) << w2;
    EXPECT_NE(std::string::npos, w2.find("WAGES = 52,000.00\n")) << w2;
    EXPECT_NE(std::string::npos, w2.find("FEDWH = 1,234.00\n")) << w2;
}

} // namespace
