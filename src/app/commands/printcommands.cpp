/*
 * Connects PrintSelection to the rest of the program: it fills the print callbacks of the
 * application's seams and installs handlers for Print Form, Custom Print, Print Return and Print
 * Setup in the frame's command table. Callbacks that take a FieldRef first resolve it through the
 * module list to a form copy or field, and do nothing when any link in that chain is missing. The
 * destructor empties the print seams again, because each of them captures this. PrintSelection
 * itself is owned here and lives as long as this object.
 */
#include "app/commands/printcommands.h"

#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/commandids.h"
#include "core/commandtable.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "output/formcastdialog.h"
#include "output/printselection.h"
#include "platform/dialogs.h"
#include "views/formpagewnd.h"
#include "views/formsview.h"

#include <quorva/detailsstore.h>
#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qv {

PrintCommands::PrintCommands(CTaxApp& app, CModuleList& modules, CDetailsStore& store,
                             CMainFrame& frame)
    : m_app(app), m_modules(modules), m_store(store), m_frame(frame),
      m_selection(std::make_unique<PrintSelection>(modules, store, &frame)) {
    // The seam is looked up at call time, so PrintSelection's update check does nothing until
    // another part of the program has filled checkForUpdates.
    m_selection->checkForUpdates = [this] {
        if (m_app.seams().checkForUpdates)
            m_app.seams().checkForUpdates();
    };
    fillSeams(app.seams());
    registerCommands();
}

PrintCommands::~PrintCommands() {
    AppSeams& seams = m_app.seams();
    seams.printReturn = {};
    seams.printForm = {};
    seams.printNamedSet = {};
    seams.printFieldDetails = {};
    seams.printFieldDetailItems = {};
    seams.customPrint = {};
    seams.printSignatureAuthorization = {};
    seams.printModuleReturn = {};
}

// Null when the module number is unknown, the module has no form manager, or the form and copy are
// not found; each link is checked before the next.
CFormCopy* PrintCommands::copyOf(const FieldRef& ref) const {
    CTaxModule* module = m_modules.GetByNumber(ref.module);
    CFormManager* fm = module ? module->formManager() : nullptr;
    return fm ? fm->FindFormCopy(ref.form, ref.copy) : nullptr;
}

CField* PrintCommands::fieldOf(const FieldRef& ref) const {
    CFormCopy* copy = copyOf(ref);
    // A field id of 0 counts as no field, so a ref that names only a form copy yields null.
    return copy && ref.field ? copy->GetField(ref.field) : nullptr;
}

void PrintCommands::fillSeams(AppSeams& seams) {
    seams.printReturn = [this] { m_selection->PrintReturn(nullptr, true); };
    seams.printModuleReturn = [this](int module, bool offerPreview) {
        // Module number 0 becomes a null module, which is the same call printReturn makes.
        m_selection->PrintReturn(module ? m_modules.GetByNumber(module) : nullptr, offerPreview);
    };
    seams.printForm = [this](const FieldRef& ref) {
        if (CFormCopy* copy = copyOf(ref))
            m_selection->PrintForm(copy, true);
    };
    seams.printNamedSet = [this](int module, const std::string& name) {
        // Only the set named PrintEFileForms gets a title; any other name passes an empty one.
        const std::string title =
            name == "PrintEFileForms" ? "Print Electronic Filing Forms" : std::string();
        m_selection->PrintNamedSet(m_modules.GetByNumber(module), name, title, false);
    };
    seams.printFieldDetails = [this](const FieldRef& ref) { printFieldDetails(ref); };
    // The details dialog prints what it shows, saved or not.
    seams.printFieldDetailItems = [this](const FieldRef& ref, const std::string& list,
                                         const std::string& note) {
        if (CField* field = fieldOf(ref))
            m_selection->PrintFieldDetails(field, list.data(), int(list.size()), note);
    };
    seams.customPrint = [this] { m_selection->CustomPrint(); };
    seams.printSignatureAuthorization = [this] { m_selection->PrintSignatureAuthorization(true); };
}

// The field's line items and comment as the details store keeps them.
void PrintCommands::printFieldDetails(const FieldRef& ref) {
    CField* field = fieldOf(ref);
    if (!field)
        return;
    // A negative size is clamped to 0 before it becomes a length, so −1 gives an empty block and
    // the read is skipped. A read that returns a different count than the size asked for drops the
    // list instead of printing part of it.
    std::string block(std::size_t(std::max(0, m_store.GetDetailsListSize(field))), '\0');
    if (!block.empty() &&
        m_store.ReadDetailsList(field, block.data(), int(block.size())) != int(block.size()))
        block.clear();
    std::string note(std::size_t(std::max(0, m_store.GetDetailsNoteSize(field))), '\0');
    if (!note.empty() &&
        m_store.ReadDetailsNote(field, note.data(), int(note.size())) != int(note.size()))
        note.clear();
    // An empty list or note is still passed on, with size 0.
    m_selection->PrintFieldDetails(field, block.data(), int(block.size()), note);
}

void PrintCommands::printShownForm() {
    FormViewHost* forms = m_app.forms();
    CFormsView* view = forms ? forms->view() : nullptr;
    // Does nothing without a forms host, a view or a copy on its page; the same test enables Print
    // Form in registerCommands.
    if (view && view->page()->copy())
        m_selection->PrintForm(view->page()->copy(), true);
}

void PrintCommands::printSetup() {
    CFormcastDialog dialog(CFormcastDialog::kPrint, false, &m_frame);
    dialog.setTitle("Print Setup");
    pf::execDialog(dialog);
}

void PrintCommands::registerCommands() {
    CommandTable& commands = m_frame.commands();
    commands.setHandler(
        cmd::PrintForm, [this] { printShownForm(); },
        [this] {
            FormViewHost* forms = m_app.forms();
            return forms && forms->view() && forms->view()->page()->copy() != nullptr;
        });
    commands.setHandler(cmd::CustomPrint, [this] { m_selection->CustomPrint(); });
    commands.setHandler(cmd::PrintReturn, [this] { m_selection->PrintReturn(nullptr, true); });
    commands.setHandler(cmd::PrintSetup, [this] { printSetup(); });
}

} // namespace qv
