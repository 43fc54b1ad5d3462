// Start-up time from process start to the first painted main window: the whole program (no
// splash, a new return, fresh settings) and a bare QMainWindow, each started as a process and
// timed until it reports its first paint. QUORVA_PROGDIR names another program directory.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void runUntilPainted(benchmark::State& state, const QString& program, const QStringList& args) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QUORVA_SETTINGS"), home.path() + QStringLiteral("/settings.ini"));
    env.insert(QStringLiteral("QUORVA_WINDIR"), home.path() + QStringLiteral("/windows/"));
    for (auto _ : state) {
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
        if (!painted) {
            state.SkipWithError("the program did not report its first paint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ProgramStartup(benchmark::State& state) {
    const char* dir = std::getenv("QUORVA_PROGDIR");
    const QString prog = QString::fromLocal8Bit(dir ? dir : QV_PROG_DIR);
    runUntilPainted(state, prog + QStringLiteral("/quorva02"), {QStringLiteral("--startup-probe")});
}

void BM_BareMainWindowStartup(benchmark::State& state) {
    runUntilPainted(state, QStringLiteral(QV_BENCH_DIR "qv_bare_mainwindow"), {});
}

// Each repetition one start; the median of the repetitions is the figure to report.
BENCHMARK(BM_BareMainWindowStartup)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProgramStartup)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
