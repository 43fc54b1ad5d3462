// Resident memory of the whole program holding a large return (50 W-2s, 500 sales, 20
// dependents) after every kind of view has been shown: the interview, the form view on a copy
// of every kind that has copies, the forms explorer and each report. The bare figure is the
// same process with only a shown QMainWindow, taken first. Prints both and their ratio.
#include "app/commands/returnoffers.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "app/hosts/interviewviewhost.h"
#include "core/appseams.h"
#include "core/historylist.h"
#include "fields/daynumber.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

#include <quorva/deferredrecalculation.h>
#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// VmRSS of this process in MB.
double residentMB() {
    // Reads the kernel's status file for this process one line at a time; only Linux provides
    // /proc/self/status.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 matches only a line that starts with the tag. atof skips the
        // blanks after the six characters of "VmRSS:" and stops at the unit, so "VmRSS:   123456
        // kB" gives 123456 kB, or about 120.6 MB.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    // If the file does not open, or has no VmRSS line, the figure is 0.
    return 0;
}

// Handling one batch of events can post more, so there are three rounds. Each round also delivers
// deferred deletions, which Qt holds back outside a running event loop, so objects freed with
// deleteLater are gone before a reading.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The field is found by name on the copy's own form. A FindField result of 0 means there is no
// such field, and the entry is skipped without a word. FF_HASVALUE and FF_ENTERED are set
// together, as for a typed entry.
void set(CFormManager& fm, CFormCopy* copy, const char* name, const std::string& text) {
    const int number = fm.FindField(copy->GetFormIndex(), name, 0);
    if (CField* f = number ? copy->GetField(number) : nullptr) {
        f->SetText(text.c_str());
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
    }
}

void date(CFormManager& fm, CFormCopy* copy, const char* name, int m, int d, int y) {
    const int number = fm.FindField(copy->GetFormIndex(), name, 0);
    if (CField* f = number ? copy->GetField(number) : nullptr) {
        f->SetDate(qv::DayNumber(m, d, y));
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
    }
}

// The amount is in cents: 1'000'000 is $10,000.00.
void money(CFormManager& fm, CFormCopy* copy, const char* name, long long cents) {
    const int number = fm.FindField(copy->GetFormIndex(), name, 0);
    if (CField* f = number ? copy->GetField(number) : nullptr) {
        f->SetMoney(cents);
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
    }
}

// The counts made; a kind at its copy limit stops short and says so.
void enterLargeReturn(CFormManager& fm) {
    // batch lives until this function returns, so it spans every copy added below.
    const DeferredRecalculation batch(fm);
    const auto add = [&](const char* form, int count, auto fill) {
        int made = 0;
        for (int i = 0; i < count; ++i) {
            // A null copy ends this kind early, and the printed count shows how many were made.
            CFormCopy* copy = fm.AddFormCopy(fm.FindForm(form), 1, 0);
            if (!copy)
                break;
            fill(copy, i);
            ++made;
        }
        std::printf("%-12s %d copies\n", form, made);
    };
    // W-2 copy i gets 1,000,000 + 1000·i cents of wages, so copy 0 has $10,000.00 and copy 49 has
    // $10,490.00. Each copy withholds $1,000.00.
    add("USDW2", 50, [&](CFormCopy* c, int i) {
        set(fm, c, "EMPLOYER", "Employer " + std::to_string(i));
        money(fm, c, "WAGES", 1'000'000 + 1000 * i);
        money(fm, c, "FEDWH", 100'000);
    });
    // Sales run from $2,000.00 for copy 0 to $2,499.00 for copy 499, each against a $1,500.00
    // basis.
    add("USDCAPGAIN", 500, [&](CFormCopy* c, int i) {
        set(fm, c, "PROPERTY", std::to_string(i) + "SH SECURITY");
        date(fm, c, "ACQUIRED", 1, 15, 2001);
        date(fm, c, "SOLD", 6, 10, 2002);
        money(fm, c, "SALES", 200'000 + 100 * i);
        money(fm, c, "BASIS", 150'000);
    });
    add("USDDEP", 20, [&](CFormCopy* c, int i) {
        set(fm, c, "FNAME", "Child" + std::to_string(i));
        set(fm, c, "LNAME", "Sample");
    });
}

// A copy of every kind that has one, in the form view.
int visitForms(qv::CTaxApp& app, CFormManager& fm) {
    int shown = 0;
    // Form kinds are numbered from 1 through GetFormCount, inclusive. Only the first copy of each
    // kind is opened.
    for (int form = 1; form <= fm.GetFormCount(); ++form) {
        CFormCopy* copy = fm.GetCopyCount(form) > 0 ? fm.GetFormCopy(form, 1) : nullptr;
        // A copy counts as shown only when OpenForm succeeds, and only then are its events
        // settled.
        if (copy && app.forms()->OpenForm(
                        {1, std::uint16_t(form), std::uint16_t(copy->GetCopyNumber()), 0})) {
            settle();
            ++shown;
        }
    }
    return shown;
}

int run(QApplication&) {
    // The bare window is measured before any of the program's objects exist, and it is deleted and
    // settled before the program starts.
    QMainWindow* bare = new QMainWindow;
    bare->resize(1024, 720);
    bare->show();
    settle();
    const double bareMB = residentMB();
    delete bare;
    settle();

    qv::CTaxApp app;
    if (!app.InitInstance(
            qv::CTaxApp::parseArguments(QStringList{"quorva02", "--startup-probe"}))) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    settle();
    // Taken after start-up and before any entry, so this figure is a new, empty return.
    const double startedMB = residentMB();
    CFormManager& fm = *app.modules().federal()->formManager();
    enterLargeReturn(fm);
    settle();
    app.interview()->ShowStart();
    settle();
    const int forms = visitForms(app, fm);
    app.seams().showFormsExplorer(0);
    settle();
    // Each listed report is shown in turn and settled before the next one.
    for (int report : {1, 2, 7, 16, 17, 18}) {
        app.seams().showReport(report);
        settle();
    }
    // The interview is shown again, so the final reading has the interview on screen after every
    // other view has been shown.
    app.interview()->ShowStart();
    settle();
    const double largeMB = residentMB();
    std::printf("bare QMainWindow       %7.1f MB\n", bareMB);
    std::printf("program, new return    %7.1f MB  (%.2f x bare)\n", startedMB, startedMB / bareMB);
    std::printf("large return, %3d forms %6.1f MB  (%.2f x bare)\n", forms, largeMB,
                largeMB / bareMB);
    app.ExitInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // An overwrite flag of 0 keeps a caller's platform and program directory. HOME, the settings
    // file and the Windows folder are always redirected into the temporary home, so the run never
    // reads or writes the user's own.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QUORVA_PROGDIR", QV_BENCH_PROG_DIR, 0);
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("QUORVA_SETTINGS", (home.path() + "/settings.ini").toLocal8Bit().constData(), 1);
    // The folder is made before QUORVA_WINDIR names it, and the value keeps a trailing slash.
    QDir().mkpath(home.path() + "/windows");
    setenv("QUORVA_WINDIR", (home.path() + "/windows/").toLocal8Bit().constData(), 1);
    QApplication qapp(argc, argv);
    qv::ReturnOffers::setEnabled(false);
    // Nobody is there to answer a box or a dialog: said on standard error, answered as offered.
    pf::setMessageBoxHandler([](const std::string& text, unsigned, const std::string&) {
        // Each message box is echoed to standard error and answered with IDOK.
        std::fprintf(stderr, "message box: %s\n", text.c_str());
        return int(pf::IDOK);
    });
    // Each unexpected dialog is logged by its title and rejected.
    pf::setUnexpectedDialogHandler([](QDialog& dialog) {
        std::fprintf(stderr, "dialog: %s\n", dialog.windowTitle().toLocal8Bit().constData());
        return int(QDialog::Rejected);
    });
    return run(qapp);
}
