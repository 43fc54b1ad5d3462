#pragma once

// What the in-process benchmarks share: the reference modules on a return held in memory, and
// a run with folders of its own that nobody has to answer.

#include "app/frame/programstyle.h"
#include "fields/detailsstorehost.h"
#include "modules/modulelist.h"
#include "platform/messagebox.h"
#include "storage/memdatafile.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qvbench {

// The modules of the program directory on an empty return kept in memory, as the program holds
// an opened return; unloaded when it goes.
struct LoadedReturn {
    LoadedReturn() {
        modules.setDetailsStore(&store);
        modules.setReturnFile(&file);
    }
    ~LoadedReturn() { modules.UnloadAll(); }
    LoadedReturn(const LoadedReturn&) = delete;
    LoadedReturn& operator=(const LoadedReturn&) = delete;

    // False, with the benchmark marked failed, when the modules do not load.
    bool load(benchmark::State& state) {
        if (modules.LoadModules() == 1 && modules.InitEmptyReturn() == 1)
            return true;
        state.SkipWithError("the modules do not load");
        return false;
    }

    CMemDataFile file;
    CModuleList modules;
    CDetailsStoreHost store{modules, file};
};

// Offscreen, with settings and a Windows folder of the run's own under the temporary folder
// (`name`), on the program directory `progDir` unless QUORVA_PROGDIR names another.
inline void useOwnFolders(const std::string& name, const char* progDir) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QUORVA_PROGDIR", progDir, 0);
    const std::string scratch = QDir::tempPath().toStdString() + "/" + name;
    QDir().mkpath(QString::fromStdString(scratch + "/win"));
    setenv("QUORVA_SETTINGS", (scratch + "/settings.ini").c_str(), 0);
    setenv("QUORVA_WINDIR", (scratch + "/win/").c_str(), 0);
}

// Runs the benchmarks named on the command line in a QApplication with the program's style.
// Nobody can answer a box here: each is reported on standard error and answered with its
// first button.
inline int runInApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    qv::ProgramStyle::install();
    pf::setMessageBoxHandler([](const std::string& text, unsigned, const std::string&) {
        std::fprintf(stderr, "message box: %s\n", text.c_str());
        return int(pf::IDOK);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qvbench
