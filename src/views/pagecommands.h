/*
 * Declares PageCommands, whose only state is a reference to its view. kTable maps command names to
 * private handlers that share one signature taking the command argument. Small private helpers do
 * the shared work: federal field writes, seam calls, frame commands, page dialogs and flow jumps.
 * Many handlers are inline one-liners that pass a fixed number or form name to one of these
 * helpers.
 */
#pragma once

#include <string>

class CTaxView;

namespace qv {

// The commands that page buttons send the interview view by name (IDC_CONTINUE, IDC_PRINT8453,
// ID_CLEAR_OVERRIDE ...), and the review commands 3311 and 32996. A command whose feature
// belongs to another subsystem goes through that subsystem's entry point and does nothing
// while the entry point is empty.
class PageCommands final {
public:
    // Holds only a reference, so the view must outlive this object.
    explicit PageCommands(CTaxView& view) : m_view(view) {}

    // False when `name` is no page command (nothing is done then).
    bool Run(const std::string& name, const std::string& argument);
    // True for the two view command ids it handles; false for any other id.
    bool ViewCommand(int id);

    // The review start: override scripts, the audit copy, the flags, then Continue.
    void StartAudits();

private:
    using Handler = void (PageCommands::*)(const std::string& argument);
    // One name-to-handler pair of the dispatch table.
    struct Entry {
        const char* name;
        Handler handler;
    };
    static const Entry kTable[];

    // Returns the view's DoContinue result.
    bool Continue();
    bool Frame(int id);
    // These three act only on module 1 fields, and do nothing or return false when the field or
    // manager is missing.
    void SetFederal(const char* field, int value);
    void ClearFederalText(const char* field);
    bool FederalFlag(const char* field) const;
    int ContextModule() const;
    void PrintFederalForm(const char* form, bool preview);
    void PageDialog(int mode);
    void Report(int kind);
    void ClearFlag(unsigned flag);
    void GoTo(const std::string& fullName);

    void DoContinue(const std::string&);
    void CancelPiggyBack(const std::string&);
    void DeleteForm(const std::string&);
    void ImportOfx(const std::string&);
    void AspUpload(const std::string&);
    void CreateEfile(const std::string&);
    void EfileLater(const std::string&);
    void EnterEfin(const std::string&);
    // Report kinds are passed unchanged to the report seam.
    void ViewNyDepr(const std::string&) { Report(2); }
    void ViewStateDepr(const std::string&) { Report(18); }
    void ViewDeprSum(const std::string&) { Report(1); }
    void ViewDispSum(const std::string&) { Report(7); }
    void ViewStCapGains(const std::string&) { Report(16); }
    void ViewLtCapGains(const std::string&) { Report(17); }
    void LoanCalc(const std::string&);
    void Updates(const std::string&);
    void SaveReturn(const std::string&);
    void Step6(const std::string&);
    // These numbers go to the view's frame callback; without that callback nothing happens.
    void Back(const std::string&) { Frame(32861); }
    void Backup(const std::string&) { Frame(32774); }
    void StandAloneCa(const std::string&);
    void Print8453(const std::string&);
    void PrintWralApp(const std::string&);
    void PrintEfInst(const std::string&);
    // The mode goes to the page-dialog seam together with the current copy context.
    void PrintYearScope(const std::string&) { PageDialog(6); }
    void EfQualify(const std::string&);
    void PrintStateReturn(const std::string&);
    void EfPrintStateReturn(const std::string&);
    // Prints the first copy of the named federal form, if it exists.
    void PrintW4(const std::string&) { PrintFederalForm("USDW4", false); }
    void PrintFocusedForm(const std::string&);
    void NationalAverage(const std::string&) { PageDialog(12); }
    void PriorYearComp(const std::string&) { PageDialog(10); }
    void JointVsSeparate(const std::string&) { PageDialog(11); }
    void PrintPriorYearComp(const std::string&) { PrintFederalForm("USWPriorYr", false); }
    void PrintJointVsSeparate(const std::string&) { PrintFederalForm("USWJtVsSep", false); }
    void PrintTaxCalc(const std::string&) { PrintFederalForm("USWTaxCalc", false); }
    void PrintFilingInst(const std::string&);
    void PrintEfFilingInst(const std::string&);
    void BackOutOfInterview(const std::string&) { Frame(32900); }
    void EfOptions(const std::string&);
    void StartEfAudits(const std::string&);
    // This overload gives StartAudits the handler signature, so the table's
    // &PageCommands::StartAudits resolves to it by the Handler type.
    void StartAudits(const std::string&) { StartAudits(); }
    void StartStateQnA(const std::string&);
    void FileState(const std::string&);
    void Forms(const std::string&);
    void GainsKeeper(const std::string&);
    void InstallState(const std::string&);
    // RunScript, NewForm and ReviewForm all arrive here.
    void RunScript(const std::string& argument) { GoTo(argument); }
    void ReviewFormFromForm(const std::string& argument);
    // GoTo splits this into script "IV_USINTERVIEW" and question "HomePage".
    void HomePage(const std::string&) { GoTo("IV_USINTERVIEW_HomePage"); }
    void Exit(const std::string&) { Frame(57665); }
    void NewReturn(const std::string&) { Frame(57600); }
    void OpenReturn(const std::string&) { Frame(57601); }
    void PrintReturn(const std::string&);
    void PrintPiggyBackReturn(const std::string&);
    void EfPrintReturn(const std::string&);
    void SspiCommand(const std::string&);
    void SspiPinCommand(const std::string&);
    void SignatureAuthorization(const std::string&);
    void ClearOverride(const std::string&);
    void ClearEstimate(const std::string&);

    CTaxView& m_view;
};

} // namespace qv
