// RecalculateAll of the federal module on a large return: 50 W-2s, 500 capital-gain sales,
// 20 dependents, 10 rentals, 10 partnership K-1s, farms, the retirement, social security and
// government payment statements and the credit forms.
#include "federalforms.h"
#include "moduleformmanager.h"

#include <quorva/calctrace.h>
#include <quorva/field.h>
#include <quorva/formcopy.h>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Sets an amount in cents and flags it entered. There is no Refresh; RecalculateAll works out the
// values later.
void set(CFormManager& fm, CFormCopy* copy, const char* name, std::int64_t cents) {
    CField* f = copy->GetField(fm.FindField(copy->GetFormIndex(), name, 0));
    f->SetMoney(cents);
    f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
}

void setText(CFormManager& fm, CFormCopy* copy, const char* name, const char* text) {
    CField* f = copy->GetField(fm.FindField(copy->GetFormIndex(), name, 0));
    f->SetText(text);
    f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
}

using Manager = std::unique_ptr<qv::ModuleFormManager, void (*)(qv::ModuleFormManager*)>;

// Built once per benchmark, outside the timed loop.
Manager largeReturn() {
    // Released through its own slot, as the program does.
    Manager fm(new qv::ModuleFormManager(qv::federalModule()),
               [](qv::ModuleFormManager* m) { m->Release(); });
    fm->Initialize();
    fm->CreateDefaultForms();
    const int w2 = fm->FindForm("USDW2");
    const int gain = fm->FindForm("USDCAPGAIN");
    const int dep = fm->FindForm("USDDEP");
    for (int i = 0; i < 50; ++i) {
        CFormCopy* c = fm->AddFormCopy(w2, 1, 0);
        set(*fm, c, "WAGES", 4000000 + i * 100);
        set(*fm, c, "FEDWH", 500000);
        set(*fm, c, "SSWAGES", 4000000);
    }
    for (int i = 0; i < 500; ++i) {
        CFormCopy* c = fm->AddFormCopy(gain, 1, 0);
        // Every third sale (i = 0, 3, 6 ...) has the earlier acquisition date, and all are sold on
        // the same day.
        setText(*fm, c, "ACQUIRED", i % 3 == 0 ? "01/15/1996" : "03/01/2001");
        setText(*fm, c, "SOLD", "06/30/2002");
        set(*fm, c, "SALES", 100000 + i * 37);
        set(*fm, c, "BASIS", 90000 + i * 53);
    }
    for (int i = 0; i < 20; ++i) {
        CFormCopy* c = fm->AddFormCopy(dep, 1, 0);
        setText(*fm, c, "RELATION", "Son");
        setText(*fm, c, "DOB", "05/05/1995");
        setText(*fm, c, "MONTHS", "12");
    }
    // Adds count copies of a form, raising each listed amount by 100 cents per copy: copy i = 2 of
    // USSCHEP1 gets RENTS 1200200.
    const auto copies = [&fm](const char* form, int count,
                              std::initializer_list<std::pair<const char*, std::int64_t>> values) {
        for (int i = 0; i < count; ++i) {
            CFormCopy* c = fm->AddFormCopy(fm->FindForm(form), 1, 0);
            for (const auto& [name, cents] : values)
                set(*fm, c, name, cents + i * 100);
        }
    };
    copies("USSCHEP1", 10, {{"RENTS", 1200000}, {"EXPENSES", 800000}});
    copies("USDPARTK1", 10, {{"L1", 500000}, {"L2", 100000}});
    copies("USD1099R", 5, {{"GROSS", 1000000}, {"TAXABLE", 900000}, {"FEDWH", 100000}});
    copies("USDRRB1099R", 2, {{"GROSS", 600000}});
    copies("USDSSA1099", 2, {{"BENEFITS", 1500000}, {"FEDWH", 50000}});
    copies("USD1099G", 3, {{"UNEMP", 200000}, {"STREFUND", 40000}});
    copies("USWSTREFUND", 1, {{"PYSCHA28", 900000}});
    copies("USSCHF", 2, {{"L11", 3000000}, {"L35", 2000000}});
    copies("USF4835", 2, {{"L7", 500000}, {"L33", 300000}});
    copies("USD1099INT", 20, {{"INTEREST", 15000}});
    // The credit forms every return holds one copy of.
    const auto first = [&fm](const char* form) { return fm->GetFormCopy(fm->FindForm(form), 1); };
    set(*fm, first("USF2441"), "EXPENSES", 500000);
    set(*fm, first("USF8863"), "LIFEEXP", 400000);
    set(*fm, first("USF8880"), "DEFERRALS", 200000);
    set(*fm, first("USSchR"), "L13b", 100000);
    // This adds 20 copies of USD1099DIV; the line further down adds 20 more, with two amounts, for
    // 40 in all.
    copies("USD1099DIV", 20,
           {{"ORDDIV", 25000},
            {"CAPGAINDIST", 5000},
            {"RATE28GAIN", 1000},
            {"QUAL5YRGAIN", 1000},
            {"SEC1250GAIN", 500}});
    // Business property sales for Form 4797, one of each kind of property, and Form 2210.
    for (int i = 0; i < 30; ++i) {
        CFormCopy* c = fm->AddFormCopy(fm->FindForm("USDBUSASS"), 1, 0);
        setText(*fm, c, "ACQUIRED", i % 2 == 0 ? "01/15/1995" : "03/01/2002");
        setText(*fm, c, "SOLD", "06/30/2002");
        set(*fm, c, "PROPTYPE", i % 3);
        set(*fm, c, "SALES", 2000000 + i * 100);
        set(*fm, c, "BASIS", 1500000);
        set(*fm, c, "DEPR", i % 3 == 2 ? 0 : 400000);
    }
    // Form 2210 gets a copy of its own rather than copy 1.
    CFormCopy* penalty = fm->AddFormCopy(fm->FindForm("USF2210"), 1, 0);
    set(*fm, penalty, "PYTAX", 2000000);
    set(*fm, penalty, "PYAGI", 20000000);
    copies("USD1099DIV", 20, {{"ORDDIV", 25000}, {"CAPGAINDIST", 5000}});
    // Two railroad W-2s, a disabled spouse on Schedule R, the Supplement's address and a net
    // capital gain under the minimum tax (the sales above).
    copies("USDW2", 2, {{"WAGES", 5000000}, {"TIER1WH", 310000}, {"TIER2WH", 245000}});
    // Reuses copy 1 of Schedule R, the copy whose L13b was set above.
    setText(*fm, first("USSchR"), "SPDISABLED", "X");
    set(*fm, first("USSchR"), "DISINCOME", 300000);
    setText(*fm, first("USW1040SUPP"), "ADDRESS", "12 Elm Street");
    setText(*fm, first("USW1040SUPP"), "STATENAME", "Illinois");
    return fm;
}

// With the trace of every line recorded, as the module always does.
void RecalculateAllLargeReturn(benchmark::State& state) {
    // Only RecalculateAll is timed, on the same filled return each iteration.
    Manager fm = largeReturn();
    for (auto _ : state) {
        fm->RecalculateAll();
        // ClobberMemory keeps the recalculation's writes from being optimized away.
        benchmark::ClobberMemory();
    }
    // The counters read the trace left by the last recalculation.
    state.counters["traced_lines"] = double(fm->trace().lineCount());
    state.counters["trace_inputs"] = double(fm->trace().inputCount());
}
BENCHMARK(RecalculateAllLargeReturn)->Unit(benchmark::kMicrosecond);

// "Why this amount?" on Form 1040, line 7 (50 W-2s and 2 railroad W-2s) and line 42.
void ExplainLine(benchmark::State& state, const char* line) {
    Manager fm = largeReturn();
    // Recalculated once before the loop, so every explain call reads the same recorded state.
    fm->RecalculateAll();
    const int form = fm->FindForm("USF1040");
    CFormCopy* copy = fm->GetFormCopy(form, 1);
    const int field = fm->FindField(form, line, 0);
    // The buffer sizes go in through sizeof, and the inputs array holds 64 entries.
    char formula[512], rule[1024];
    QvTraceInput inputs[64];
    int count = 0;
    for (auto _ : state) {
        count = fm->explain(copy, field, formula, int(sizeof formula), rule, int(sizeof rule),
                            inputs, 64);
        benchmark::DoNotOptimize(count);
    }
    // It reports the count from the last call.
    state.counters["inputs"] = count;
}
// Registered as ExplainLine/line7 and ExplainLine/line42, passing the field names L7 and L42.
BENCHMARK_CAPTURE(ExplainLine, line7, "L7")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ExplainLine, line42, "L42")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
