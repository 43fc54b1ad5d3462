// One Continue from a shown interview page to the next page fully shown: the flow's walk,
// the set-field lines, the form set-up, the page's preprocessing, parsing and layout, ten
// controls bound to Form 1040 fields, and one paint of the view.
#include "modules/taxmodule.h"
#include "script/interviewengine.h"
#include "script/interviewflow.h"
#include "script/modulelistset.h"
#include "views/taxview.h"

#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const char* const kFields[] = {"L8b",  "L10", "L11", "L14", "L15b",
                               "L16b", "L17", "L18", "L19", "L21"};

// Two typical pages that send the interview to each other.
std::string Page(const char* name, const char* next) {
    std::string text = "<Question>\n<Name>\n" + std::string(name) +
                       "\n<Text>\n<center><H4><img src=IDB_HTMLROUND background text=\"Income "
                       "page\"></H4></center>\n<p>Enter the amounts from your statements.</p>\n"
                       "<table>\n";
    for (const char* field : kFields)
        text += "<tr><td>Line " + std::string(field) + "</td><td><input field=USF1040." + field +
                "></td></tr>\n";
    text += "</table>\n</Text>\n<Windows>\nID_HTMLWND\n<rhControls>\nID_CONTINUE,IDB_QNA\n"
            "<lhImages>\nIDB_QNA\n<Form>\nUSF1040,1\n<SetField>\nUSF1040.TP65,CURRENTCOPY,0\n\n"
            "<Conditions>\nIF TRUE GOTO " +
            std::string(next) + "\n</Conditions>\n</Question>\n";
    return text;
}

void ContinueToNextPage(benchmark::State& state) {
    const std::string scripts = QDir::tempPath().toStdString() + "/qv_interview_bench/";
    QDir().mkpath(QString::fromStdString(scripts));
    std::ofstream(scripts + "IV_USBench.ivs") << "<Script>\n"
                                              << Page("A", "B") << Page("B", "A") << "</Script>\n";

    qvbench::LoadedReturn loaded;
    if (!loaded.load(state))
        return;
    CModuleList& modules = loaded.modules;
    qv::ModuleListSet set(modules);
    InterviewEngine engine(set, scripts);
    InterviewFlow flow(engine, set);
    CTaxView view(flow, set);
    view.resize(1024, 720);
    view.show();
    if (!flow.LoadByName("IV_USBench_A")) {
        state.SkipWithError("the bench script does not load");
        return;
    }
    QApplication::processEvents();
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        flow.Continue();
        // Pending deletions and layout requests run as the event loop would run them. Outside
        // a running loop Qt keeps deferred deletions for ever: the last page's controls would
        // pile up under the page and every later page would pay for them.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(ContinueToNextPage)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qvbench::useOwnFolders("qv_interview_bench", QV_BENCH_PROG_DIR);
    return qvbench::runInApplication(argc, argv);
}
