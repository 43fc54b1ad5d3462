/*
 * Dispatches the commands that interview pages send by name. Run looks the name up
 * case-insensitively in kTable and calls the matching member handler with the command's argument.
 * Handlers act through the view: they set or clear fields of the federal module (module number 1),
 * call entries of the view's AppSeams, forward numeric commands to the view's frame callback, open
 * page dialogs or reports, or jump the interview flow. Many end by calling Continue, which
 * advances the interview through the view. Each AppSeams entry is checked before use, so a missing
 * entry turns that step into nothing.
 */
#include "views/pagecommands.h"

#include "core/appseams.h"
#include "core/appsettings.h"
#include "core/browser.h"
#include "html/window/htmlwindow.h"
#include "platform/document.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "script/condition.h"
#include "script/interviewengine.h"
#include "script/interviewflow.h"
#include "script/moduleset.h"
#include "script/overridescripts.h"
#include "views/taxview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qv {
namespace {

// Question that FileState asks when the state QnA flag is not yet set.
constexpr const char* kStateQnAQuestion =
    "You haven't completed the State QnA.\n\n"
    "You should complete the State QnA step before filing your state return.\r\n"
    " \r\n\r\n Would you like to complete the State QnA step now?";

// Set together when SetFederal writes a value, and cleared together by ClearFederalText and
// ClearFlag.
constexpr unsigned kFlagsWithChange = FF_ENTERED | FF_HASVALUE;

} // namespace

// Several names share a handler: IDC_CONTINUE, IDC_STATEEFDLL, IDC_CHECKEFSTATES and
// ID_OVERRIDE_FIELD all just continue, and RunScript, NewForm and ReviewForm all jump by their
// argument.
const PageCommands::Entry PageCommands::kTable[] = {
    {"IDC_CONTINUE", &PageCommands::DoContinue},
    {"IDC_CANCELPIGGYBACK", &PageCommands::CancelPiggyBack},
    {"IDC_STATEEFDLL", &PageCommands::DoContinue},
    {"IDC_DELETEFORM", &PageCommands::DeleteForm},
    {"IDC_IMPORTOFX", &PageCommands::ImportOfx},
    {"IDC_ASPUPLOAD", &PageCommands::AspUpload},
    {"IDC_CREATETRANSEFFILE", &PageCommands::CreateEfile},
    {"IDC_CREATEEFFILE", &PageCommands::CreateEfile},
    {"IDC_TRANSEFFILELATER", &PageCommands::EfileLater},
    {"IDC_ENTEREFIN", &PageCommands::EnterEfin},
    {"IDC_VIEWNYDEPR", &PageCommands::ViewNyDepr},
    {"IDC_VIEWSTATEDEPR", &PageCommands::ViewStateDepr},
    {"IDC_VIEWDEPRSUM", &PageCommands::ViewDeprSum},
    {"IDC_VIEWDISPSUM", &PageCommands::ViewDispSum},
    {"IDC_VIEWSTCAPGAINS", &PageCommands::ViewStCapGains},
    {"IDC_VIEWLTCAPGAINS", &PageCommands::ViewLtCapGains},
    {"IDC_VIEWLOANCALC", &PageCommands::LoanCalc},
    {"IDC_UPDATES", &PageCommands::Updates},
    {"IDC_SAVERETURN", &PageCommands::SaveReturn},
    {"IDC_STEP6", &PageCommands::Step6},
    {"ID_BACK", &PageCommands::Back},
    {"IDC_BACKUP", &PageCommands::Backup},
    {"IDC_CAEF", &PageCommands::StandAloneCa},
    {"IDC_PRINT8453", &PageCommands::Print8453},
    {"IDC_PRINTUSWRALAPP", &PageCommands::PrintWralApp},
    {"IDC_PRINTEFINST", &PageCommands::PrintEfInst},
    {"IDC_PRINTYEARSCOPE", &PageCommands::PrintYearScope},
    {"IDC_EFQUALIFY", &PageCommands::EfQualify},
    {"IDC_PRINTSTATERETURN", &PageCommands::PrintStateReturn},
    {"IDC_EFPRINTSTATERETURN", &PageCommands::EfPrintStateReturn},
    {"IDC_PRINTW4", &PageCommands::PrintW4},
    {"IDC_PRINTFORM", &PageCommands::PrintFocusedForm},
    {"IDC_NATIONALAVERAGE", &PageCommands::NationalAverage},
    {"IDC_PRIORYRCOMP", &PageCommands::PriorYearComp},
    {"IDC_JTVSSEP", &PageCommands::JointVsSeparate},
    {"IDC_PRINTPRIORYRCOMP", &PageCommands::PrintPriorYearComp},
    {"IDC_PRINTJTVSSEP", &PageCommands::PrintJointVsSeparate},
    {"IDC_PRINTTAXCALC", &PageCommands::PrintTaxCalc},
    {"IDC_PRINTFILINGINST", &PageCommands::PrintFilingInst},
    {"IDC_PRINTEFFILINGINST", &PageCommands::PrintEfFilingInst},
    {"ID_BACKOUTOFIV", &PageCommands::BackOutOfInterview},
    {"IDC_CHECKEFSTATES", &PageCommands::DoContinue},
    {"IDC_EFOPTIONS", &PageCommands::EfOptions},
    {"IDC_STARTEFAUDITS", &PageCommands::StartEfAudits},
    {"IDC_STARTAUDITS", &PageCommands::StartAudits},
    {"IDC_STARTSTATEQNA", &PageCommands::StartStateQnA},
    {"IDC_FILESTATE", &PageCommands::FileState},
    {"IDC_FORMS", &PageCommands::Forms},
    {"IDC_GAINSKEEPER", &PageCommands::GainsKeeper},
    {"IDC_INSTALLSTATE", &PageCommands::InstallState},
    {"RunScript", &PageCommands::RunScript},
    {"NewForm", &PageCommands::RunScript},
    {"ReviewForm", &PageCommands::RunScript},
    {"ReviewFormFromForm", &PageCommands::ReviewFormFromForm},
    {"ID_HOMEPAGE", &PageCommands::HomePage},
    {"IDC_EXIT", &PageCommands::Exit},
    {"IDC_NEW", &PageCommands::NewReturn},
    {"IDC_OPEN", &PageCommands::OpenReturn},
    {"IDC_PRINTRETURN", &PageCommands::PrintReturn},
    {"IDC_PRINTPIGGYBACKRETURN", &PageCommands::PrintPiggyBackReturn},
    {"IDC_EFPRINTRETURN", &PageCommands::EfPrintReturn},
    {"IDC_SSPIAGREE", &PageCommands::SspiCommand},
    {"IDC_SSPINYES", &PageCommands::SspiPinCommand},
    {"IDC_SSPINNO", &PageCommands::SspiPinCommand},
    {"IDC_SIGAUTH", &PageCommands::SignatureAuthorization},
    {"ID_CLEAR_OVERRIDE", &PageCommands::ClearOverride},
    {"ID_CLEAR_ESTIMATE", &PageCommands::ClearEstimate},
    {"ID_OVERRIDE_FIELD", &PageCommands::DoContinue},
};

// Linear scan in which the first case-insensitive match wins. Returns true once a handler has run,
// even if that handler then did nothing.
bool PageCommands::Run(const std::string& name, const std::string& argument) {
    for (const Entry& entry : kTable) {
        if (pf::iequals(name, entry.name)) {
            (this->*entry.handler)(argument);
            return true;
        }
    }
    return false;
}

bool PageCommands::ViewCommand(int id) {
    // BypassPdc clears EFAlerted and records the bypass in the DATA settings section without
    // continuing, yet still reports the command as handled.
    if (id == CTaxView::BypassPdc) {
        SetFederal("EFAlerted", 0);
        settings::writeInt("DATA", "BPDC", 1);
        return true;
    }
    // EfBypass reports whatever Continue returns.
    if (id == CTaxView::EfBypass) {
        SetFederal("EFByPass", 1);
        return Continue();
    }
    return false;
}

bool PageCommands::Continue() {
    return m_view.DoContinue();
}

bool PageCommands::Frame(int id) {
    // False both when the view has no frame callback and when that callback returns false.
    return m_view.frameCommand && m_view.frameCommand(id);
}

void PageCommands::SetFederal(const char* name, int value) {
    // Module 1 is the federal module; a missing manager or an unknown field name leaves everything
    // unchanged.
    CFormManager* fed = m_view.modules().FormManager(1);
    CField* field = fed ? fed->GetFieldByName(name) : nullptr;
    if (!field)
        return;
    // Check and option fields take the value as their checked state; other field types take it as
    // a number.
    if (field->GetType() == FT_CHECK || field->GetType() == FT_OPTION)
        field->SetChecked(value);
    else
        field->SetLong(value);
    // The field is marked entered and valued, then refreshed so its display picks up the new
    // value.
    field->SetFlag(kFlagsWithChange, 1);
    field->Refresh();
}

void PageCommands::ClearFederalText(const char* name) {
    CFormManager* fed = m_view.modules().FormManager(1);
    CField* field = fed ? fed->GetFieldByName(name) : nullptr;
    if (!field)
        return;
    // Emptying the text goes with clearing both flags, so the field reads as not entered.
    field->SetText("");
    field->SetFlag(kFlagsWithChange, 0);
    field->Refresh();
}

bool PageCommands::FederalFlag(const char* name) const {
    CFormManager* fed = m_view.modules().FormManager(1);
    // False when there is no federal manager, and otherwise true for any nonzero flag reported for
    // that field name.
    return fed && fed->GetFieldFlag(name) != 0;
}

int PageCommands::ContextModule() const {
    const int module = m_view.flow().copyContext().module;
    // A copy context with module 0 falls back to module 1, so commands on pages without a module
    // context act on the federal module.
    return module ? module : 1;
}

void PageCommands::PrintFederalForm(const char* form, bool preview) {
    (void)preview; // the print seam decides on its preview itself
    const AppSeams* seams = m_view.seams();
    CFormManager* fed = m_view.modules().FormManager(1);
    const int index = fed ? fed->FindForm(form) : 0;
    // Only the first copy of the named federal form is printed. Nothing happens when the form is
    // unknown, has no first copy, or the print seam is missing.
    if (!index || !fed->FindFormCopy(index, 1) || !seams || !seams->printForm)
        return;
    seams->printForm(FieldRef{1, std::uint16_t(index), 1, 0});
}

void PageCommands::PageDialog(int mode) {
    const AppSeams* seams = m_view.seams();
    if (!seams || !seams->showPageDialog)
        return;
    const CopyContext& c = m_view.flow().copyContext();
    // Passes the flow's current module, form and copy, with the field part left at 0.
    seams->showPageDialog(mode, FieldRef{c.module, c.form, c.copy, 0});
}

void PageCommands::Report(int kind) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->showReport)
        seams->showReport(kind);
}

void PageCommands::GoTo(const std::string& fullName) {
    Question h;
    // Splits at the last underscore: "IV_USINTERVIEW_HomePage" gives script "IV_USINTERVIEW" and
    // name "HomePage". A name without an underscore becomes the whole script, with an empty
    // question name.
    const std::size_t u = fullName.rfind('_');
    h.script = u == std::string::npos ? fullName : fullName.substr(0, u);
    h.name = u == std::string::npos ? std::string() : fullName.substr(u + 1);
    m_view.flow().GoTo(h, false, false);
}

void PageCommands::DoContinue(const std::string&) {
    Continue();
}

void PageCommands::CancelPiggyBack(const std::string&) {
    SetFederal("fedef", 1);
    Continue();
}

void PageCommands::DeleteForm(const std::string&) {
    // No is the default button, so anything other than an explicit Yes cancels the deletion.
    if (pf::messageBox("Are you sure you want to delete this copy?",
                       pf::MB_YESNO | pf::MB_ICONQUESTION | pf::MB_DEFBUTTON2) != pf::IDYES)
        return;
    const Question* q = m_view.flow().engine().currentQuestion();
    // The copy to delete comes from the current question's context, or from the flow's context
    // when there is no current question.
    m_view.flow().ContinueDeleting(q ? q->copyContext : m_view.flow().copyContext());
}

void PageCommands::ImportOfx(const std::string&) {
    // Continues whether or not the import seam exists.
    if (const AppSeams* seams = m_view.seams(); seams && seams->importGains)
        seams->importGains();
    Continue();
}

void PageCommands::AspUpload(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->openEfileUploadPage)
        seams->openEfileUploadPage();
    Continue();
}

void PageCommands::CreateEfile(const std::string&) {
    // Continues only when the seam exists and reports success; EfileLater differs only by passing
    // false.
    if (const AppSeams* seams = m_view.seams();
        seams && seams->createEfile && seams->createEfile(true))
        Continue();
}

void PageCommands::EfileLater(const std::string&) {
    if (const AppSeams* seams = m_view.seams();
        seams && seams->createEfile && seams->createEfile(false))
        Continue();
}

void PageCommands::EnterEfin(const std::string&) {
    // EFIN is emptied and unflagged before the interview moves on.
    ClearFederalText("EFIN");
    Continue();
}

void PageCommands::LoanCalc(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->showLoanCalculator)
        seams->showLoanCalculator(false);
}

void PageCommands::Updates(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->checkForUpdates)
        seams->checkForUpdates();
}

void PageCommands::SaveReturn(const std::string&) {
    // Continue runs regardless of whether the frame command was handled.
    Frame(57603);
    Continue();
}

void PageCommands::Step6(const std::string&) {
    m_view.flow().RunStep(InterviewFlow::Step6);
}

void PageCommands::StandAloneCa(const std::string&) {
    SetFederal("StandAloneCA", 1);
    Continue();
}

void PageCommands::Print8453(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->printNamedSet)
        seams->printNamedSet(ContextModule(), "PrintEFileForms");
    Continue();
}

void PageCommands::PrintWralApp(const std::string&) {
    PrintFederalForm("USWRALAPP", true);
    Continue();
}

void PageCommands::PrintEfInst(const std::string&) {
    PageDialog(1);
    Continue();
}

void PageCommands::EfQualify(const std::string&) {
    CFormManager* fm = m_view.modules().FormManager(ContextModule());
    int overridden = 0;
    // Counts overridden fields across every copy of every form in the context module. Example: two
    // copies of one form, each with three overridden fields, add up to 6. With no manager for that
    // module the count stays 0, and 0 is still stored.
    for (int form = 1; fm && form <= fm->GetFormCount(); ++form) {
        for (int k = 1; k <= fm->GetCopyCount(form); ++k) {
            CFormCopy* copy = fm->GetFormCopy(form, k);
            for (int n = 1; copy && n <= fm->GetFieldCount(form); ++n) {
                CField* field = copy->GetField(n);
                overridden += field && field->TestFlag(FF_OVERRIDDEN) ? 1 : 0;
            }
        }
    }
    // The count goes into the federal field even when the context module is a state.
    SetFederal("Overridden", overridden);
    Continue();
}

void PageCommands::PrintStateReturn(const std::string&) {
    // Passes true; EfPrintStateReturn passes false. Neither handler continues.
    if (const AppSeams* seams = m_view.seams(); seams && seams->printModuleReturn)
        seams->printModuleReturn(ContextModule(), true);
}

void PageCommands::EfPrintStateReturn(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->printModuleReturn)
        seams->printModuleReturn(ContextModule(), false);
}

void PageCommands::PrintFocusedForm(const std::string&) {
    CFormCopy* copy = nullptr;
    // The focused field's copy supplies the form and copy numbers, and the context module supplies
    // the module; with no focused copy nothing is printed.
    m_view.focusedField(&copy);
    const AppSeams* seams = m_view.seams();
    if (!copy || !seams || !seams->printForm)
        return;
    seams->printForm(FieldRef{std::uint16_t(ContextModule()), std::uint16_t(copy->GetFormIndex()),
                              std::uint16_t(copy->GetCopyNumber()), 0});
}

void PageCommands::PrintFilingInst(const std::string&) {
    PageDialog(70);
    Continue();
}

void PageCommands::PrintEfFilingInst(const std::string&) {
    PageDialog(69);
    Continue();
}

void PageCommands::EfOptions(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->setEfileOptions)
        seams->setEfileOptions();
    Continue();
}

void PageCommands::StartAudits() {
    // The wait cursor lasts for the whole method, Continue included.
    pf::WaitCursor wait;
    const AppSeams* seams = m_view.seams();
    // Treated as not e-fileable when the seam is missing.
    const bool efileable =
        seams && seams->returnQualifiesForEfile && seams->returnQualifiesForEfile();
    // Override scripts go to the view's script folder, or to the program directory when that
    // folder is empty.
    const std::string folder =
        m_view.scriptFolder().empty() ? pf::progDir() : m_view.scriptFolder();
    OverrideScripts::Write(m_view.modules(), folder, true, true, efileable);
    CFormManager* fed = m_view.modules().FormManager(1);
    const int audit = fed ? fed->FindForm("USFAudit") : 0;
    // Only the first copy of USFAudit is prepared, after the scripts are written; a missing form
    // or copy skips this step.
    if (CFormCopy* copy = audit ? fed->FindFormCopy(audit, 1) : nullptr)
        copy->Prepare();
    SetFederal("Modified", 0);
    SetFederal("EFAlerted", 0);
    Continue();
}

void PageCommands::StartEfAudits(const std::string&) {
    // The frame command is sent first, and the audits start whether or not it was handled.
    Frame(57603);
    StartAudits();
}

void PageCommands::StartStateQnA(const std::string&) {
    SetFederal("STATEQNAY", 1);
    Continue();
}

void PageCommands::FileState(const std::string&) {
    // When the flag is already set, the interview continues without asking.
    if (FederalFlag("STATEQNAY")) {
        Continue();
        return;
    }
    // Yes runs Step4 instead of continuing; any other answer continues.
    if (pf::messageBox(kStateQnAQuestion, pf::MB_YESNO | pf::MB_ICONQUESTION) == pf::IDYES)
        m_view.flow().RunStep(InterviewFlow::Step4);
    else
        Continue();
}

void PageCommands::Forms(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->showFormsExplorer)
        seams->showFormsExplorer(0);
}

void PageCommands::GainsKeeper(const std::string&) {
    // The address comes from the Online/GainsKeeper setting; the page doesn't advance.
    OpenUrl(settings::getString("Online", "GainsKeeper"));
}

void PageCommands::InstallState(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->installStateModule)
        seams->installStateModule();
}

void PageCommands::ReviewFormFromForm(const std::string& argument) {
    // GoTo runs first so that currentQuestion below is the question just reached.
    GoTo(argument);
    // Continuing past this page hands the user back to the forms explorer.
    if (Question* q = m_view.flow().engine().currentQuestion())
        q->waiting = 1;
}

void PageCommands::PrintReturn(const std::string&) {
    // The module-return seam is preferred, and printReturn is used only when that seam is absent;
    // the interview continues either way.
    if (const AppSeams* seams = m_view.seams(); seams && seams->printModuleReturn)
        seams->printModuleReturn(ContextModule(), true);
    else if (seams && seams->printReturn)
        seams->printReturn();
    Continue();
}

void PageCommands::PrintPiggyBackReturn(const std::string&) {
    const ModuleSet& modules = m_view.modules();
    // Prints the first income-tax state, NH excluded, whose PiggyBack flag is set, then stops,
    // even when that state's module isn't found or the seam is missing. With no flagged state
    // nothing happens, and there is no Continue.
    for (const std::string& code : IncomeTaxStateCodes()) {
        if (code == "NH" || !FederalFlag(("PiggyBack" + code).c_str()))
            continue;
        const int module = modules.Find(code);
        const AppSeams* seams = m_view.seams();
        if (module && seams && seams->printModuleReturn)
            seams->printModuleReturn(module, false);
        return;
    }
}

void PageCommands::EfPrintReturn(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->printModuleReturn)
        seams->printModuleReturn(ContextModule(), false);
    Continue();
}

void PageCommands::SspiCommand(const std::string&) {
    // Clears five federal text fields, then continues once.
    for (const char* name : {"eftpsspin", "efspsspin", "eftpbdate", "efspbdate", "efdate"})
        ClearFederalText(name);
    Continue();
}

void PageCommands::SspiPinCommand(const std::string&) {
    // The PIN field is cleared first; SspiCommand then clears the rest and performs the single
    // Continue.
    ClearFederalText("efefopin");
    SspiCommand({});
}

void PageCommands::SignatureAuthorization(const std::string&) {
    if (const AppSeams* seams = m_view.seams(); seams && seams->printSignatureAuthorization)
        seams->printSignatureAuthorization();
}

void PageCommands::ClearFlag(unsigned flag) {
    // Only with a page field: clears the given flag along with the entered and has-value flags,
    // refreshes the field and the page controls, and updates the document's other views with this
    // view as the sender. Continue runs even when there is no page field.
    if (CField* field = m_view.pageField()) {
        field->SetFlag(flag, 0);
        field->SetFlag(kFlagsWithChange, 0);
        field->Refresh();
        m_view.page()->refreshControls();
        if (pf::Document* doc = m_view.document())
            doc->updateAllViews(0, &m_view);
    }
    Continue();
}

void PageCommands::ClearOverride(const std::string&) {
    ClearFlag(FF_OVERRIDDEN);
}

void PageCommands::ClearEstimate(const std::string&) {
    ClearFlag(FF_ESTIMATED);
}

} // namespace qv
