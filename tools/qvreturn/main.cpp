// qvreturn: makes, fills and reads returns on the tax modules, without a window.
#include "fieldaddress.h"
#include "lineexplainer.h"
#include "returnsession.h"
#include "valuetext.h"

#include "core/appsettings.h"
#include "modules/taxmodule.h"
#include "output/printselection.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "script/formcreation.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>
#include <quorva/printmanager.h>

#include <QApplication>
#include <QDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Args = std::vector<std::string>;

constexpr const char* kUsage =
    "usage:\n"
    "  qvreturn new FILE\n"
    "  qvreturn add FILE FORM [PARENT[,ORDINAL]]\n"
    "  qvreturn set FILE REF VALUE [REF VALUE]...\n"
    "  qvreturn get FILE REF\n"
    "  qvreturn show FILE [FORM]\n"
    "  qvreturn print FILE OUT.pdf [--form NAME[,COPY]]\n"
    "  qvreturn state FILE STATE on|off\n"
    "  qvreturn explain FILE REF      (how a calculated line was made)\n"
    "REF is FORM.FIELD[(INDEX)][,ORDINAL] or a module-global field name\n";

// Reports on standard error with the tool's prefix and gives exit status 1, so commands can return
// fail(...) directly.
int fail(const std::string& reason) {
    std::fprintf(stderr, "qvreturn: %s\n", reason.c_str());
    return 1;
}

// The same report for helpers that answer bool instead of an exit status.
bool refuse(const std::string& reason) {
    fail(reason);
    return false;
}

// Status 2 marks a malformed command line, apart from the status 1 of a failed operation.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Parses REF, then resolves it against the session's modules; nullptr means one step failed and
// left its reason in `error`.
CField* findField(qvreturn::ReturnSession& session, const std::string& ref, std::string& error) {
    qvreturn::FieldAddress address;
    if (!qvreturn::ParseFieldAddress(ref, address, error))
        return nullptr;
    return qvreturn::ResolveField(session.modules(), address, error);
}

int cmdNew(qvreturn::ReturnSession& session, const Args& a) {
    return session.create(a[0]) ? 0 : 1;
}

// The copy a child is made under: PARENT[,ORDINAL] of the same module (ordinal 1 by default).
CFormCopy* parentCopy(CFormManager& fm, const std::string& spec) {
    // Splits at the first comma: "NAME,2" gives copy 2 of NAME, and "NAME" alone keeps ordinal 1.
    const std::size_t comma = spec.find(',');
    const std::string name = spec.substr(0, comma);
    int ordinal = 1;
    if (comma != std::string::npos) {
        const std::string digits = spec.substr(comma + 1);
        // Only plain digits pass, so "NAME," and "NAME,-1" are refused before atoi sees them.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
            fail("bad copy ordinal");
            return nullptr;
        }
        ordinal = std::atoi(digits.c_str());
    }
    // FindForm gives 0 for an unknown name, which skips the copy lookup and ends in the same
    // failure as a missing ordinal.
    const int form = fm.FindForm(name.c_str());
    CFormCopy* parent = form ? fm.GetFormCopy(form, ordinal) : nullptr;
    if (!parent)
        fail("no copy " + std::to_string(ordinal) + " of " + name);
    return parent;
}

int cmdAdd(qvreturn::ReturnSession& session, const Args& a) {
    if (!session.open(a[0]))
        return 1;
    // The module is found by the form's name, then the form number in its form manager; a 0 from
    // either step means no such form.
    CTaxModule* module = session.modules().FindByFormName(a[1]);
    CFormManager* fm = module ? module->formManager() : nullptr;
    const int form = fm ? fm->FindForm(a[1].c_str()) : 0;
    if (form == 0)
        return fail("no form " + a[1]);
    if (!module->IsActive())
        return fail("the " + module->GetModuleName() + " module is not in this return");
    CFormCopy* copy = nullptr;
    if (a.size() > 2) {
        CFormCopy* parent = parentCopy(*fm, a[2]);
        if (!parent)
            return 1;
        // A null child is reported inside this branch, so the check after it only catches
        // AddFormCopy failing.
        copy = FormCreation::CreateChildForm(fm, parent, 1, form);
        if (!copy)
            return fail(a[1] + " cannot be made under " + a[2]);
    } else {
        copy = fm->AddFormCopy(form, 1, 0);
    }
    if (!copy)
        return fail("no room for another copy of " + a[1]);
    // Recalculation runs before the ordinal is read and the file saved, so the saved return holds
    // the new copy's calculated values.
    fm->RecalculateAll();
    const int ordinal = copy->GetOrdinal();
    session.document().SetReturnModified(true);
    if (!session.save())
        return 1;
    // The new copy's ordinal goes to standard output for use in later REFs.
    std::printf("%d\n", ordinal);
    return 0;
}

// Several pairs are stored in one go, in order; the first bad one stops before the file is
// written, so a refused batch leaves the return as it was.
int cmdSet(qvreturn::ReturnSession& session, const Args& a) {
    // FILE plus whole REF VALUE pairs is an odd count: "set F A 1 B 2" gives 5 arguments; a
    // dangling REF makes it even.
    if (a.size() % 2 != 1)
        return usage();
    if (!session.open(a[0]))
        return 1;
    // Pairs sit at i and i+1: with 5 arguments i is 1, then 3.
    for (std::size_t i = 1; i + 1 < a.size(); i += 2) {
        std::string error;
        CField* field = findField(session, a[i], error);
        if (!field)
            return fail(error);
        if (!qvreturn::StoreFieldText(field, a[i + 1], error))
            return fail(a[i] + ": " + error);
    }
    session.document().SetReturnModified(true);
    return session.save() ? 0 : 1;
}

// Opens FILE (a[0]) and finds REF (a[1]): the field, or nullptr once the failure is told.
CField* openField(qvreturn::ReturnSession& session, const Args& a) {
    if (!session.open(a[0]))
        return nullptr;
    std::string error;
    CField* field = findField(session, a[1], error);
    if (!field)
        fail(error);
    return field;
}

int cmdGet(qvreturn::ReturnSession& session, const Args& a) {
    CField* field = openField(session, a);
    if (!field)
        return 1;
    std::printf("%s\n", qvreturn::FieldDisplayText(field).c_str());
    return 0;
}

int cmdShow(qvreturn::ReturnSession& session, const Args& a) {
    if (!session.open(a[0]))
        return 1;
    // The FORM filter is compared in upper case on both sides, so any letter case matches.
    const std::string only = a.size() > 1 ? pf::upper(a[1]) : "";
    bool shown = false;
    CModuleList& modules = session.modules();
    for (int n = 1; n <= modules.GetActiveCount(); ++n) {
        CTaxModule* module = modules.GetActive(n);
        CFormManager* fm = module->formManager();
        for (int form = 1; form <= fm->GetFormCount(); ++form) {
            const std::string name = module->GetFormName(form);
            if (!only.empty() && pf::upper(name) != only)
                continue;
            // A matching form counts as shown even without copies, so an existing empty form is
            // not reported missing.
            shown = true;
            for (int ordinal = 1; ordinal <= fm->GetCopyCount(form); ++ordinal) {
                CFormCopy* copy = fm->GetFormCopy(form, ordinal);
                if (!copy)
                    continue;
                const std::string title = module->GetCopyTitle(copy);
                // Each copy is headed NAME,ORDINAL as a REF names it, then its copy number and any
                // title.
                std::printf("%s,%d (copy %d)%s%s\n", name.c_str(), ordinal, copy->GetCopyNumber(),
                            title.empty() ? "" : ": ", title.c_str());
                for (int number = 1; number <= fm->GetFieldCount(form); ++number) {
                    CField* field = copy->GetField(number);
                    if (!field)
                        continue;
                    const std::string value = qvreturn::FieldDisplayText(field);
                    // Empty values are skipped, and so are fields with no value flag that are not
                    // set, unless they are text fields.
                    if (value.empty() || (!field->TestFlag(FF_HASVALUE) && !field->IsSet() &&
                                          field->GetType() != FT_TEXT))
                        continue;
                    std::string fieldName = module->GetFieldName(form, number);
                    // A nonzero element index is written in parentheses, the FIELD(INDEX) shape a
                    // REF takes.
                    if (field->GetElementIndex() != 0)
                        fieldName += "(" + std::to_string(field->GetElementIndex()) + ")";
                    std::printf("  %s = %s\n", fieldName.c_str(), value.c_str());
                }
            }
        }
    }
    // Without a filter the listing succeeds even when nothing was printed.
    if (!only.empty() && !shown)
        return fail("no form " + a[1]);
    return 0;
}

// The print list of one copy, as the form view's print would make it without its dialog.
bool addFormItems(qvreturn::ReturnSession& session, const std::string& spec) {
    const std::size_t comma = spec.find(',');
    const std::string name = spec.substr(0, comma);
    int ordinal = 1;
    if (comma != std::string::npos) {
        const std::string digits = spec.substr(comma + 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return refuse("bad copy ordinal");
        ordinal = std::atoi(digits.c_str());
    }
    CTaxModule* module = session.modules().FindByFormName(name);
    CFormManager* fm = module ? module->formManager() : nullptr;
    const int form = fm ? fm->FindForm(name.c_str()) : 0;
    if (form == 0)
        return refuse("no form " + name);
    CFormCopy* copy = fm->GetFormCopy(form, ordinal);
    if (!copy)
        return refuse("no copy " + std::to_string(ordinal) + " of " + name);
    CPrintManager* pm = module->printManager();
    if (!pm)
        return refuse("the " + module->GetModuleName() + " module does not print");
    // Existing print items are cleared first, so the list holds only this copy.
    session.store().ResetPrintItems();
    // A form the module can print goes in as its copy; any other as a layout copy.
    if (module->CanPrintForm(form))
        pm->AddCopy(copy);
    else
        pm->AddLayoutCopy(copy);
    return true;
}

// Prints through the program's own print path onto a PDF file, without a window.
int cmdPrint(qvreturn::ReturnSession& session, const Args& a) {
    // Two arguments print the whole return; four need "--form" and a spec; three is always a usage
    // error.
    if (a.size() == 3 || (a.size() == 4 && a[2] != "--form"))
        return usage();
    if (!session.open(a[0]))
        return 1;
    if (a.size() == 4) {
        if (!addFormItems(session, a[3]))
            return 1;
    } else {
        qv::PrintSelection::AddReturnItems(session.modules(), session.store(), nullptr, 1, 1,
                                           false);
    }
    // An empty print list is refused before the output path is handed on.
    if (session.store().GetPrintItemCount() == 0)
        return fail("there is nothing to print");
    ::setenv("QUORVA_PRINT_PDF", a[1].c_str(), 1);
    // The output path reaches the print view through QUORVA_PRINT_PDF, set just before,
    // overwriting any caller's value; zero pages or fewer means failure.
    const int pages = qv::PrintSelection::RunPrintView(session.modules(), session.store(), false);
    if (pages <= 0)
        return fail("cannot print to " + a[1]);
    std::printf("%d pages\n", pages);
    return 0;
}

// Takes a state module into the return or out of it, as Select State does: a state taken out
// loses its copies and line-item details.
int cmdState(qvreturn::ReturnSession& session, const Args& a) {
    // Upper case lets any spelling match module names and the CALC.so file name.
    const std::string code = pf::upper(a[1]);
    if (a[2] != "on" && a[2] != "off")
        return usage();
    // A state of the program directory that the settings do not list yet is registered the
    // way the state installer does, before the return is read.
    if (!session.modules().FindByName(code) && code != "FED" &&
        pf::fileExists(pf::progDir() + code + "CALC.so")) {
        pf::Profile::app().writeString("Modules", code, "1");
        // The module is registered and the list rescanned before the open, so FindByName below can
        // see it.
        session.modules().ScanInstalledModules();
    }
    if (!session.open(a[0]))
        return 1;
    CTaxModule* module = session.modules().FindByName(code);
    if (!module || module->IsFederal())
        return fail("no state module " + code);
    const bool on = a[2] == "on";
    // Asking for the state it is already in succeeds without saving.
    if (module->IsActive() == on)
        return 0;
    if (on) {
        module->SetActive(true);
        module->formManager()->RecalculateAll();
    } else {
        // Details are dropped while the module is still active, before it is turned off.
        module->DropModuleDetails();
        module->SetActive(false);
    }
    session.document().SetReturnModified(true);
    return session.save() ? 0 : 1;
}

// minArgs and maxArgs bound the argument count after the command name; main checks them before
// calling run.
struct Command {
    const char* name;
    std::size_t minArgs;
    std::size_t maxArgs;
    int (*run)(qvreturn::ReturnSession&, const Args&);
};

int cmdExplain(qvreturn::ReturnSession& session, const Args& a) {
    CField* field = openField(session, a);
    if (!field)
        return 1;
    // Explanations describe the last calculation; a return read from a file has had none yet.
    field->GetCopy()->GetFormManager()->RecalculateAll();
    std::string text, error;
    if (!qvreturn::LineExplainer(session.modules()).explain(field, text, error))
        return fail(a[1] + ": " + error);
    // fputs adds no newline of its own.
    std::fputs(text.c_str(), stdout);
    return 0;
}

// Names match exactly; set's 999 is only a ceiling, its pairing checked by cmdSet.
constexpr Command kCommands[] = {
    {"new", 1, 1, cmdNew},     {"add", 2, 3, cmdAdd},         {"set", 3, 999, cmdSet},
    {"get", 2, 2, cmdGet},     {"show", 1, 2, cmdShow},       {"print", 2, 4, cmdPrint},
    {"state", 3, 3, cmdState}, {"explain", 2, 2, cmdExplain},
};

// Settings of the tool's own: the user's program settings are not touched, and a return read
// here always comes back with its history.
void useOwnSettings(std::string& path) {
    // A caller's QUORVA_SETTINGS is kept and `path` stays empty, so main neither registers state
    // modules nor deletes a settings file.
    if (std::getenv("QUORVA_SETTINGS"))
        return;
    char pattern[] = "/tmp/qvreturn-settings-XXXXXX";
    // mkstemp fills in the XXXXXX and creates the file; only the name is needed, so the descriptor
    // is closed at once.
    const int fd = ::mkstemp(pattern);
    if (fd >= 0)
        ::close(fd);
    path = pattern;
    ::setenv("QUORVA_SETTINGS", path.c_str(), 1);
    pf::Profile::reset();
}

// With settings of its own the tool knows every state module of the program directory, so
// that any of them can be put into a return.
void registerStateModules() {
    const QDir dir(QString::fromStdString(pf::progDir()));
    for (const QString& file : dir.entryList({"*CALC.so"}, QDir::Files)) {
        // Dropping the 7-character "CALC.so" suffix gives the code: "ABCALC.so" yields AB.
        const std::string code = pf::upper(file.left(file.size() - 7).toStdString());
        // The federal module and a file named just CALC.so are not registered.
        if (code != "FED" && !code.empty())
            pf::Profile::app().writeString("Modules", code, "1");
    }
}

void findModules() {
    // A caller's program directory, or one holding FEDCALC.so, is kept; otherwise a compiled-in
    // build directory is used when there is one.
    if (std::getenv("QUORVA_PROGDIR") || pf::fileExists(pf::progDir() + "FEDCALC.so"))
        return;
#ifdef QVRETURN_BUILD_PROGDIR
    ::setenv("QUORVA_PROGDIR", QVRETURN_BUILD_PROGDIR, 1);
#endif
}

} // namespace

int main(int argc, char** argv) {
    const Args args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (args[0] == c.name)
            command = &c;
    }
    const Args rest(args.begin() + 1, args.end());
    // Argument counts are checked before any toolkit or settings setup.
    if (!command || rest.size() < command->minArgs || rest.size() > command->maxArgs)
        return usage();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The tool states its own reasons; the toolkit's notes about its surroundings are noise.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    // findModules runs before registerStateModules, which lists pf::progDir().
    findModules();
    std::string ownSettings;
    useOwnSettings(ownSettings);
    if (!ownSettings.empty())
        registerStateModules();
    qv::settings::writeInt("DATA", "CLOSED", 1);
    int result = 1;
    {
        // The session lives in its own scope, so it is destroyed before the temporary settings
        // file is removed; result stays 1 if modules fail to load.
        qvreturn::ReturnSession session;
        if (session.loadModules())
            result = command->run(session, rest);
    }
    if (!ownSettings.empty())
        std::remove(ownSettings.c_str());
    return result;
}
