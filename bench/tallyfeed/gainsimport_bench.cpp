// Reading an answer of 1,000 or 10,000 sales and writing as many of them as the worksheet's copy
// limit allows into a fresh federal return; the return is worked out once, after the last copy.
#include "federalforms.h"
#include "moduleformmanager.h"
#include "tallyfeed/ofxreader.h"
#include "tallyfeed/salewriter.h"

#include <quorva/formmanager.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

std::string answer(int sales) {
    std::string a = "<?xml version=\"1.0\"?>\r\n<OFX>\r\n<TAX1099MSGSRSV1>\r\n<TAX1099RS>\r\n";
    for (int i = 0; i < sales; ++i) {
        a += "<PROCDET_V100>\r\n<DTAQD>20010203</DTAQD>\r\n<DTSALE>20020304</DTSALE>\r\n";
        a += "<SECNAME>GENERATED SECURITY " + std::to_string(i) + " (G" + std::to_string(i % 1000) +
             ")</SECNAME>\r\n";
        a += "<NUMSHRS>" + std::to_string(i % 900 + 1) + "</NUMSHRS>\r\n";
        a += "<COSTBASIS>" + std::to_string(1000 + i % 5000) + ".25</COSTBASIS>\r\n";
        a += "<SALESPR>" + std::to_string(1100 + i % 4000) + ".75</SALESPR>\r\n";
        a += std::string("<LONGSHORT>") + (i % 3 ? "LONG" : "SHORT") + "</LONGSHORT>\r\n";
        a += "</PROCDET_V100>\r\n";
    }
    return a + "</TAX1099RS>\r\n</TAX1099MSGSRSV1>\r\n</OFX>\r\n";
}

void read(std::string_view text, tf::OfxReader& reader) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        reader.readLine(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    reader.finish();
}

using FormManagerPtr = std::unique_ptr<CFormManager, void (*)(CFormManager*)>;

// A new return of the federal module with its default forms, released when it goes.
FormManagerPtr newReturn() {
    FormManagerPtr fm(new qv::ModuleFormManager(qv::federalModule()),
                      [](CFormManager* m) { m->Release(); });
    fm->Initialize();
    fm->CreateDefaultForms();
    return fm;
}

void ReadAndWriteSales(benchmark::State& state) {
    const int sales = int(state.range(0));
    const std::string text = answer(sales);
    for (auto _ : state) {
        state.PauseTiming();
        FormManagerPtr fm = newReturn();
        state.ResumeTiming();
        tf::OfxReader reader;
        read(text, reader);
        if (reader.sales().size() != std::size_t(sales))
            state.SkipWithError("the answer was not read whole");
        tf::SaleWriter writer(*fm);
        benchmark::DoNotOptimize(writer.write(reader.sales()));
        state.PauseTiming();
        fm.reset();
        state.ResumeTiming();
    }
}
// The same copies written one sale per write, so that the return is worked out after every
// copy: what an import cost before it was worked out once at the end. The baseline of the
// figure above, measured in the same run.
void ReadAndWriteSalesOneByOne(benchmark::State& state) {
    const int sales = int(state.range(0));
    const std::string text = answer(sales);
    for (auto _ : state) {
        state.PauseTiming();
        FormManagerPtr fm = newReturn();
        state.ResumeTiming();
        tf::OfxReader reader;
        read(text, reader);
        tf::SaleWriter writer(*fm);
        for (const tf::Sale& sale : reader.sales())
            benchmark::DoNotOptimize(writer.write({sale}));
        state.PauseTiming();
        fm.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ReadAndWriteSalesOneByOne)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The reading alone, to tell the reader's share from the module's.
void ReadTenThousandSales(benchmark::State& state) {
    const std::string text = answer(10000);
    for (auto _ : state) {
        tf::OfxReader reader;
        read(text, reader);
        benchmark::DoNotOptimize(reader.sales().data());
    }
}
BENCHMARK(ReadTenThousandSales)->Unit(benchmark::kMillisecond);

// 1 MB answers of the shapes that once cost time per line or per code: a service error
// followed by lines that never bring a MESSAGE, and one line of sale values full of codes.
std::string hostileAnswer(int shape) {
    std::string a;
    if (shape == 0) {
        a = "<CODE>15500</CODE>\n";
        while (a.size() < (1u << 20))
            a += "<SEVERITY>ERROR but no message yet\n";
    } else {
        a = "<OFX><PROCDET_V100><NUMSHRS>";
        while (a.size() < (1u << 20))
            a += "15500 ";
        a += "\n";
    }
    return a;
}

void ReadOneMegabyteHostileAnswer(benchmark::State& state) {
    const std::string text = hostileAnswer(int(state.range(0)));
    for (auto _ : state) {
        tf::OfxReader reader;
        read(text, reader);
        benchmark::DoNotOptimize(reader.message().data());
    }
}
BENCHMARK(ReadOneMegabyteHostileAnswer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(ReadAndWriteSales)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
