/*
 * Drives interview (IV_) and audit (AD_) scripts. Questions are read either from a ".ivs" text
 * file or from a compiled entry in a module's data file, then placed on a page stack that the
 * engine owns or is given. LoadScript parses a target name and either reads one interview question
 * or walks an audit script until a question applies, and Place pushes the result and makes it
 * current. GoNext first fires the current question's condition lines or its Next Audit line, then
 * falls back to WalkStack, which works down the stack through next-question lines. Condition
 * objects call back into LoadScript. The engine shares m_current, m_copyContext, m_interviewMode
 * and m_currentScript across these calls, and any removal from the stack must clear m_current when
 * it points at the removed entry.
 */
#include "script/interviewengine.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "script/compiledscript.h"
#include "script/condition.h"
#include "script/moduleset.h"
#include "storage/datafile.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <fstream>

namespace {

// Audit terms load scripts whose conditions may hold audit terms again; a script that names
// itself must not recurse without end.
constexpr int kMaxLoadDepth = 8;
// Questions one audit walk may pass; Next Audit lines that form a cycle end here.
constexpr int kMaxWalkSteps = 10000;

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// "SCRIPT_QUESTION" split at its last "_".
void SplitAtLast(const std::string& full, std::string& script, std::string& question) {
    // "IV_DEP_Q1" gives script "IV_DEP" and question "Q1". A name with no "_" is all script, with
    // an empty question.
    const std::size_t u = full.rfind('_');
    script = u == std::string::npos ? full : full.substr(0, u);
    question = u == std::string::npos ? std::string() : full.substr(u + 1);
}

} // namespace

InterviewEngine::InterviewEngine(const qv::ModuleSet& modules, std::string scriptDir)
    : m_modules(modules), m_scriptDir(scriptDir.empty() ? pf::progDir() : std::move(scriptDir)) {}

InterviewEngine::~InterviewEngine() = default;

bool InterviewEngine::ScriptFileExists(const std::string& fileName) const {
    std::ifstream in(pf::findFile(m_scriptDir + fileName), std::ios::binary);
    // True only when the file found for the name could be opened.
    return bool(in);
}

bool InterviewEngine::EvaluateCondition(std::string& line, const Question& q) {
    // Audit mode is on when the question's script starts with "AD_" in any case; rfind at position
    // 0 is a prefix test. The line is replaced by the goto target whatever the result.
    Condition condition(line, this, m_modules, &q, pf::upper(q.script).rfind("AD_", 0) == 0);
    const bool result = condition.Evaluate();
    line = condition.GotoTarget();
    return result;
}

int InterviewEngine::FindLastUndone() const {
    const qv::PageStack::Entries& stack = m_pages->entries();
    // Scans from the top, so the nearest undone entry wins; the result is -1 for an empty stack or
    // when every entry is done.
    for (int i = int(stack.size()) - 1; i >= 0; --i) {
        if (stack[std::size_t(i)]->done == 0)
            return i;
    }
    return -1;
}

void InterviewEngine::setPageStack(qv::PageStack* pages) {
    // A null stack reverts to the engine's own. m_current is cleared because it may point into the
    // previous stack.
    m_pages = pages ? pages : &m_ownPages;
    m_current = nullptr;
}

Question* InterviewEngine::currentQuestion() const {
    // m_current is returned only while an entry of the active stack holds it, so a question
    // removed elsewhere yields null.
    for (const auto& entry : m_pages->entries()) {
        if (entry.get() == m_current)
            return m_current;
    }
    return nullptr;
}

void InterviewEngine::ClearStack() {
    Stack().clear();
    m_current = nullptr;
}

bool InterviewEngine::OpenSource(const std::string& script, Source& source, TextScript& file) {
    source.script = script;
    // The module code is the two characters after a three-character prefix: "IV_XY12" gives "XY".
    // A name shorter than 5 characters gives an empty code, and an unknown module fails even when
    // a text file exists.
    source.module =
        m_modules.Find(qv::ModuleCodeOf(script.size() >= 5 ? script.substr(3, 2) : std::string()));
    if (!source.module)
        return false;
    const std::string fileName = script + ".ivs";
    if (ScriptFileExists(fileName)) {
        source.text = true;
        source.file = &file;
        // Read afresh: audit scripts are rewritten while the program runs.
        return file.Open(pf::findFile(m_scriptDir + fileName));
    }
    CDataFile* data = m_modules.DataFile(source.module);
    const std::uint32_t length = data ? data->GetLength(script) : 0;
    if (!length)
        return false;
    source.text = false;
    // The buffer is sized to the length the data file reports before Get fills it; only a return
    // of 1 counts as success.
    source.entry.assign(length, '\0');
    return data->Get(script, source.entry.data()) == 1;
}

bool InterviewEngine::ReadFrom(Source& source, const std::string& name, Question& q) {
    if (source.text)
        return source.file->FindAndRead(name, q);
    return CompiledScript::Find(source.entry.data(), source.entry.size(), name, q);
}

void InterviewEngine::PushPassed(std::unique_ptr<Question> q, const std::string& script) {
    // A passed question keeps the walk's script and the engine's copy context, with keep=1 and
    // done=0, so WalkStack visits it again later.
    q->script = script;
    q->copyContext = m_copyContext;
    q->keep = 1;
    q->done = 0;
    Stack().push_back(std::move(q));
}

// Walks an audit script from `wanted` to the first question that applies: one whose firing
// condition has no target, or the interview question a target sends it to. Questions passed
// on the way to another script stay on the branch stack.
std::unique_ptr<Question> InterviewEngine::AuditWalk(Source& source, std::string wanted,
                                                     TextScript& file) {
    std::string script = pf::upper(source.script);
    std::string recordedScript;
    for (int step = 0; step < kMaxWalkSteps; ++step) {
        // Each step reads one question and fails at once if it is missing. Only the first
        // condition that is true, and accepted by the alert filter when one is set, fires.
        auto q = std::make_unique<Question>();
        if (!ReadFrom(source, wanted, *q))
            return nullptr;
        bool fired = false;
        std::string target;
        for (const std::string& line : q->conditions) {
            Condition condition(line, this, m_modules, q.get(), true);
            if (condition.Evaluate() && (!m_alertFilter || m_alertFilter(*q))) {
                fired = true;
                target = condition.GotoTarget();
                break;
            }
        }
        if (fired && target.empty()) {
            // When the walk has moved into another audit script, the returned question is labelled
            // with that script in uppercase.
            if (!recordedScript.empty())
                q->script = recordedScript;
            return q;
        }
        // A firing condition's target takes precedence; otherwise the Next Audit line leads on.
        // The question is kept on the stack if it fired or leads into an AD_ script.
        std::string next = fired ? target : q->nextAudit;
        if (fired || Contains(pf::upper(next), "AD_")) {
            PushPassed(std::move(q), script);
        }
        const std::string upperNext = pf::upper(next);
        // An IV_ target ends the walk on an interview question read through a fresh Source. It
        // switches the engine to interview mode, which Place then follows.
        if (fired && Contains(upperNext, "IV_")) {
            std::string ivScript, ivQuestion;
            SplitAtLast(next, ivScript, ivQuestion);
            Source iv;
            auto found = std::make_unique<Question>();
            if (!OpenSource(ivScript, iv, file) || !ReadFrom(iv, ivQuestion, *found))
                return nullptr;
            found->script = ivScript;
            m_interviewMode = true;
            return found;
        }
        if (Contains(upperNext, "AD_")) {
            std::string adScript, adQuestion;
            SplitAtLast(next, adScript, adQuestion);
            // Moving to another AD_ script reopens `source` in place. A plain name stays in the
            // current script.
            if (!OpenSource(adScript, source, file))
                return nullptr;
            script = pf::upper(adScript);
            recordedScript = script;
            wanted = adQuestion;
        } else {
            wanted = next;
        }
    }
    return nullptr;
}

void InterviewEngine::Place(std::unique_ptr<Question> q, const std::string& script, bool isBranch,
                            bool keepTop) {
    // A question's own script, set by an audit walk, takes precedence over the loaded script name.
    if (q->script.empty()) {
        m_currentScript = script;
        q->script = script;
    } else {
        m_currentScript = q->script;
    }
    std::string parentTarget = "None";
    // The parent is the nearest undone entry and is found before any branch pop; it is read only
    // on the non-branch path.
    const int parentAt = FindLastUndone();
    const Question* parent = parentAt >= 0 ? Stack()[std::size_t(parentAt)].get() : nullptr;
    if (m_interviewMode) {
        if (!q->nextQuestions.empty())
            q->keep = 1;
        if (!isBranch) {
            if (!Contains(pf::upper(q->name), "AUDIT-GLUE")) {
                if (parent) {
                    // A pending back target wins. Otherwise a parent in the same script becomes
                    // "SCRIPT_NAME", and a parent in another script passes on its own parent
                    // target; with no parent it stays "None".
                    if (!m_pendingBackTarget.empty())
                        parentTarget = m_pendingBackTarget;
                    else if (pf::iequals(parent->script, q->script))
                        parentTarget = parent->script + "_" + parent->name;
                    else
                        parentTarget = parent->parentTarget;
                }
                q->parentTarget = parentTarget;
                q->historyId = m_historyAdd ? m_historyAdd(*q) : 0;
            }
        } else {
            // A branch replaces the top entry unless keepTop is set, and m_current is cleared if
            // it pointed at the entry being removed.
            if (!keepTop && !Stack().empty()) {
                if (m_current == Stack().back().get())
                    m_current = nullptr;
                Stack().pop_back();
            }
            q->branch = 1;
        }
    }
    // Loading the same script and name again, in any case, replaces the top entry rather than
    // stacking a duplicate.
    if (!Stack().empty() && pf::iequals(Stack().back()->script, q->script) &&
        pf::iequals(Stack().back()->name, q->name)) {
        Stack().back() = std::move(q);
    } else {
        Stack().push_back(std::move(q));
    }
    m_current = Stack().back().get();
}

bool InterviewEngine::LoadScript(const std::string& name, bool isBranch, bool keepTop,
                                 bool loadOnly) {
    // The Depth guard below undoes the increment on every return path.
    if (m_loadDepth >= kMaxLoadDepth)
        return false;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_loadDepth);
    // A load-only call comes from a condition being evaluated; it must leave the mode of the
    // load in progress as it was.
    const bool savedMode = m_interviewMode;

    const std::string upperName = pf::upper(name);
    std::string script, question;
    std::size_t prefix = upperName.find("IV_");
    if (prefix == std::string::npos)
        prefix = upperName.find("AD_");
    // "IV_DEP_Q1" gives script "IV_DEP" and question "Q1"; IV_ is searched before AD_. Without a
    // prefix, "XYZ_Q2" splits at its first "_", and a bare name is taken from the current script.
    if (prefix != std::string::npos) {
        const std::size_t split = name.find('_', prefix + 3);
        script =
            name.substr(prefix, split == std::string::npos ? std::string::npos : split - prefix);
        question = split == std::string::npos ? std::string() : name.substr(split + 1);
    } else if (const std::size_t u = name.find('_'); u != std::string::npos) {
        script = name.substr(0, u);
        question = name.substr(u + 1);
    } else {
        script = m_currentScript;
        question = name;
    }
    m_interviewMode = Contains(pf::upper(script), "IV_");

    // Nested loads read through a file of their own so that the outer walk keeps its place.
    TextScript nestedFile;
    // The first load runs at depth 1 and uses the shared file; deeper loads get nestedFile.
    TextScript& file = m_loadDepth > 1 ? nestedFile : m_scriptFile;
    Source source;
    std::unique_ptr<Question> q;
    if (OpenSource(script, source, file)) {
        if (m_interviewMode) {
            q = std::make_unique<Question>();
            // The shared file keeps its position from earlier reads, so it is rewound before an
            // interview question is looked up.
            if (source.text)
                file.Rewind();
            if (!ReadFrom(source, question, *q))
                q.reset();
        } else {
            q = AuditWalk(source, question, file);
        }
    }
    const bool loaded = q != nullptr;
    if (loaded && !loadOnly)
        Place(std::move(q), script, isBranch, keepTop);
    if (loadOnly)
        m_interviewMode = savedMode;
    // Cleared after every attempt, even a failed one, so a back target applies to one Place at
    // most.
    m_pendingBackTarget.clear();
    return loaded;
}

namespace {

bool IsGlue(const Question& q) {
    return Contains(pf::upper(q.name), "AUDIT-GLUE-");
}

// A target back into the question's own script keeps the question on the stack to be asked
// again (answers true); a bare question name finishes it.
bool ApplyTargetRules(Question& q, const std::string& target) {
    // Example: in script "IV_DEP", "IV_DEP_Q3" keeps the question; "Q3" marks it done; "AD_X_Q1"
    // leaves it as it is and returns false.
    const std::size_t u = target.rfind('_');
    if (u == std::string::npos) {
        q.done = 1;
    } else if (pf::iequals(target.substr(0, u), q.script)) {
        q.done = 0;
        q.keep = 1;
        return true;
    }
    return false;
}

} // namespace

void InterviewEngine::RemoveFromStack(std::size_t position) {
    // Out-of-range positions are ignored.
    if (position >= Stack().size())
        return;
    if (m_current == Stack()[position].get())
        m_current = nullptr;
    Stack().erase(Stack().begin() + std::ptrdiff_t(position));
}

void InterviewEngine::AdvanceCopy(Question& q) {
    CFormManager* fm = m_modules.FormManager(q.copyContext.module);
    CFormCopy* copy = fm ? fm->FindFormCopy(m_copyContext.form, m_copyContext.copy) : nullptr;
    // The next copy is the one at the current copy's ordinal plus one: ordinal 2 looks for ordinal
    // 3. If there is none, nothing changes.
    CFormCopy* next = copy ? fm->GetFormCopy(m_copyContext.form, copy->GetOrdinal() + 1) : nullptr;
    if (!next)
        return;
    m_copyContext.module = q.copyContext.module;
    m_copyContext.copy = std::uint16_t(next->GetCopyNumber());
    q.copyContext.copy = m_copyContext.copy;
    if (m_copyNotify)
        m_copyNotify(m_copyContext);
}

bool InterviewEngine::FireCurrentConditions() {
    Question* q = currentQuestion();
    if (!q)
        return false;
    // The top index is taken before the loop, and the removal below runs only if that slot still
    // holds this question.
    const std::size_t top = Stack().size() - 1;
    // The question may be freed below; its lines are read from a copy.
    const std::vector<std::string> lines = q->conditions;
    for (const std::string& line : lines) {
        m_nextCopyMode = Contains(line, "HAVENEXTCOPY");
        const bool glue = IsGlue(*q);
        if (!glue && m_nextCopyMode) {
            m_copyContext.form = q->copyContext.form;
            m_copyContext.copy = q->copyContext.copy;
        }
        std::string target = line;
        if (!EvaluateCondition(target, *q))
            continue;
        // A question with no next-question lines that is not waiting leaves the stack once a line
        // fires, unless its target points back into its own script.
        bool drop = q->nextQuestions.empty() && !q->waiting;
        if (!glue && m_nextCopyMode)
            AdvanceCopy(*q);
        if (ApplyTargetRules(*q, target))
            drop = false;
        if (drop && top < Stack().size() && Stack()[top].get() == q)
            RemoveFromStack(top);
        if (LoadScript(target))
            return true;
        // A dropped question has no further lines to try.
        if (drop)
            return false;
    }
    return false;
}

bool InterviewEngine::FireNextAudit() {
    Question* q = currentQuestion();
    if (!q || q->nextAudit.empty())
        return false;
    ApplyTargetRules(*q, q->nextAudit);
    const std::string target = q->nextAudit;
    return LoadScript(target);
}

bool InterviewEngine::FireNextQuestions(Question& e, std::string& pending) {
    // Without a firing line the entry is left done. A target without "_" is qualified with the
    // entry's script and leaves it done; a full target leaves it undone, so a later walk revisits
    // it. A glue entry in next-copy mode also stays undone.
    e.done = 1;
    for (const std::string& line : e.nextQuestions) {
        m_nextCopyMode = Contains(line, "HAVENEXTCOPY");
        const bool glue = IsGlue(e);
        if (m_nextCopyMode && e.copyContext.form && e.copyContext.copy) {
            m_copyContext.form = e.copyContext.form;
            m_copyContext.copy = e.copyContext.copy;
        }
        std::string target = line;
        if (!EvaluateCondition(target, e))
            continue;
        e.done = 1;
        m_firedContext = e.copyContext;
        if (m_nextCopyMode) {
            if (glue)
                e.done = 0;
            AdvanceCopy(e);
        }
        if (target.find('_') == std::string::npos) {
            pending = e.script + "_" + target;
        } else {
            e.done = 0;
            pending = target;
        }
        return true;
    }
    return false;
}

bool InterviewEngine::WalkStack(bool& stop) {
    m_advancing = true;
    std::string pending;
    stop = false;
    bool result = false;
    // Walking down from the top means an erase at `i` leaves lower indices valid. Each visited
    // entry that does not fire overwrites `pending` with its own name, and the walk stops at the
    // first entry that fires or is waiting.
    for (std::size_t i = Stack().size(); i-- > 0 && !result;) {
        Question& e = *Stack()[i];
        const bool dropAfter = e.keep == 0;
        // A waiting entry is released and ends the walk without loading anything.
        if (e.waiting) {
            stop = true;
            result = true;
            e.waiting = 0;
            continue;
        }
        if (e.done == 0 && !e.nextQuestions.empty()) {
            result = FireNextQuestions(e, pending);
        } else {
            if (e.keep)
                e.done = 1;
            pending = e.script + "_" + e.name;
        }
        // Entries with keep 0 are removed after one visit.
        if (dropAfter)
            RemoveFromStack(i);
    }
    if (!pending.empty() && !stop)
        result = LoadScript(pending);
    return result;
}

bool InterviewEngine::GoNext() {
    // Example: the current question fires nothing, so WalkStack runs; if the stack had two entries
    // and the pass erased one without loading, the next pass runs on the remaining one.
    bool result = m_interviewMode ? FireCurrentConditions() : FireNextAudit();
    bool stop = false;
    while (!result && !Stack().empty()) {
        const std::size_t before = Stack().size();
        result = WalkStack(stop);
        // A pass that neither loaded nor shrank the stack would repeat itself for ever.
        if (!result && Stack().size() == before)
            break;
    }
    m_advancing = false;
    // A load stopped by a waiting entry still counts as no advance.
    return result && !stop;
}

void InterviewEngine::SetCopyContext(const Question& q, const CopyContext& context) {
    m_copyContext = context;
    // Only the topmost entry with the same historyId is updated. Entries without history all hold
    // 0, so the first of those from the top wins.
    for (auto it = Stack().rbegin(); it != Stack().rend(); ++it) {
        if ((*it)->historyId == q.historyId) {
            (*it)->copyContext = context;
            break;
        }
    }
    if (Question* current = currentQuestion(); current && current->historyId == q.historyId)
        current->copyContext = context;
    if (m_historyCopy)
        m_historyCopy(q, context);
}
