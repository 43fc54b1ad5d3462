// Opening the forms explorer to its first paint on a large return: 500 capital gain copies
// (listed on the right), 50 W-2s and 20 dependents.
#include "modules/taxmodule.h"
#include "views/formsexpview.h"

#include "benchsupport.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QImage>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Adds up to count copies and stops at the first null from AddFormCopy. Copy i, counted from 1,
// gets the text "FORM i" in its title field, for example "USDW2 3".
void addCopies(CFormManager& fm, const char* form, const char* titleField, int count) {
    const int kind = fm.FindForm(form);
    for (int i = 1; i <= count; ++i) {
        CFormCopy* copy = fm.AddFormCopy(kind, 1, 0);
        if (!copy)
            return;
        if (CField* f = copy->GetField(fm.FindField(kind, titleField, 0)))
            f->SetText((std::string(form) + " " + std::to_string(i)).c_str());
    }
}

// The return and its 570 copies are built once, outside the loop. Each iteration constructs a
// fresh view, so the timing covers construction, InitialUpdate, show and one render into the same
// image.
void OpenExplorerOnLargeReturn(benchmark::State& state) {
    qvbench::LoadedReturn loaded;
    if (!loaded.load(state))
        return;
    CModuleList& modules = loaded.modules;
    CFormManager& fm = *modules.federal()->formManager();
    addCopies(fm, "USDCAPGAIN", "PROPERTY", 500);
    addCopies(fm, "USDW2", "EMPLOYER", 50);
    addCopies(fm, "USDDEP", "FNAME", 20);
    // gains passes the capital gain kind's index to InitialUpdate.
    const qv::ExplorerNode gains{1, 3, std::uint16_t(fm.FindForm("USDCAPGAIN")), 0, 0};
    QImage image(1024, 640, QImage::Format_RGB32);
    int listed = 0;
    for (auto _ : state) {
        qv::CFormsExpView view(modules);
        view.resize(image.size());
        view.InitialUpdate(0, gains);
        view.show();
        view.render(&image);
        // listed keeps the right tree's top-level row count from the last iteration.
        listed = view.rightTree()->topLevelItemCount();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["listed"] = listed;
}
BENCHMARK(OpenExplorerOnLargeReturn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
