// One full paint of Form 1040 page 1 in a 1280 x 1024 window: the page window's paint with
// every record of the real layout bound to a filled-in return, the editor on its first box.
#include "modules/taxmodule.h"
#include "views/formpagewnd.h"

#include "benchsupport.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Refresh is called after the flags are set, so the entry is in place before the page binds to it.
void setText(CFormManager& fm, CFormCopy* copy, const char* name, const char* text) {
    if (CField* f = copy->GetField(fm.FindField(copy->GetFormIndex(), name, 0))) {
        f->SetText(text);
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        f->Refresh();
    }
}

// The return is filled once, before the loop; only the paint is repeated.
void PaintForm1040PageOne(benchmark::State& state) {
    qvbench::LoadedReturn loaded;
    if (!loaded.load(state))
        return;
    CModuleList& modules = loaded.modules;
    CFormManager& fm = *modules.federal()->formManager();
    const int form = fm.FindForm("USF1040");
    CFormCopy* copy = fm.GetFormCopy(form, 1);
    setText(fm, copy, "FNAME", "JOHN Q");
    setText(fm, copy, "LNAME", "TAXPAYER");
    setText(fm, copy, "SSN", "123-45-6789");
    const int w2 = fm.FindForm("USDW2");
    if (CFormCopy* wages = fm.AddFormCopy(w2, 1, 0)) {
        CField* f = wages->GetField(fm.FindField(w2, "WAGES", 0));
        // 5432100 cents is $54,321.00. It is set only when a W-2 copy could be added.
        f->SetMoney(5432100);
        f->Refresh();
    }

    QWidget window;
    window.resize(1280, 1024);
    // page has window as its Qt parent and is deleted along with it.
    auto* page = new qv::CFormPageWnd(modules, &window);
    page->resize(1280, 1024);
    window.show();
    page->OpenCopy({1, std::uint16_t(form), 1, 0});
    // Events are processed so the shown window handles OpenCopy before isLoaded is checked.
    QApplication::processEvents();
    if (!page->isLoaded()) {
        state.SkipWithError("FEDERAL.DAT has no Form 1040 layout");
        return;
    }
    // Only the viewport is rendered. The image is sized to it and allocated once, so each
    // iteration is one paint and no allocation.
    QWidget* viewport = page->viewport();
    QImage image(viewport->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // records reports how many layout records the page holds.
    state.counters["records"] = double(page->records().size());
}
BENCHMARK(PaintForm1040PageOne)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // The bench's own folders are set up before the application object exists.
    qvbench::useOwnFolders("qv_forms_bench", QV_BENCH_PROG_DIR);
    return qvbench::runInApplication(argc, argv);
}
