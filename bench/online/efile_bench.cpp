// Creating the e-file file of the reference return (federal with Illinois, three W-2s): the
// return is saved, copied without its history, built into the XML return and packed, with
// Transmit.so loaded for each of the two transmitter steps as the program does.

#include "core/historylist.h"
#include "core/pagestack.h"
#include "document/taxdoc.h"
#include "fields/detailsstorehost.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "online/efilefile.h"
#include "online/transmitterlink.h"
#include "platform/profile.h"
#include "storage/memdatafile.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A program directory of its own whose files link to the built one, as the tests use.
std::string makeProgramDirectory() {
    // mkdtemp replaces the trailing XXXXXX in place, which needs the writable buffer that data()
    // gives on a std::string; without a directory nothing that follows can run, so it aborts.
    std::string pattern = (fs::temp_directory_path() / "qv-efile-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    const fs::path root(pattern);
    fs::create_directories(root / "prog");
    fs::create_directories(root / "win");
    // Every entry of the built program directory is linked except these four names, so the run
    // starts without them, and anything it creates under them lands in its own directory.
    for (const auto& entry : fs::directory_iterator(QV_PROG_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name != "EFiles" && name != "SEND" && name != "Untitled" && name != "Auto-Backup")
            fs::create_symlink(entry.path(), root / "prog" / name);
    }
    // The paths keep their trailing slash, and the overwrite flag of 1 replaces any value already
    // in the environment.
    setenv("QUORVA_PROGDIR", (root / "prog/").c_str(), 1);
    setenv("QUORVA_WINDIR", (root / "win/").c_str(), 1);
    setenv("QUORVA_SETTINGS", (root / "settings.ini").c_str(), 1);
    return root.string() + "/";
}

// Aborts unless the copy with that ordinal and its field both exist. The field is then flagged
// entered and holding a value, and refreshed.
void set(CFormManager& fm, const char* form, int ordinal, const char* name, const char* text) {
    const int kind = fm.FindForm(form);
    CFormCopy* copy = fm.GetFormCopy(kind, ordinal);
    CField* field = copy ? copy->GetField(fm.FindField(kind, name, 0)) : nullptr;
    if (!field)
        std::abort();
    field->SetText(text);
    field->SetFlag(FF_ENTERED | FF_HASVALUE, 1);
    field->Refresh();
}

void BM_CreateEfileFile(benchmark::State& state) {
    const std::string root = makeProgramDirectory();
    // The profile is reset and these settings are written before LoadModules, so the modules load
    // with Illinois enabled.
    pf::Profile::reset();
    pf::Profile::app().writeString("Modules", "IL", "1");
    pf::Profile::app().writeInt("DATA", "CLOSED", 1);
    CMemDataFile file;
    CModuleList modules;
    // The store is built on the module list and the file, and is then handed back to the list, so
    // both are wired before LoadModules.
    CDetailsStoreHost store(modules, file);
    modules.setDetailsStore(&store);
    modules.setReturnFile(&file);
    // LoadModules answers 1 on success; any other value stops the run.
    if (modules.LoadModules() != 1)
        std::abort();
    qv::HistoryList history;
    qv::PageStack pages;
    CTaxDoc doc(modules, file, history, pages);
    doc.OnNewDocument();
    modules.FindByName("IL")->SetActive(true);
    CFormManager& fm = *modules.federal()->formManager();
    set(fm, "USF1040", 1, "FNAME", "Ada");
    set(fm, "USF1040", 1, "LNAME", "Lovelace");
    set(fm, "USF1040", 1, "SSN", "123-45-6789");
    // Each pass adds a W-2 copy before filling copy number w, so copies 1 to 3 exist when set
    // looks them up.
    for (int w = 1; w <= 3; ++w) {
        fm.AddFormCopy(fm.FindForm("USDW2"), 1, 0);
        set(fm, "USDW2", w, "EMPLOYER", "Employer");
        set(fm, "USDW2", w, "WAGES", "21000.00");
        set(fm, "USDW2", w, "FEDWH", "2500.00");
        set(fm, "USDW2", w, "STATE", "IL");
        set(fm, "USDW2", w, "STWH", "600.00");
    }
    // The return is saved once, outside the timed loop, so each iteration times only the creation
    // of the e-file file.
    if (!doc.DoSave(root + "Reference.ta2"))
        std::abort();
    const qv::efile::TransmitterLink transmitter(&store);
    for (auto _ : state) {
        // An empty path means the file was not made, and the benchmark is marked failed.
        const std::string path = qv::efile::CreateEfileFile(doc, transmitter);
        if (path.empty())
            state.SkipWithError("the e-file file was not created");
        benchmark::DoNotOptimize(path);
    }
    // The modules are unloaded while their linked files still exist. remove_all then deletes the
    // links without following them, so the built directory is left as it was.
    modules.UnloadAll();
    fs::remove_all(root);
}
// Nine repetitions of ten iterations each, reported in milliseconds.
BENCHMARK(BM_CreateEfileFile)->Unit(benchmark::kMillisecond)->Repetitions(9)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // The Qt application object lives across every run, and Initialize removes the benchmark's own
    // flags from argc and argv.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
