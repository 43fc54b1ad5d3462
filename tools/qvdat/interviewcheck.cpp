/*
 * Checks a packed interview offline for content that would fail or misroute at run time.
 * AddDataFile loads IV_ and AD_ question scripts and the topic list, AddCalculation loads one form
 * manager per module, and AddRequiredTargets adds extra targets read from a text file. All of
 * these must come before Run, which checks every question's condition lines, GOTO and audit
 * targets, set-field lines, form and page HTML, then the required targets, then the topic list
 * with its fixed rows. Form and field references are only looked up for modules that have a loaded
 * calculation. Every problem is printed to stderr and counted in one shared counter.
 */
#include "interviewcheck.h"

#include "core/texthelpers.h"
#include "platform/library.h"
#include "script/compiledscript.h"
#include "script/condition.h"
#include "script/moduleset.h"
#include "storage/datafile.h"

#include <quorva/formmanager.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qvdat {
namespace {

// Changes ASCII letters only and keeps the length, so positions found in the upper-cased copy also
// index the original text (tagsOf relies on this).
std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return s;
}

// Digits only: "", "-1" and "1.5" all fail, so negative or decimal values are rejected wherever
// this is used.
bool isNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A syntax check needs no modules: conditions are only parsed, never evaluated.
class NoModules final : public qv::ModuleSet {
public:
    int Count() const override { return 0; }
    int Find(const std::string&) const override { return 0; }
    std::string Code(int) const override { return {}; }
    bool IsActive(int) const override { return false; }
    CFormManager* FormManager(int) const override { return nullptr; }
    CDataFile* DataFile(int) const override { return nullptr; }
    std::string Title(int) const override { return {}; }
};

// The page commands the interview view runs (compared without regard to case), and the
// names a bound push button handles itself with its page's copy list.
const std::set<std::string>& pageCommands() {
    // Built once on first use; lookups are exact, so callers upper-case the button name first.
    static const std::set<std::string> names = {"IDC_CONTINUE",
                                                "IDC_CANCELPIGGYBACK",
                                                "IDC_STATEEFDLL",
                                                "IDC_DELETEFORM",
                                                "IDC_IMPORTOFX",
                                                "IDC_ASPUPLOAD",
                                                "IDC_CREATETRANSEFFILE",
                                                "IDC_CREATEEFFILE",
                                                "IDC_TRANSEFFILELATER",
                                                "IDC_ENTEREFIN",
                                                "IDC_VIEWNYDEPR",
                                                "IDC_VIEWSTATEDEPR",
                                                "IDC_VIEWDEPRSUM",
                                                "IDC_VIEWDISPSUM",
                                                "IDC_VIEWSTCAPGAINS",
                                                "IDC_VIEWLTCAPGAINS",
                                                "IDC_VIEWLOANCALC",
                                                "IDC_UPDATES",
                                                "IDC_SAVERETURN",
                                                "IDC_STEP6",
                                                "ID_BACK",
                                                "IDC_BACKUP",
                                                "IDC_CAEF",
                                                "IDC_PRINT8453",
                                                "IDC_PRINTUSWRALAPP",
                                                "IDC_PRINTEFINST",
                                                "IDC_PRINTYEARSCOPE",
                                                "IDC_EFQUALIFY",
                                                "IDC_PRINTSTATERETURN",
                                                "IDC_EFPRINTSTATERETURN",
                                                "IDC_PRINTW4",
                                                "IDC_PRINTFORM",
                                                "IDC_NATIONALAVERAGE",
                                                "IDC_PRIORYRCOMP",
                                                "IDC_JTVSSEP",
                                                "IDC_PRINTPRIORYRCOMP",
                                                "IDC_PRINTJTVSSEP",
                                                "IDC_PRINTTAXCALC",
                                                "IDC_PRINTFILINGINST",
                                                "IDC_PRINTEFFILINGINST",
                                                "ID_BACKOUTOFIV",
                                                "IDC_CHECKEFSTATES",
                                                "IDC_EFOPTIONS",
                                                "IDC_STARTEFAUDITS",
                                                "IDC_STARTAUDITS",
                                                "IDC_STARTSTATEQNA",
                                                "IDC_FILESTATE",
                                                "IDC_FORMS",
                                                "IDC_GAINSKEEPER",
                                                "IDC_INSTALLSTATE",
                                                "RUNSCRIPT",
                                                "NEWFORM",
                                                "REVIEWFORM",
                                                "REVIEWFORMFROMFORM",
                                                "ID_HOMEPAGE",
                                                "IDC_EXIT",
                                                "IDC_NEW",
                                                "IDC_OPEN",
                                                "IDC_PRINTRETURN",
                                                "IDC_PRINTPIGGYBACKRETURN",
                                                "IDC_EFPRINTRETURN",
                                                "IDC_SSPIAGREE",
                                                "IDC_SSPINYES",
                                                "IDC_SSPINNO",
                                                "IDC_SIGAUTH",
                                                "ID_CLEAR_OVERRIDE",
                                                "ID_CLEAR_ESTIMATE",
                                                "ID_OVERRIDE_FIELD",
                                                "DELETEFORM"};
    return names;
}

// These commands move to another question, so CheckButton requires their SCRIPT attribute to
// resolve.
bool runsScript(const std::string& name) {
    return name == "RUNSCRIPT" || name == "NEWFORM" || name == "REVIEWFORM" ||
           name == "REVIEWFORMFROMFORM";
}

// The attributes of one tag (the text between "<NAME" and its ">"): names upper-cased,
// values as written, quotes removed.
std::map<std::string, std::string> attributesOf(const std::string& tag) {
    std::map<std::string, std::string> attrs;
    std::size_t i = 0;
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    // Each pass skips non-letters and reads a run of letters as the name, so a name is cut at a
    // digit or '-'. For `type=button Name="NewForm"` the result is {TYPE: button, NAME: NewForm}.
    // A name without '=' gets an empty value, and a repeated name keeps its last value.
    while (i < tag.size()) {
        while (i < tag.size() && !letter(tag[i]))
            ++i;
        const std::size_t start = i;
        while (i < tag.size() && letter(tag[i]))
            ++i;
        std::string name = upper(tag.substr(start, i - start));
        while (i < tag.size() && tag[i] == ' ')
            ++i;
        std::string value;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && tag[i] == ' ')
                ++i;
            // An unclosed quote takes the rest of the tag as the value.
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                const char quote = tag[i++];
                const std::size_t end = tag.find(quote, i);
                value = tag.substr(i, end == std::string::npos ? std::string::npos : end - i);
                i = end == std::string::npos ? tag.size() : end + 1;
            } else {
                const std::size_t begin = i;
                while (i < tag.size() && tag[i] != ' ' && tag[i] != '>')
                    ++i;
                value = tag.substr(begin, i - begin);
            }
        }
        // A name is empty only when the tag ends in characters that are not letters, and nothing
        // is stored for it.
        if (!name.empty())
            attrs[name] = TrimBlanks(value);
    }
    return attrs;
}

// Every tag of `text` that begins with `opener` (compared upper-case), without the opener and
// the closing ">" (quotes respected).
std::vector<std::string> tagsOf(const std::string& text, const std::string& opener) {
    std::vector<std::string> tags;
    const std::string up = upper(text);
    std::size_t at = 0;
    // The opener is searched in the upper-cased copy, but text is cut from the original so values
    // keep their case. Only double quotes hide '>', and a tag without '>' runs to the end of the
    // text. The next search starts at that '>'.
    while ((at = up.find(opener, at)) != std::string::npos) {
        std::size_t i = at + opener.size();
        bool quoted = false;
        while (i < text.size() && (quoted || text[i] != '>')) {
            if (text[i] == '"')
                quoted = !quoted;
            ++i;
        }
        tags.push_back(text.substr(at + opener.size(), i - at - opener.size()));
        at = i;
    }
    return tags;
}

std::vector<std::string> split(const std::string& s, char delimiter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Always yields at least one part, so callers may index [0]: "a, b,,c" gives {"a","b","","c"},
    // and "" gives {""}.
    for (;;) {
        const std::size_t end = s.find(delimiter, start);
        parts.push_back(TrimBlanks(s.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Upper-cased condition text with the target cut off at "GOTO" (kept in `target`).
std::string expressionOf(const std::string& line, std::string& target) {
    // Cuts at the first "GOTO" anywhere in the line: "A>1 goto q2" gives the expression "A>1 " and
    // the target "Q2"; with no GOTO the whole line is returned and the target is empty.
    const std::string up = upper(line);
    const std::size_t g = up.find("GOTO");
    target = g == std::string::npos ? std::string() : TrimBlanks(up.substr(g + 4));
    return up.substr(0, g);
}

std::string stripControl(std::string s) {
    ReplaceAll(s, "\r\n\t", " ");
    return TrimBlanks(s);
}

} // namespace

// Each form manager is released before the library that created it.
InterviewCheck::~InterviewCheck() {
    for (auto& [code, calc] : m_calcs) {
        if (calc.fm)
            calc.fm->Release();
        if (calc.lib)
            calc.lib->release();
    }
}

bool InterviewCheck::AddDataFile(const std::string& path, std::string& error) {
    CDataFile file;
    // Open and Get report success with 1; any other value is treated as failure.
    if (file.Open(path) != 1) {
        error = path + ": cannot open the data file";
        return false;
    }
    const std::string code = upper(std::filesystem::path(path).stem().string());
    if (code != "FEDERAL")
        m_states.push_back(code);
    for (int i = 0; i < file.GetCount(); ++i) {
        std::string name;
        file.GetName(i, name);
        const std::string up = upper(name);
        // Only script entries and the topic list are read; every other entry is skipped without
        // reading its bytes.
        const bool script = up.rfind("IV_", 0) == 0 || up.rfind("AD_", 0) == 0;
        if (!script && up != "TOPICS")
            continue;
        std::string entry(file.GetLength(name), '\0');
        // An empty entry is not read; ReadAll then gets no bytes and the "holds no question"
        // problem follows.
        if (!entry.empty() && file.Get(name, entry.data()) != 1) {
            error = path + ": cannot read entry " + name;
            return false;
        }
        if (!script) {
            // A TOPICS entry in a later file replaces an earlier one.
            m_topics = entry;
            continue;
        }
        Script& s = m_scripts[up];
        s.name = up;
        s.module = code;
        s.questions = CompiledScript::ReadAll(entry.data(), entry.size());
        if (s.questions.empty())
            Problem(up, "the entry holds no question");
        // The two letters after the prefix name the owning module: "IV_USSTEP3" gives "US", which
        // must map to the code of the file it is packed into.
        if (qv::ModuleCodeOf(up.substr(3, 2)) != code)
            Problem(up, "the script belongs to module " + qv::ModuleCodeOf(up.substr(3, 2)) +
                            " but is packed into " + path);
        for (const Question& q : s.questions) {
            // The upper-cased names are what ResolvesOne matches targets against; insert reports
            // false for a name already present.
            if (!s.names.insert(upper(q.name)).second)
                Problem(up + "_" + q.name, "a second question of this name is never reached");
        }
    }
    return true;
}

bool InterviewCheck::AddCalculation(const std::string& code, const std::string& path,
                                    std::string& error) {
    Calc calc;
    // On failure load leaves its message in `error`.
    calc.lib = pf::Library::load(path, &error);
    if (!calc.lib)
        return false;
    auto create = reinterpret_cast<CreateFormManagerProc>(calc.lib->resolve("CreateFormManager"));
    calc.fm = create ? create() : nullptr;
    // A form manager that fails is not kept and its library is released here, so the destructor
    // only sees entries that were stored.
    if (!calc.fm || !calc.fm->Initialize()) {
        error = path + ": no usable form manager";
        calc.fm = nullptr;
        calc.lib->release();
        return false;
    }
    m_calcs[upper(code)] = calc;
    return true;
}

bool InterviewCheck::AddRequiredTargets(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    std::string line;
    int number = 0;
    // Every physical line is counted, including blank and '#' lines, so "path:number" points at
    // the real line in the file.
    while (std::getline(in, line)) {
        ++number;
        line = TrimBlanks(line);
        if (!line.empty() && line[0] != '#')
            m_required.emplace_back(path + ":" + std::to_string(number), line);
    }
    return true;
}

int InterviewCheck::QuestionCount() const {
    int n = 0;
    for (const auto& [name, s] : m_scripts)
        n += int(s.questions.size());
    return n;
}

// Problems reported by AddDataFile are already in the count, and the counter is never reset, so
// the return value is the total so far.
int InterviewCheck::Run() {
    for (const auto& [name, s] : m_scripts) {
        for (const Question& q : s.questions)
            CheckQuestion(s, q);
    }
    for (const auto& [where, target] : m_required)
        RequireTarget(where, target, {});
    CheckTopics();
    return m_problems;
}

void InterviewCheck::Problem(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), message.c_str());
    ++m_problems;
}

void InterviewCheck::CheckQuestion(const Script& s, const Question& q) {
    const std::string where = s.name + "_" + q.name;
    // Audit scripts (AD_) are exempt from the lead-on rules and parse their conditions in audit
    // mode.
    const bool audit = s.name.rfind("AD_", 0) == 0;
    if (q.name.find('_') != std::string::npos)
        Problem(where, "a question name with \"_\" is split wrongly by GOTO targets");
    for (const std::string& line : q.conditions)
        CheckLine(s, q, line, audit);
    // Next-question lines are always parsed in non-audit mode, even in an audit script.
    for (const std::string& line : q.nextQuestions)
        CheckLine(s, q, line, false);
    if (!audit && q.conditions.empty() && q.nextQuestions.empty())
        Problem(where, "no condition leads on from this question");
    // Without a line that always holds, Continue on this page may show it again or walk the
    // branch stack back to an older question.
    if (!audit && q.nextQuestions.empty() && !q.conditions.empty() &&
        upper(TrimBlanks(q.conditions.back())).rfind("GOTO", 0) != 0)
        Problem(where, "the last condition line is not an unconditional GOTO");
    if (!q.nextAudit.empty())
        RequireTarget(where + " (next audit)", q.nextAudit, s.name);
    for (const std::string& line : q.setFields)
        CheckSetField(where, line);
    CheckForm(where, q.form);
    CheckPage(where, s, q.text);
}

void InterviewCheck::CheckLine(const Script& s, const Question& q, const std::string& line,
                               bool audit) {
    const std::string where = s.name + "_" + q.name;
    // One module set that reports no modules serves every call, since the condition is only
    // syntax-checked; no form manager is passed.
    static const NoModules none;
    Condition condition(line, nullptr, none, &q, audit);
    if (!condition.Check())
        Problem(where, stripControl(condition.ErrorText()));
    std::string target;
    const std::string expression = expressionOf(line, target);
    // A GOTO target is resolved relative to the current script, so a bare question name refers to
    // this script.
    if (!target.empty())
        RequireTarget(where, target, s.name);
    std::size_t at = 0;
    // Each audit term runs from "AD_" to the next ')': "DONE(AD_USREVIEW_Q1)" gives
    // "AD_USREVIEW_Q1". Without a ')', the term is the rest of the expression and the loop ends.
    while ((at = expression.find("AD_", at)) != std::string::npos) {
        const std::size_t end = expression.find(')', at);
        RequireTarget(where + " (audit term)", expression.substr(at, end - at), s.name);
        at = end == std::string::npos ? expression.size() : end;
    }
    // Only the part before GOTO is scanned, so the target is never taken for a field.
    CheckFieldTerms(where, expression);
}

// Field terms (FORM.FIELD[(INDEX)] of a module's form) and the forms named by HAVECOPY and
// HAVENEXTCOPY, found word by word in an upper-cased expression.
void InterviewCheck::CheckFieldTerms(const std::string& where, const std::string& text) {
    const auto wordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    std::size_t i = 0;
    while (i < text.size()) {
        // A word starts only at a word character not preceded by one, so each word is visited
        // once.
        if (!wordChar(text[i]) || (i > 0 && wordChar(text[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        // Dots are included so that FORM.FIELD reads as one word.
        while (j < text.size() && (wordChar(text[j]) || text[j] == '.'))
            ++j;
        std::string word = text.substr(i, j - i);
        const bool call = j < text.size() && text[j] == '(';
        const std::size_t close = call ? text.find(')', j) : std::string::npos;
        // The first argument, up to ',' or ')', is the form name; with neither, the rest of the
        // text is taken.
        if (call && (word == "HAVECOPY" || word == "HAVENEXTCOPY")) {
            const std::size_t end = text.find_first_of(",)", j + 1);
            FindForm(where, TrimBlanks(text.substr(j + 1, end - j - 1)), nullptr);
        } else if (call && close != std::string::npos &&
                   isNumber(text.substr(j + 1, close - j - 1))) {
            word += text.substr(j, close - j + 1);
            j = close + 1;
        }
        // Only words with a dot after at least two characters and a US, IL or NH prefix are
        // treated as field terms.
        const std::string prefix = word.substr(0, 2);
        if (word.find('.') != std::string::npos && word.find('.') >= 2 &&
            (prefix == "US" || prefix == "IL" || prefix == "NH"))
            RequireField(where, word);
        // After HAVECOPY the scan resumes at '(', so the form name is visited again as a plain
        // word; it has no dot, so it is not checked a second time.
        i = j;
    }
}

void InterviewCheck::CheckSetField(const std::string& where, const std::string& line) {
    // Expects e.g. "USW2.BOX1, NEWCOPY, 1"; the parts are already trimmed by split.
    const std::vector<std::string> parts = split(line, ',');
    if (parts.size() != 3) {
        Problem(where, "set-field line \"" + line + "\" is not FORM.FIELD,COPY,VALUE");
        return;
    }
    RequireField(where, parts[0]);
    const std::string copy = upper(parts[1]);
    if (copy != "CURRENTCOPY" && copy != "NEWCOPY" && copy != "ALLCOPIES" && !isNumber(copy))
        Problem(where, "set-field line \"" + line + "\" names no copy");
    // The value must be a non-negative integer.
    if (!isNumber(parts[2]))
        Problem(where, "set-field line \"" + line + "\" sets no number");
}

void InterviewCheck::CheckForm(const std::string& where, const std::string& formSpec) {
    if (TrimBlanks(formSpec).empty())
        return;
    const std::vector<std::string> parts = split(upper(formSpec), ',');
    FindForm(where, parts[0], nullptr);
    // With no copy part the rule is CURRENTCOPY. NEWCOPY and CURRENTCOPY are accepted anywhere
    // within the rule, FIRSTCOPY and REVIEWCOPY only as the whole rule, otherwise it must be a
    // number.
    const std::string spec = parts.size() > 1 ? parts[1] : "CURRENTCOPY";
    if (spec.find("NEWCOPY") == std::string::npos &&
        spec.find("CURRENTCOPY") == std::string::npos && spec != "FIRSTCOPY" &&
        spec != "REVIEWCOPY" && !isNumber(spec))
        Problem(where, "form \"" + formSpec + "\" has an unknown copy rule");
}

void InterviewCheck::CheckPage(const std::string& where, const Script& s, const std::string& text) {
    (void)s;
    // Both flags are per page: a list button is accepted only if some copy list appears on the
    // same page, in any order.
    bool copyList = false;
    bool listButton = false;
    for (const std::string& tag : tagsOf(text, "<INPUT")) {
        const auto attrs = attributesOf(tag);
        const auto get = [&](const char* key) {
            const auto it = attrs.find(key);
            return it == attrs.end() ? std::string() : it->second;
        };
        const std::string type = upper(get("TYPE"));
        if (!get("FIELD").empty())
            RequireField(where, split(upper(get("FIELD")), ',')[0]);
        if (type == "COPYLIST") {
            copyList = true;
            // FORM takes precedence over CHILDFORM when both are present.
            const std::string form = !get("FORM").empty() ? get("FORM") : get("CHILDFORM");
            if (form.empty())
                Problem(where, "a copy list names no form");
            else
                FindForm(where, upper(form), nullptr);
        } else if (type == "BUTTON") {
            const std::string name = upper(get("NAME"));
            listButton |= name == "NEWFORM" || name == "REVIEWFORM" || name == "DELETEFORM";
            CheckButton(where, attrs);
        }
    }
    if (listButton && !copyList)
        Problem(where, "a NewForm, ReviewForm or DeleteForm button without a copy list");
    CheckDirectives(where, text);
}

void InterviewCheck::CheckButton(const std::string& where,
                                 const std::map<std::string, std::string>& attrs) {
    const auto name = attrs.find("NAME");
    // A button without NAME gives an empty command, which is then reported as no page command.
    const std::string command = name == attrs.end() ? std::string() : upper(name->second);
    if (!pageCommands().count(command)) {
        Problem(where, "button \"" + command + "\" is no page command");
        return;
    }
    const auto script = attrs.find("SCRIPT");
    // The target is resolved with no current script, so it must name its script, e.g.
    // "IV_USSTEP3_NEWWAGES".
    if (runsScript(command)) {
        if (script == attrs.end() || script->second.empty())
            Problem(where, "button " + command + " names no question to go to");
        else
            RequireTarget(where + " (button " + command + ")", script->second, {});
    }
    const auto form = attrs.find("FORM");
    if (form != attrs.end())
        FindForm(where, split(upper(form->second), ',')[0], nullptr);
}

void InterviewCheck::CheckDirectives(const std::string& where, const std::string& text) {
    // Both directive kinds are checked the same way, for their FIELD and FORM attributes.
    for (const char* opener : {"<!IF", "<!FORMFIELD"}) {
        for (const std::string& tag : tagsOf(text, opener)) {
            const auto attrs = attributesOf(tag);
            const auto field = attrs.find("FIELD");
            if (field != attrs.end())
                RequireField(where, split(upper(field->second), ',')[0]);
            const auto form = attrs.find("FORM");
            if (form != attrs.end())
                FindForm(where, split(upper(form->second), ',')[0], nullptr);
        }
    }
}

// "IV_USSTEP3_NEWWAGES" gives script "IV_USSTEP3" and question "NEWWAGES"; "US1_Q2" splits at the
// first '_'; "Q7" with current "IV_USSTEP3" looks up Q7 in that script.
bool InterviewCheck::ResolvesOne(const std::string& target, const std::string& current) const {
    const std::string t = upper(TrimBlanks(target));
    std::string script, question;
    std::size_t p = t.find("IV_");
    // IV_ is searched before AD_, and any text in front of the prefix is dropped; a target with no
    // '_' after the prefix has an empty question and never resolves.
    if (p == std::string::npos)
        p = t.find("AD_");
    if (p != std::string::npos) {
        const std::size_t u = t.find('_', p + 3);
        script = t.substr(p, u == std::string::npos ? u : u - p);
        question = u == std::string::npos ? std::string() : t.substr(u + 1);
    } else if (const std::size_t u = t.find('_'); u != std::string::npos) {
        script = t.substr(0, u);
        question = t.substr(u + 1);
    } else {
        // With an empty current script a bare name finds no script and does not resolve.
        script = current;
        question = t;
    }
    // The review writes AD_<code>Overrides when it starts, one question per overridden or
    // estimated field from Override0 on: content may send the review to its first one.
    if (script.size() == 14 && script.rfind("AD_", 0) == 0 && script.ends_with("OVERRIDES"))
        return question == "OVERRIDE0";
    const auto it = m_scripts.find(script);
    // Both sides are upper-cased, so names match without regard to case.
    return it != m_scripts.end() && !question.empty() && it->second.names.count(question);
}

bool InterviewCheck::Resolves(const std::string& target, const std::string& current) const {
    const std::size_t fill = target.find("??");
    if (fill == std::string::npos)
        return ResolvesOne(target, current);
    if (m_states.empty())
        return false;
    for (const std::string& code : m_states) {
        std::string filled = target;
        filled.replace(fill, 2, code);
        if (!ResolvesOne(filled, current))
            return false;
    }
    return true;
}

void InterviewCheck::RequireTarget(const std::string& where, const std::string& target,
                                   const std::string& current) {
    if (!Resolves(target, current))
        Problem(where, "\"" + target + "\" names no question");
}

int InterviewCheck::FindForm(const std::string& where, const std::string& form, CFormManager** fm) {
    // The first two characters give the module. Returns -1 without a problem when that module has
    // no calculation loaded, 0 after reporting a missing form, and otherwise the manager's index.
    const std::string code = qv::ModuleCodeOf(form.substr(0, 2));
    const auto calc = m_calcs.find(code);
    if (calc == m_calcs.end())
        return -1; // not looked into
    const int index = calc->second.fm->FindForm(form.c_str());
    if (!index)
        Problem(where, "module " + code + " has no form " + form);
    // The manager is passed out even when the form is missing; callers test the index first.
    if (fm)
        *fm = calc->second.fm;
    return index;
}

void InterviewCheck::RequireField(const std::string& where, const std::string& reference) {
    // "USW2.BOX1(2)" gives form "USW2", field "BOX1" and element 2; without an index the element
    // is 0.
    const std::string ref = upper(TrimBlanks(reference));
    const std::size_t dot = ref.find('.');
    if (dot == std::string::npos || dot < 2) {
        Problem(where, "\"" + reference + "\" is not FORM.FIELD");
        return;
    }
    std::string field = ref.substr(dot + 1);
    int element = 0;
    if (const std::size_t open = field.find('('); open != std::string::npos) {
        // atoi yields 0 for a non-numeric index, the same as having no index.
        element = std::atoi(field.c_str() + open + 1);
        field.erase(open);
    }
    CFormManager* fm = nullptr;
    const int form = FindForm(where, ref.substr(0, dot), &fm);
    // Only a found form in a loaded module is searched; -1 is skipped and 0 was already reported.
    if (form > 0 && !fm->FindField(form, field.c_str(), element))
        Problem(where, "form " + ref.substr(0, dot) + " has no field " + field +
                           (element ? "(" + std::to_string(element) + ")" : ""));
}

void InterviewCheck::CheckTopics() {
    if (m_topics.empty()) {
        Problem("Topics", "no topic list packed");
        return;
    }
    std::vector<std::vector<std::string>> rows;
    // Rows are NUL-separated; empty parts, such as after a trailing NUL, and rows starting with
    // '/' are skipped. Row numbers count only kept rows, the same zero-based indices
    // CheckFixedRows uses.
    for (const std::string& raw : split(m_topics, '\0')) {
        if (raw.empty() || raw[0] == '/')
            continue;
        const std::string where = "Topics row " + std::to_string(rows.size());
        std::vector<std::string> parts = split(raw, '|');
        if (parts.size() != 4) {
            Problem(where, "\"" + raw + "\" is not TEXT|LEVEL|TARGET|DONE-FIELD");
            // Padding or cutting to four parts lets the remaining checks run; missing parts become
            // empty.
            parts.resize(4);
        }
        // The level is compared with case.
        if (parts[1] != "Parent" && parts[1] != "Child" && parts[1] != "GrandChild")
            Problem(where, "level \"" + parts[1] + "\" is not Parent, Child or GrandChild");
        // Topic targets have no current script, so each must name its script.
        RequireTarget(where, parts[2], {});
        if (!parts[3].empty())
            RequireField(where, parts[3]);
        rows.push_back(parts);
    }
    CheckFixedRows(rows);
}

// The steps panel sends some rows by their position, whatever their target says; the row there
// must be the topic the panel sends it to, or the panel shows one topic and opens another.
void InterviewCheck::CheckFixedRows(const std::vector<std::vector<std::string>>& rows) {
    static const std::map<int, std::string> topics = {
        {27, "WAGES"},     {28, "INVINC"},    {29, "BUSINC"},   {30, "RENTINC"},
        {31, "PENSIONS"},  {32, "STREFUND"},  {33, "SSB"},      {34, "OTHINC"},
        {35, "IRA"},       {36, "EDUCATION"}, {37, "OTHADJ"},   {38, "TAXES"},
        {39, "CHILDCARE"}, {41, "KIDTAX"},    {42, "CHILDTAX"}, {44, "UNDERPAY"}};
    static const std::map<int, std::string> exact = {
        {5, "IV_USINTERVIEW_STEP2"}, {55, "IV_USSTEP5_JTVSSEP"}, {59, "IV_USSTEP6_PAPER"}};
    // The highest fixed row is 59, so at least 60 kept rows are needed before any row is indexed.
    if (rows.size() < 60) {
        Problem("Topics",
                "the steps panel sends rows up to 59; the list has " + std::to_string(rows.size()));
        return;
    }
    // Targets are compared upper-cased; messages show the target as written.
    const auto target = [&](int row) { return upper(rows[std::size_t(row)][2]); };
    for (const auto& [row, topic] : topics) {
        // Row 27, for example, must target IV_USSTEP3_NEWWAGES or IV_USSTEP3_REVIEWWAGES.
        if (target(row) != "IV_USSTEP3_NEW" + topic && target(row) != "IV_USSTEP3_REVIEW" + topic)
            Problem("Topics row " + std::to_string(row), "the panel sends this row to New" + topic +
                                                             "/Review" + topic + ", not to " +
                                                             rows[std::size_t(row)][2]);
    }
    // Row 40 only needs a target beginning with IV_USSTEP3_EICMSG.
    if (target(40).rfind("IV_USSTEP3_EICMSG", 0) != 0)
        Problem("Topics row 40", "the panel sends this row to an EICMsg question");
    for (const auto& [row, name] : exact) {
        if (target(row) != name)
            Problem("Topics row " + std::to_string(row), "the panel sends this row to " + name);
    }
}

} // namespace qvdat
