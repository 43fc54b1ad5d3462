// Full-text search over every help archive the build made: (a) a search on the index read
// once, as the search dialog does after its first use, and (b) the first search of a run,
// reading and parsing every topic of every archive first. Goal: (a) under 20 ms median.
#include "html/help/helpsearchindex.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& archives() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p;
        for (const char* name :
             {"TAX GUIDE", "PROGRAM HELP", "EXPERT HELP", "IL INSTRUCTIONS", "NH INSTRUCTIONS"})
            p.push_back(std::string(QV_PROG_DIR) + name + ".DAT");
        return p;
    }();
    return paths;
}

double archiveBytes() {
    double bytes = 0;
    for (const std::string& path : archives())
        bytes += double(QFileInfo(QString::fromStdString(path)).size());
    return bytes;
}

void report(benchmark::State& state, const qv::HelpSearchIndex& index, std::size_t hits) {
    state.counters["archive_bytes"] = archiveBytes();
    state.counters["topics"] = double(index.topicCount());
    state.counters["text_bytes"] = double(index.textBytes());
    state.counters["hits"] = double(hits);
}

void BM_SearchAllArchives(benchmark::State& state) {
    const qv::HelpSearchIndex index = qv::HelpSearchIndex::Build(archives());
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = index.Search("dependent").size() + index.Search("estimated tax payments").size();
        benchmark::DoNotOptimize(hits);
    }
    report(state, index, hits);
}
BENCHMARK(BM_SearchAllArchives)->Unit(benchmark::kMillisecond);

void BM_FirstSearchReadsAllArchives(benchmark::State& state) {
    std::size_t hits = 0;
    for (auto _ : state) {
        const qv::HelpSearchIndex index = qv::HelpSearchIndex::Build(archives());
        hits = index.Search("dependent").size();
        benchmark::DoNotOptimize(hits);
    }
    report(state, qv::HelpSearchIndex::Build(archives()), hits);
}
BENCHMARK(BM_FirstSearchReadsAllArchives)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
