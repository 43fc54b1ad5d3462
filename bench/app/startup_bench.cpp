// Start-up time from process start to the first painted main window: the whole program (no
// splash, a new return) and a bare QMainWindow, each started as a process and timed until it
// reports its first paint. The program is timed as a person starts it every day, with the
// settings an earlier start left, and on its very first start, with none (it writes its
// first settings then). QUORVA_PROGDIR names another program directory.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// Starts the program and waits for its first paint; the seconds it took, or -1.
double startUntilPainted(const QProcessEnvironment& env, const QString& program,
                         const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    bool painted = false;
    while (!painted && process.waitForReadyRead(20000))
        painted = process.readAll().contains("painted");
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    process.waitForFinished(20000);
    return painted ? seconds : -1.0;
}

QProcessEnvironment environmentIn(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QUORVA_SETTINGS"), home.path() + QStringLiteral("/settings.ini"));
    env.insert(QStringLiteral("QUORVA_WINDIR"), home.path() + QStringLiteral("/windows/"));
    return env;
}

QString programPath() {
    const char* dir = std::getenv("QUORVA_PROGDIR");
    return QString::fromLocal8Bit(dir ? dir : QV_PROG_DIR) + QStringLiteral("/quorva02");
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

constexpr int kRounds = 15;

// Rounds of the bare window, the program's everyday start and its first start, one after the
// other, so that a change in the machine's load touches all three alike. The figures are the
// medians in milliseconds and the program's over the bare window's.
void BM_StartupAgainstBareWindow(benchmark::State& state) {
    const QString bare = QStringLiteral(QV_BENCH_DIR "qv_bare_mainwindow");
    const QStringList probe{QStringLiteral("--startup-probe")};
    QTemporaryDir everyday;
    const QProcessEnvironment everydayEnv = environmentIn(everyday);
    // The everyday start finds the settings and folders an earlier start left.
    if (startUntilPainted(everydayEnv, programPath(), probe) < 0) {
        state.SkipWithError("the program did not report its first paint");
        return;
    }
    std::vector<double> bareMs, everydayMs, firstMs;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            QTemporaryDir fresh;
            const double times[] = {startUntilPainted(everydayEnv, bare, {}),
                                    startUntilPainted(everydayEnv, programPath(), probe),
                                    startUntilPainted(environmentIn(fresh), programPath(), probe)};
            if (*std::min_element(std::begin(times), std::end(times)) < 0) {
                state.SkipWithError("a program did not report its first paint");
                return;
            }
            bareMs.push_back(times[0] * 1e3);
            everydayMs.push_back(times[1] * 1e3);
            firstMs.push_back(times[2] * 1e3);
        }
        state.SetIterationTime(median(everydayMs) / 1e3);
    }
    state.counters["bare_ms"] = median(bareMs);
    state.counters["program_ms"] = median(everydayMs);
    state.counters["first_start_ms"] = median(firstMs);
    state.counters["program_over_bare"] = median(everydayMs) / median(bareMs);
    state.counters["first_start_over_bare"] = median(firstMs) / median(bareMs);
    std::fprintf(stderr,
                 "%d rounds; medians: bare window %.1f ms, program %.1f ms (%.2f times), first "
                 "start %.1f ms (%.2f times)\n",
                 kRounds, median(bareMs), median(everydayMs), median(everydayMs) / median(bareMs),
                 median(firstMs), median(firstMs) / median(bareMs));
}

BENCHMARK(BM_StartupAgainstBareWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
