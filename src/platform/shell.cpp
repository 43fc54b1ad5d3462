/*
 * Opens files and URLs with the desktop handler and starts programs detached, keeping the pid and
 * window title of each started program so later calls can find it by title prefix. Two
 * function-local statics are shared by all calls: the launch recorder, which when set answers
 * shellOpen and startProgram instead of launching, and the list of started programs.
 * startedProgramRunning and raiseStartedProgram only see programs started through startProgram in
 * this process. Exited entries are pruned each time a new program starts.
 */
#include "platform/shell.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {
namespace {

// Initialised on first use. An empty std::function here means launches really run.
LaunchRecorder& recorderSlot() {
    static LaunchRecorder recorder;
    return recorder;
}

struct Started {
    qint64 pid;
    std::string title;
};

std::vector<Started>& startedPrograms() {
    static std::vector<Started> started;
    return started;
}

// The path must name a regular file that this process may execute. A directory with its execute
// bit set fails the S_ISREG test.
bool isExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The suffix is matched case-insensitively, so "tool.EXE" gives "tool". The result is empty when
// there is no suffix, and also for ".exe" alone, because the name must be longer than four
// characters.
std::string withoutExe(const std::string& name) {
    if (name.size() > 4 && iequals(name.substr(name.size() - 4), ".exe"))
        return name.substr(0, name.size() - 4);
    return {};
}

// A process is gone once it has exited, even while it waits as a zombie to be reaped.
bool processRunning(qint64 pid) {
    // Signal 0 checks that the process exists and can be signalled, without sending anything.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    // The state letter follows the closing parenthesis of the command name and a space. The last
    // ')' is used because the name itself may contain one. For example, "123 (a) b) Z ..." yields
    // 'Z', a zombie. An unreadable stat file leaves the line empty and counts as running.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t paren = line.rfind(')');
    return paren == std::string::npos || paren + 2 >= line.size() || line[paren + 2] != 'Z';
}

// At least two characters must come before the colon, so a drive path such as "C:\x" is not taken
// for a URL. The first character must be a letter; later ones may also be digits, '+', '-' or '.'.
bool looksLikeUrl(const std::string& target) {
    const std::size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

void setLaunchRecorder(LaunchRecorder recorder) {
    recorderSlot() = std::move(recorder);
}

bool shellOpen(const std::string& target) {
    // The recorder takes precedence over every other check, so even an empty target reaches it.
    if (const LaunchRecorder& recorder = recorderSlot())
        return recorder(Launch{Launch::Open, target, {}});
    // Without a GUI application object the desktop services are not used at all.
    if (target.empty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QUrl url;
    if (looksLikeUrl(target)) {
        url = QUrl(toQt(target));
    } else {
        // A file that is not there cannot be opened; the desktop would only say so later.
        const std::string found = findFile(target);
        if (!fileExists(found) && !dirExists(found))
            return false;
        url = QUrl::fromLocalFile(toQt(found));
    }
    return url.isValid() && QDesktopServices::openUrl(url);
}

std::string findProgram(const std::string& program) {
    if (program.empty())
        return {};
    // The name as given is tried first. For example, "tools/calc.exe" tries "tools/calc.exe" and
    // then "tools/calc".
    std::vector<std::string> names{program};
    if (std::string bare = withoutExe(program); !bare.empty())
        names.push_back(bare);
    // A program named by its path runs from there or not at all: one of the same name
    // elsewhere on PATH is not the program asked for (the helpers of the program folder).
    if (program.find('/') != std::string::npos) {
        for (const std::string& name : names) {
            const std::string found = findFile(name);
            if (isExecutableFile(found))
                return found;
        }
        return {};
    }
    for (const std::string& name : names) {
        const QString found = QStandardPaths::findExecutable(toQt(fileName(name)));
        if (!found.isEmpty())
            return fromQt(found);
    }
    // The system calculator the program offers has desktop counterparts here.
    if (iequals(fileName(names.back()), "calc")) {
        for (const char* calculator : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(calculator));
            if (!found.isEmpty())
                return fromQt(found);
        }
    }
    return {};
}

bool startProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& windowTitle) {
    if (const LaunchRecorder& recorder = recorderSlot())
        return recorder(Launch{Launch::Start, program, args});
    const std::string path = findProgram(program);
    if (path.empty())
        return false;
    QStringList arguments;
    for (const std::string& a : args)
        arguments << toQt(a);
    qint64 pid = 0;
    // startDetached runs the program without a shell and fills pid, which is kept for the later
    // liveness checks.
    if (!QProcess::startDetached(toQt(path), arguments, QString(), &pid))
        return false;
    // Without a title given, the one the program would show: its file name without the
    // extension.
    std::string title = windowTitle;
    if (title.empty()) {
        title = fileName(path);
        // Example: "/opt/app/tool.sh" gives "tool". A leading dot is kept, so ".hidden" stays
        // whole.
        if (const std::size_t dot = title.rfind('.'); dot != std::string::npos && dot > 0)
            title.erase(dot);
    }
    auto& started = startedPrograms();
    // Exited programs are dropped before the new one is added, so the list only grows with
    // programs that are still alive.
    std::erase_if(started, [](const Started& s) { return !processRunning(s.pid); });
    started.push_back({pid, title});
    return true;
}

namespace {

// The title prefix is matched case-insensitively, and the first running match in start order is
// returned. An empty prefix matches any running program.
const Started* findStarted(const std::string& titlePrefix) {
    for (const Started& s : startedPrograms()) {
        if (s.title.size() >= titlePrefix.size() &&
            iequals(s.title.substr(0, titlePrefix.size()), titlePrefix) && processRunning(s.pid))
            return &s;
    }
    return nullptr;
}

} // namespace

bool startedProgramRunning(const std::string& titlePrefix) {
    return findStarted(titlePrefix) != nullptr;
}

bool raiseStartedProgram(const std::string& titlePrefix) {
    const Started* started = findStarted(titlePrefix);
    return started && ::kill(pid_t(started->pid), SIGCONT) == 0;
}

} // namespace pf
