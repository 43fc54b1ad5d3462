#pragma once

#include "core/question.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct CFormManager;
namespace pf {
class Library;
}

namespace qvdat {

// The build's check of the interview content packed into the module data files: every script
// compiles and reads back, every condition line passes the syntax check, every GOTO, next
// audit, audit term, page button script and topic target names a question that exists, every
// page command is one the interview view knows, and (with the modules' calculation libraries)
// every form and field a script or page names exists in its module. Problems are printed as
// "WHERE: message" lines on standard error.
class InterviewCheck final {
public:
    InterviewCheck() = default;
    ~InterviewCheck();
    InterviewCheck(const InterviewCheck&) = delete;
    InterviewCheck& operator=(const InterviewCheck&) = delete;

    // Reads the script entries (IV_ and AD_) and the Topics entry of a data file; the file
    // name (FEDERAL.DAT, IL.DAT) gives the module code. False with `error` set when the file
    // cannot be read.
    bool AddDataFile(const std::string& path, std::string& error);
    // Loads a calculation library so that forms and fields can be looked up.
    bool AddCalculation(const std::string& code, const std::string& path, std::string& error);
    // A file of full names (SCRIPT_QUESTION), one a line, that the program itself loads.
    bool AddRequiredTargets(const std::string& path, std::string& error);

    // Runs every check; answers the number of problems found.
    int Run();
    int ScriptCount() const { return int(m_scripts.size()); }
    int QuestionCount() const;

private:
    struct Script {
        std::string name; // as packed, upper case
        std::string module;
        std::vector<Question> questions;
        std::set<std::string> names; // question names, upper case
    };
    struct Calc {
        pf::Library* lib = nullptr;
        CFormManager* fm = nullptr;
    };

    void CheckQuestion(const Script& s, const Question& q);
    void CheckLine(const Script& s, const Question& q, const std::string& line, bool audit);
    void CheckFieldTerms(const std::string& where, const std::string& text);
    void CheckSetField(const std::string& where, const std::string& line);
    void CheckForm(const std::string& where, const std::string& formSpec);
    void CheckPage(const std::string& where, const Script& s, const std::string& text);
    void CheckButton(const std::string& where, const std::map<std::string, std::string>& attrs);
    void CheckDirectives(const std::string& where, const std::string& text);
    void CheckTopics();
    void CheckFixedRows(const std::vector<std::vector<std::string>>& rows);

    // Whether `target` names an existing question (state placeholders "??" tried with every
    // state data file given); `current` is the script a bare name belongs to.
    bool Resolves(const std::string& target, const std::string& current) const;
    bool ResolvesOne(const std::string& target, const std::string& current) const;
    void RequireTarget(const std::string& where, const std::string& target,
                       const std::string& current);
    // FORM.FIELD[(INDEX)]: the form and field exist in the form's module. Modules without a
    // calculation library given are not looked into.
    void RequireField(const std::string& where, const std::string& reference);
    int FindForm(const std::string& where, const std::string& form, CFormManager** fm);

    void Problem(const std::string& where, const std::string& message);

    std::map<std::string, Script> m_scripts;
    std::map<std::string, Calc> m_calcs; // by module code
    std::vector<std::string> m_states;   // codes of the state data files given
    std::string m_topics;                // the Topics entry, when a data file had one
    std::vector<std::pair<std::string, std::string>> m_required; // where, full name
    int m_problems = 0;
};

} // namespace qvdat
