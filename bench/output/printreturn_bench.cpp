// The whole reference return printed to PDF: a married couple with two W-2s, interest, a
// stock sale and a business, federal and Illinois. Each iteration builds the print list,
// loads the printing library, draws every page and closes the file, as one print job does.
#include "modules/taxmodule.h"
#include "output/printselection.h"
#include "platform/profile.h"

#include "benchsupport.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// For USF1040, copy 1 is reused when the return already holds one. Any other form always gets a
// new copy, so a second USDW2 call adds copy 2.
CFormCopy* addCopy(CFormManager& fm, const char* form) {
    const int kind = fm.FindForm(form);
    return fm.GetCopyCount(kind) > 0 && std::string(form) == "USF1040" ? fm.GetFormCopy(kind, 1)
                                                                       : fm.AddFormCopy(kind, 1, 0);
}

// A null copy or a name the form lacks is skipped without error.
void set(CFormManager& fm, CFormCopy* copy, const char* name, const char* text) {
    if (!copy)
        return;
    if (CField* f = copy->GetField(fm.FindField(copy->GetFormIndex(), name, 0))) {
        f->SetText(text);
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        f->Refresh();
    }
}

// Amounts are in cents: 5200000 is $52,000.00.
void setMoney(CFormManager& fm, CFormCopy* copy, const char* name, std::int64_t cents) {
    if (!copy)
        return;
    if (CField* f = copy->GetField(fm.FindField(copy->GetFormIndex(), name, 0))) {
        f->SetMoney(cents);
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        f->Refresh();
    }
}

void fillReturn(CModuleList& modules) {
    CFormManager& fm = *modules.federal()->formManager();
    CFormCopy* f1040 = addCopy(fm, "USF1040");
    set(fm, f1040, "FNAME", "John");
    set(fm, f1040, "LNAME", "Doe");
    set(fm, f1040, "SSN", "123-45-6789");
    set(fm, f1040, "SPFNAME", "Mary");
    set(fm, f1040, "SPLNAME", "Doe");
    set(fm, f1040, "SPSSN", "987-65-4321");
    // The filing status is set as choice 1 of the field and refreshed; it is skipped if the form
    // has no FS field.
    if (CField* fs = f1040->GetField(fm.FindField(f1040->GetFormIndex(), "FS", 0))) {
        fs->SetChoice(1);
        fs->Refresh();
    }
    for (std::int64_t wages : {5200000, 3150000}) {
        CFormCopy* w2 = addCopy(fm, "USDW2");
        setMoney(fm, w2, "WAGES", wages);
        // Integer division, so 5200000 / 9 gives 577777 cents.
        setMoney(fm, w2, "FEDWH", wages / 9);
    }
    // The copy goes straight to setMoney, which tolerates a null copy.
    setMoney(fm, addCopy(fm, "USD1099INT"), "INTEREST", 125000);
    CFormCopy* sale = addCopy(fm, "USDCAPGAIN");
    set(fm, sale, "PROPERTY", "100 sh Acme");
    // The sale is $10,000.00 on a basis of $4,000.00.
    setMoney(fm, sale, "SALES", 1000000);
    setMoney(fm, sale, "BASIS", 400000);
    CFormCopy* business = addCopy(fm, "USSchC");
    set(fm, business, "BUSNAME", "Doe Design");
    setMoney(fm, business, "L1", 4000000);
    setMoney(fm, business, "L28", 1200000);
    // Illinois is activated only when the module was loaded.
    if (CTaxModule* il = modules.FindByName("IL"))
        il->SetActive(true);
    // Recalculated once, after every entry, so the printed pages carry worked-out amounts.
    fm.RecalculateAll();
}

void PrintReturnToPdf(benchmark::State& state) {
    const std::string pdf = QDir::temp().filePath("qv_output_bench.pdf").toStdString();
    // The PDF path is set in the environment before the modules load.
    setenv("QUORVA_PRINT_PDF", pdf.c_str(), 1);
    pf::Profile::app().writeString("Modules", "IL", "1");
    qvbench::LoadedReturn loaded;
    // load has already marked the benchmark failed.
    if (!loaded.load(state))
        return;
    CModuleList& modules = loaded.modules;
    CDetailsStoreHost& store = loaded.store;
    fillReturn(modules);
    int pages = 0;
    for (auto _ : state) {
        // The print list is built again on every iteration, as a print job would build it.
        qv::PrintSelection::AddReturnItems(modules, store, nullptr, 1, 1, false);
        pages = qv::PrintSelection::RunPrintView(modules, store, false);
        // A run that prints no page ends the benchmark.
        if (pages <= 0) {
            state.SkipWithError("nothing printed");
            return;
        }
    }
    state.counters["pages"] = pages;
    // pages is the count of the last iteration, and kIsRate divides by elapsed time: 40 pages over
    // 10 iterations in 20 s gives 20 pages per second. kInvert turns this into 0.05 seconds per
    // page.
    state.counters["pages_per_second"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["seconds_per_page"] =
        benchmark::Counter(double(pages) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// It runs at least three seconds of iterations.
BENCHMARK(PrintReturnToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // Folders are set before the application is created. Values already in the environment win.
    qvbench::useOwnFolders("qv_output_bench", QV_BENCH_PROG_DIR);
    return qvbench::runInApplication(argc, argv);
}
