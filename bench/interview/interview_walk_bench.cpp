// Continue through the whole shipped interview on a realistic return: married filing jointly,
// three W-2s, two dependents, two interest statements and itemized deductions, entered before
// the walk so that every Review page lists copies. From the home page, each Continue is timed
// until the events it leaves have been handled and the view has painted the next page into
// its window, as the program shows it; the walk ends where a page comes round again. A page's
// time is its median over the walks, so that one walk caught by the rest of the machine does
// not make a page slow. The figures are the median page, the slowest page with its name, and
// the slowest single visit; --walk-pages prints every visit.
#include "modules/taxmodule.h"
#include "platform/profile.h"
#include "script/interviewengine.h"
#include "script/interviewflow.h"
#include "script/modulelistset.h"
#include "views/taxview.h"

#include "benchsupport.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

bool g_printPages = false;
constexpr int kMostPages = 400; // a walk that long has lost its way

CField* fieldOf(CFormManager& fm, CFormCopy* copy, const char* name) {
    const int number = copy ? fm.FindField(copy->GetFormIndex(), name, 0) : 0;
    return number ? copy->GetField(number) : nullptr;
}

void enter(CFormManager& fm, CFormCopy* copy, const char* name, const char* text) {
    if (CField* f = fieldOf(fm, copy, name)) {
        f->SetText(text);
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        f->Refresh();
    }
}

void enterMoney(CFormManager& fm, CFormCopy* copy, const char* name, long long dollars) {
    if (CField* f = fieldOf(fm, copy, name)) {
        f->SetMoney(dollars * 100);
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        f->Refresh();
    }
}

CFormCopy* first(CFormManager& fm, const char* form) {
    const int kind = fm.FindForm(form);
    return fm.GetCopyCount(kind) > 0 ? fm.GetFormCopy(kind, 1) : fm.AddFormCopy(kind, 1, 0);
}

CFormCopy* added(CFormManager& fm, const char* form) {
    return fm.AddFormCopy(fm.FindForm(form), 1, 0);
}

void enterReturn(CFormManager& fm) {
    CFormCopy* f1040 = first(fm, "USF1040");
    enter(fm, f1040, "FNAME", "Chris");
    enter(fm, f1040, "LNAME", "Sample");
    enter(fm, f1040, "SSN", "234-56-7890");
    enter(fm, f1040, "SPFNAME", "Dana");
    enter(fm, f1040, "SPLNAME", "Sample");
    enter(fm, f1040, "SPSSN", "345-67-8901");
    if (CField* fs = fieldOf(fm, f1040, "FS")) {
        fs->SetChoice(1);
        fs->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        fs->Refresh();
    }
    const char* employers[] = {"Acme Tools", "Bolt Supply", "Crane Works"};
    for (int i = 0; i < 3; ++i) {
        CFormCopy* w2 = added(fm, "USDW2");
        enter(fm, w2, "EMPLOYER", employers[i]);
        enter(fm, w2, "EIN", "12-3456789");
        enterMoney(fm, w2, "WAGES", 30000 + 7000 * i);
        enterMoney(fm, w2, "FEDWH", 3000 + 500 * i);
        enter(fm, w2, "STATE", "IL");
    }
    for (const char* name : {"Robin", "Sky"}) {
        CFormCopy* dep = added(fm, "USDDEP");
        enter(fm, dep, "FNAME", name);
        enter(fm, dep, "LNAME", "Sample");
        enter(fm, dep, "RELATION", "Son");
        enter(fm, dep, "SSN", "456-78-9012");
    }
    for (const char* payer : {"First Bank", "Second Savings"}) {
        CFormCopy* interest = added(fm, "USD1099INT");
        enter(fm, interest, "PAYER", payer);
        enterMoney(fm, interest, "INTEREST", 450);
    }
    CFormCopy* a = first(fm, "USSchA");
    enterMoney(fm, a, "L5", 2500);
    enterMoney(fm, a, "L6", 3000);
    enterMoney(fm, a, "L10", 9000);
    enterMoney(fm, a, "L15", 1200);
}

// Wall time is what a person waits; the thread's CPU time is the same page without the other
// processes of a busy machine, and the one to compare pages by.
struct Page {
    std::string name;
    double ms;
    double cpuMs;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Upper case: a GOTO may spell a question's name in any case.
std::string currentName(InterviewEngine& engine) {
    Question* q = engine.currentQuestion();
    std::string name = q ? q->FullName() : std::string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return name;
}

// Counts the paints of the view and of everything in it.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& view) : m_view(view) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == &m_view || m_view.isAncestorOf(widget))
                ++paints;
        }
        return false;
    }

private:
    QWidget& m_view;
};

// Continue after Continue until a page comes round again; each one timed to its paint.
std::vector<Page> walk(InterviewFlow& flow, InterviewEngine& engine, CTaxView& view) {
    PaintCounter counter(view);
    std::vector<Page> pages;
    std::set<std::string> seen = {currentName(engine)};
    while (int(pages.size()) < kMostPages) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMs();
        counter.paints = 0;
        if (!flow.Continue())
            break;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        // A page that changed nothing on the screen is painted all the same.
        if (counter.paints == 0)
            view.repaint();
        pages.push_back(
            {currentName(engine), double(clock.nsecsElapsed()) / 1e6, threadCpuMs() - cpuStart});
        if (!seen.insert(pages.back().name).second)
            break;
    }
    return pages;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One figure for each page: its median over the walks.
std::map<std::string, double> pageMedians(const std::vector<Page>& all, double Page::*member) {
    std::map<std::string, std::vector<double>> visits;
    for (const Page& p : all)
        visits[p.name].push_back(p.*member);
    std::map<std::string, double> result;
    for (const auto& [name, times] : visits)
        result[name] = median(times);
    return result;
}

std::pair<std::string, double> slowestOf(const std::map<std::string, double>& pages) {
    const auto it = std::max_element(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    });
    return *it;
}

// The median page and the slowest page, by wall and by CPU time, and the slowest visit.
void report(benchmark::State& state, const std::vector<Page>& all) {
    std::vector<double> wall, cpu;
    for (const Page& p : all) {
        wall.push_back(p.ms);
        cpu.push_back(p.cpuMs);
    }
    const auto [wallName, wallMs] = slowestOf(pageMedians(all, &Page::ms));
    const auto [cpuName, cpuMs] = slowestOf(pageMedians(all, &Page::cpuMs));
    const Page& visit = *std::max_element(all.begin(), all.end(),
                                          [](const Page& a, const Page& b) { return a.ms < b.ms; });
    state.counters["median_ms"] = median(wall);
    state.counters["slowest_ms"] = wallMs;
    state.counters["slowest_over_median"] = wallMs / median(wall);
    state.counters["cpu_median_ms"] = median(cpu);
    state.counters["cpu_slowest_ms"] = cpuMs;
    state.counters["slowest_visit_ms"] = visit.ms;
    std::fprintf(stderr,
                 "%zu visits; wall: median %.2f ms, slowest page %s %.2f ms (%.2f times the "
                 "median); CPU: median %.2f ms, slowest page %s %.2f ms; slowest visit %s "
                 "%.2f ms\n",
                 all.size(), median(wall), wallName.c_str(), wallMs, wallMs / median(wall),
                 median(cpu), cpuName.c_str(), cpuMs, visit.name.c_str(), visit.ms);
    if (g_printPages) {
        for (const Page& p : all)
            std::fprintf(stderr, "%8.2f ms wall %8.2f ms CPU  %s\n", p.ms, p.cpuMs, p.name.c_str());
    }
}

void ContinueThroughTheInterview(benchmark::State& state) {
    pf::Profile::app().writeString("Modules", "IL", "1");
    qvbench::LoadedReturn loaded;
    if (!loaded.load(state))
        return;
    CModuleList& modules = loaded.modules;
    if (CTaxModule* il = modules.FindByName("IL"))
        il->SetActive(true);
    enterReturn(*modules.federal()->formManager());
    qv::ModuleListSet set(modules);
    InterviewEngine engine(set);
    InterviewFlow flow(engine, set);
    CTaxView view(flow, set);
    view.resize(1024, 720);
    view.show();
    std::vector<Page> all;
    for (auto _ : state) {
        state.PauseTiming();
        if (!flow.LoadByName("IV_USInterview_HomePage")) {
            state.SkipWithError("the home page does not load");
            break;
        }
        QApplication::processEvents();
        state.ResumeTiming();
        const std::vector<Page> pages = walk(flow, engine, view);
        all.insert(all.end(), pages.begin(), pages.end());
        state.counters["pages"] = double(pages.size());
    }
    if (!all.empty())
        report(state, all);
}
// Each iteration one whole walk; the counters cover every page of every walk.
BENCHMARK(ContinueThroughTheInterview)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    qvbench::useOwnFolders("qv_interview_walk_bench", QV_BENCH_PROG_DIR);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--walk-pages") == 0) {
            g_printPages = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    return qvbench::runInApplication(argc, argv);
}
