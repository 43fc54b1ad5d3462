/*
 * Wires the navigation menus into the frame's command table. The constructor builds the history
 * navigator with hooks that prefer the reopen seams and fall back to plain opening, then registers
 * each command group. Constant tables map command ids to interview jumps, federal forms, page
 * dialog modes and report kinds. Enable predicates mostly test whether the needed seam is set, so
 * a command is greyed out while its subsystem is absent.
 */
#include "app/commands/navigationcommands.h"

#include "app/commands/returnoffers.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/appseams.h"
#include "core/appsettings.h"
#include "core/browser.h"
#include "core/commandids.h"
#include "document/taxdoc.h"
#include "modules/efilemodules.h"
#include "modules/fieldhelpers.h"
#include "modules/modulelist.h"
#include "modules/resetstatedlg.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/misc.h"
#include "platform/text.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qv {
namespace {

// The order in which the federal "LivesIn" flags choose a state's first question.
constexpr const char* kStepFourStates[] = {
    "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "GA", "HI", "IA", "ID", "IL", "IN",
    "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MO", "MS", "MT", "NC", "ND", "NE", "NH",
    "NJ", "NM", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VA", "VT", "WI", "WV"};

// A command that opens the interview at a fixed script and question.
struct Jump {
    int id;
    const char* script;
    const char* question;
};
constexpr Jump kJumps[] = {
    {cmd::FederalQnA, "IV_USInterview", "Step3"},  {cmd::LifeEvents, "IV_USInterview", "Step2a"},
    {cmd::FilePaper, "IV_USINTERVIEW", "Paper"},   {cmd::AmendedQnA, "IV_USF1040X", "Q1"},
    {cmd::HomePage, "IV_USInterview", "HomePage"},
};

// A command that opens copy 1 of a federal form.
struct FormCommand {
    int id;
    const char* form;
};
constexpr FormCommand kFormCommands[] = {
    {cmd::UpdateW4, "USDW4"},
    {cmd::AmendedForm, "USF1040X"},
    {cmd::JointVsSeparate, "USWJtVsSep"},
    {cmd::PriorYearComparison, "USWPriorYr"},
    {cmd::TaxCalculator2003, "USWTaxCalc"},
};

// A command that shows the page dialog in a given mode.
struct PageDialogCommand {
    int id;
    int mode;
    const char* form; // copy 1 of it as the context; null: the federal module itself
};
constexpr PageDialogCommand kPageDialogs[] = {
    {cmd::FilingInstructionsFederal, 70, "USWFilingInst"},
    {cmd::EfileChecklistFederal, 69, nullptr},
    {cmd::NationalAverages, 12, "USWAverages"},
    {cmd::Yearscope2003, 6, "USWEFQual"},
};

// Command id paired with the report kind passed to showReport.
constexpr std::pair<int, int> kReports[] = {
    {cmd::Depreciation2002, 1},   {cmd::Depreciation2003, 2},   {cmd::DisposalReport, 7},
    {cmd::StateDepreciation, 18}, {cmd::CapitalGainsShort, 16}, {cmd::CapitalGainsLong, 17},
};

} // namespace

// m_navigator is initialized last, after every member its hooks use; the hooks only run later,
// when history is navigated.
NavigationCommands::NavigationCommands(CMainFrame& frame, CModuleList& modules, CTaxDoc& doc,
                                       AppSeams& seams, FormViewHost& forms, ReturnOffers& offers)
    : m_frame(frame), m_modules(modules), m_doc(doc), m_seams(seams), m_forms(forms),
      m_offers(offers),
      m_navigator(
          doc.history(), modules,
          HistoryNavigator::Places{
              [this](const FieldRef& ref, int flags) { m_forms.OpenForm(ref, flags, false); },
              [this](const Question& page, bool keepTop) {
                  // Without a reopen seam the page opens by script and name alone, and keepTop is
                  // dropped.
                  if (m_seams.reopenInterviewPage)
                      m_seams.reopenInterviewPage(page, keepTop);
                  else
                      Interview(page.script, page.name);
              },
              [this](const FieldRef& node) {
                  // The fallback opens the forms explorer at 0 and drops the remembered node.
                  if (m_seams.reopenExplorer)
                      m_seams.reopenExplorer(node);
                  else if (m_seams.showFormsExplorer)
                      m_seams.showFormsExplorer(0);
              },
              [this](int kind) {
                  // Falls back to showing the report fresh when there is no reopen seam.
                  if (m_seams.reopenReport)
                      m_seams.reopenReport(kind);
                  else if (m_seams.showReport)
                      m_seams.showReport(kind);
              },
              [this] { Interview("IV_USInterview", "HomePage"); },
          }) {
    // Commands are registered into the frame's table as the navigator is ready.
    CommandTable& commands = frame.commands();
    registerFederal(commands);
    registerState(commands);
    registerStateSubMenus(commands);
    registerReports(commands);
    registerNavigation(commands);
}

bool NavigationCommands::haveInterview() const {
    return bool(m_seams.openInterview);
}

bool NavigationCommands::haveStates() const {
    // The count includes the federal module, so more than one means a state is loaded.
    return m_modules.GetCount() > 1;
}

bool NavigationCommands::someStateActive() const {
    // Likewise, more than one active module means some state is active.
    return m_modules.GetActiveCount() > 1;
}

bool NavigationCommands::Interview(const std::string& script, const std::string& question) {
    if (!m_seams.openInterview)
        return false;
    m_seams.openInterview(script, question);
    return true;
}

FieldRef NavigationCommands::federalCopyOne(const char* formName) const {
    FieldRef ref;
    CTaxModule* federal = m_modules.federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    // With no form manager the reference stays default; otherwise form is 0 when the name is not
    // found.
    if (!fm)
        return ref;
    ref.module = 1;
    ref.form = std::uint16_t(fm->FindForm(formName));
    ref.copy = 1;
    return ref;
}

bool NavigationCommands::OpenFederalForm(const char* formName) {
    const FieldRef ref = federalCopyOne(formName);
    // Form 0 means the form was not found, so nothing opens; the hooks pass false where this
    // passes true as the last argument.
    return ref.form != 0 && m_forms.OpenForm(ref, 0, true);
}

void NavigationCommands::federalCheck(const char* field, bool on) {
    if (CTaxModule* federal = m_modules.federal())
        SetFieldByName(*federal, field, on);
}

// Unchecks AlertsFromIV on copy 1 of the interview form, then prepares copy 1 of the audit form;
// each step is skipped when its form, copy or field is missing.
void NavigationCommands::clearAlertsFromInterview() {
    CTaxModule* federal = m_modules.federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    if (!fm)
        return;
    const int form = fm->FindForm("USFInterview");
    if (CFormCopy* copy = form ? fm->GetFormCopy(form, 1) : nullptr) {
        const int number = fm->FindField(form, "AlertsFromIV", 0);
        if (CField* field = number ? copy->GetField(number) : nullptr) {
            field->SetChecked(0);
            field->Refresh();
        }
    }
    const int audit = fm->FindForm("USFAudit");
    if (CFormCopy* copy = audit ? fm->GetFormCopy(audit, 1) : nullptr)
        copy->Prepare();
}

void NavigationCommands::efile() {
    federalCheck("EFAlerted", true);
    federalCheck("PiggyBackN", true);
    CTaxModule* federal = m_modules.federal();
    // A negative RefundOwe means a balance due; with no federal module the Refund question is
    // used.
    const bool owes = federal && federal->GetFieldValue("RefundOwe") < 0;
    Interview("IV_USStep6", owes ? "BalDue" : "Refund");
}

void NavigationCommands::registerFederal(CommandTable& commands) {
    const auto interview = [this] { return haveInterview(); };
    for (const Jump& jump : kJumps) {
        // Copied into strings so each handler owns its script and question.
        const std::string script = jump.script, question = jump.question;
        commands.setHandler(
            jump.id, [this, script, question] { Interview(script, question); }, interview);
    }
    // Builds one handler per alerts script; both clear the interview alerts before opening the
    // Updates question.
    const auto alerts = [this](const char* script) {
        return [this, script] {
            clearAlertsFromInterview();
            Interview(script, "Updates");
        };
    };
    commands.setHandler(cmd::FederalAlerts, alerts("IV_USAlerts"), interview);
    commands.setHandler(cmd::AlertsAccelerator, alerts("IV_USStep5"), interview);
    for (int id : {int(cmd::FileElectronically), int(cmd::FileElectronicallyButton)})
        commands.setHandler(
            id, [this] { efile(); }, interview);
    // FederalForms is enabled only while the explorer seam is set.
    commands.setHandler(
        cmd::FederalForms, [this] { m_seams.showFormsExplorer(0); },
        [this] { return bool(m_seams.showFormsExplorer); });
    for (const FormCommand& c : kFormCommands) {
        const char* form = c.form;
        commands.setHandler(c.id, [this, form] { OpenFederalForm(form); });
    }
}

std::string NavigationCommands::StepFourQuestion(const CModuleList& modules) {
    CTaxModule* federal = modules.federal();
    for (const char* code : kStepFourStates) {
        // The first state in list order whose LivesIn flag is set wins; with no federal module
        // none is checked.
        if (federal && federal->GetFieldFlag(std::string("LivesIn") + code)) {
            const std::string state = code;
            // Example: "CA" gives "Step4ca", while "SC" keeps its case and gives "Step4SC".
            return "Step4" + (state == "SC" ? state : pf::lower(state));
        }
    }
    return "Step4NoState";
}

void NavigationCommands::registerState(CommandTable& commands) {
    commands.setHandler(cmd::SelectState, [this] {
        if (haveStates())
            m_offers.SelectStates(false);
        else
            m_offers.NoStatePrompt(true);
    });
    commands.setHandler(
        cmd::StateQnA,
        [this] {
            if (!haveStates())
                return m_offers.NoStatePrompt(true);
            // The picker may activate a state, so the check is repeated before choosing the
            // question.
            if (!someStateActive())
                m_offers.SelectStates(false);
            if (someStateActive())
                Interview("IV_USInterview", "StateQnA");
            else
                Interview("IV_USInterview", StepFourQuestion(m_modules));
        },
        [this] { return haveInterview() || !haveStates(); });
    commands.setHandler(
        cmd::StateReviewForms,
        [this] {
            if (!haveStates())
                return m_offers.NoStatePrompt(true);
            if (!someStateActive())
                m_offers.SelectStates(false);
            m_seams.showFormsExplorer(2);
        },
        [this] { return bool(m_seams.showFormsExplorer) || !haveStates(); });
    commands.setHandler(
        cmd::StateRunAlerts,
        [this] {
            pf::WaitCursor wait;
            if (!haveStates())
                return m_offers.NoStatePrompt(true);
            // Unlike the Q&A command, this one stops after the picker even if a state was
            // activated.
            if (!someStateActive()) {
                m_offers.SelectStates(false);
                return;
            }
            clearAlertsFromInterview();
            Interview("IV_USStateAlerts", "Intro");
        },
        [this] { return haveInterview() || !haveStates(); });
    commands.setHandler(cmd::ResetStateData, [this] {
        if (!haveStates())
            return m_offers.NoStatePrompt(true);
        // The dialog refuses a state whose form is open on screen (its copy is marked open), so
        // the form view never loses the copy it shows.
        CResetStateDlg dialog(m_modules, &m_frame);
        if (pf::execDialog(dialog) == QDialog::Accepted)
            m_doc.SetReturnModified(true);
        // Views are updated even when the dialog is cancelled.
        m_doc.updateAllViews(ReturnOffers::kHintStates);
    });
}

void NavigationCommands::registerStateSubMenus(CommandTable& commands) {
    // One handler set per menu slot; slot i maps to active module i + 2, so slot 0 is the first
    // active state.
    for (int i = 0; i < cmd::StateMenuRange; ++i) {
        // Filing instructions of the i-th active state.
        commands.setHandler(
            cmd::StateFilingInstructions + i,
            [this, i] {
                // The page dialog's context is just the state's module number, looked up by name.
                if (CTaxModule* state = m_modules.GetActive(i + 2))
                    m_seams.showPageDialog(
                        70, FieldRef{std::uint16_t(m_modules.IndexOf(state->GetModuleName())), 0, 0,
                                     0});
            },
            [this] { return bool(m_seams.showPageDialog); });
        // E-file checklist of the i-th active state that files electronically.
        commands.setHandler(
            cmd::StateEFileChecklist + i,
            [this, i] {
                // Counts active e-file states from module 2 upwards; slot i shows the (i + 1)th.
                // Example: modules 2 and 4 active e-file, 3 inactive: slot 1 shows module 4. After
                // the match, seen exceeds i, so the dialog opens once.
                int seen = 0;
                for (int n = 2; n <= m_modules.GetCount(); ++n) {
                    CTaxModule* state = m_modules.GetByNumber(n);
                    if (!state->IsActive() || !IsEfileModule(state->GetModuleName()))
                        continue;
                    if (seen++ == i)
                        m_seams.showPageDialog(69, FieldRef{std::uint16_t(n), 0, 0, 0});
                }
            },
            [this] { return bool(m_seams.showPageDialog); });
        commands.setHandler(
            cmd::StateFilePaper + i,
            [this, i] {
                // The paper script name is built from the module name, e.g. "IV_" + name +
                // "Paper".
                if (CTaxModule* state = m_modules.GetActive(i + 2))
                    Interview("IV_" + state->GetModuleName() + "Paper", "Step1");
            },
            [this] { return haveInterview(); });
        commands.setHandler(
            cmd::StateFileElectronically + i,
            [this] {
                // No automatic saves until the next start; the setting stays as it is.
                if (CTaxApp* app = CTaxApp::instance(); app && app->autoSave())
                    app->suspendAutoSave();
                if (!m_modules.federal())
                    return;
                // Active modules minus federal; exactly one state goes to its own options
                // question, zero or several to ChooseState.
                const int states = m_modules.GetActiveCount() - 1;
                std::string question = "ChooseState";
                if (states == 1)
                    question = "Fed" + m_modules.GetActive(2)->GetModuleName() + "Options";
                Interview("IV_USStep6", question);
            },
            [this] { return haveInterview(); });
    }
}

void NavigationCommands::registerReports(CommandTable& commands) {
    for (const PageDialogCommand& c : kPageDialogs) {
        const int mode = c.mode;
        const char* form = c.form;
        commands.setHandler(
            c.id,
            [this, mode, form] {
                // A null form means the federal module itself as context, with no form or copy.
                m_seams.showPageDialog(mode, form ? federalCopyOne(form) : FieldRef{1, 0, 0, 0});
            },
            [this] { return bool(m_seams.showPageDialog); });
    }
    for (const auto& [id, kind] : kReports) {
        // Copied because a C++17 lambda cannot capture a structured binding.
        const int k = kind;
        commands.setHandler(
            id, [this, k] { m_seams.showReport(k); }, [this] { return bool(m_seams.showReport); });
    }
    // The flag chooses the savings calculator (true) or the loan calculator (false).
    for (const auto& [id, savings] : {std::pair{int(cmd::LoanCalculator), false},
                                      std::pair{int(cmd::SavingsCalculator), true}}) {
        const bool s = savings;
        commands.setHandler(
            id, [this, s] { m_seams.showLoanCalculator(s); },
            [this] { return bool(m_seams.showLoanCalculator); });
    }
    commands.setHandler(
        cmd::Summary, [this] { m_seams.showTaxSummary(true); },
        [this] { return bool(m_seams.showTaxSummary); });
}

void NavigationCommands::registerNavigation(CommandTable& commands) {
    commands.setHandler(
        cmd::Back, [this] { m_navigator.Back(); }, [this] { return m_navigator.canGoBack(); });
    commands.setHandler(
        cmd::Forward, [this] { m_navigator.Forward(); },
        [this] { return m_navigator.canGoForward(); });
    // LeaveInterview has no enable predicate; Back and Forward follow the navigator's position.
    commands.setHandler(cmd::LeaveInterview, [this] { m_navigator.LeaveInterview(); });
}

} // namespace qv
