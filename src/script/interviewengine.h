#pragma once

#include "core/pagestack.h"
#include "core/question.h"
#include "script/conditionengine.h"
#include "script/textscript.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {
class ModuleSet;
}

// The interview's engine: the branch stack of questions, the copy the interview works on,
// and the script loader that reads questions from text scripts beside the program or from
// compiled entries of the modules' data files.
class InterviewEngine final : public qv::ConditionEngine {
public:
    // The history list's add operation for a question being placed; answers its id.
    using HistoryAdd = std::function<int(Question&)>;
    // Decides whether a firing audit condition's question is an alert to show.
    using AlertFilter = std::function<bool(const Question&)>;
    // Told the engine's copy context after a HAVENEXTCOPY line moved it to the next copy.
    using CopyNotify = std::function<void(const CopyContext&)>;
    // Told the copy a shown question works on, so that the history visit `q.historyId`
    // reopens that copy and not whatever copy the question's form rule would pick then.
    using HistoryCopy = std::function<void(const Question& q, const CopyContext&)>;

    // Scripts are looked up in `scriptDir` (trailing '/'); empty means the program directory.
    explicit InterviewEngine(const qv::ModuleSet& modules, std::string scriptDir = {});
    ~InterviewEngine() override;
    InterviewEngine(const InterviewEngine&) = delete;
    InterviewEngine& operator=(const InterviewEngine&) = delete;

    // Loads the question `name` names (SCRIPT_QUESTION, or a question of the current script)
    // and, unless loadOnly, places it on the branch stack. True when a question was loaded.
    bool LoadScript(const std::string& name, bool isBranch, bool keepTop, bool loadOnly) override;
    bool LoadScript(const std::string& name) { return LoadScript(name, false, false, false); }
    int CurrentCopyNumber() const override { return m_copyContext.copy; }

    // True when the file of that name (letter case aside) in the script folder can be read.
    bool ScriptFileExists(const std::string& fileName) const;

    // Evaluates a condition line of `q`; `line` is replaced by its target (maybe empty).
    bool EvaluateCondition(std::string& line, const Question& q);

    void setHistoryAdd(HistoryAdd add) { m_historyAdd = std::move(add); }
    void setAlertFilter(AlertFilter filter) { m_alertFilter = std::move(filter); }
    void setCopyNotify(CopyNotify notify) { m_copyNotify = std::move(notify); }
    void setHistoryCopy(HistoryCopy record) { m_historyCopy = std::move(record); }

    // Finds and loads the question after the current one: the current question's conditions
    // first, then the next-question lists of the branch stack from the top down. False when
    // no question follows, or when a waiting entry stopped the walk (its mark is cleared).
    bool GoNext();
    // The copy context becomes `context`, and so does the copy context of the topmost stack
    // entry (and of the current question) that belongs to the same history visit as `q`.
    void SetCopyContext(const Question& q, const CopyContext& context);
    // The copy context of the stack entry whose next-question line fired last.
    const CopyContext& firedContext() const { return m_firedContext; }
    // Set while a next walk goes down the branch stack.
    bool advancing() const { return m_advancing; }
    // Set while the line being evaluated holds HAVENEXTCOPY.
    bool nextCopyMode() const { return m_nextCopyMode; }

    const std::vector<std::unique_ptr<Question>>& branchStack() const { return m_pages->entries(); }
    // The branch stack lives in `pages` from now on (the application's, saved with the return);
    // null gives the engine its own again.
    void setPageStack(qv::PageStack* pages);
    // The question shown; null when it has left the stack (the stack was cleared or read back
    // from a return since).
    Question* currentQuestion() const;
    // Position of the topmost entry whose done is 0, or -1.
    int FindLastUndone() const;
    // Frees every question of the stack.
    void ClearStack();

    const std::string& currentScript() const { return m_currentScript; }
    void setCurrentScript(const std::string& script) { m_currentScript = script; }
    bool interviewMode() const { return m_interviewMode; }
    const CopyContext& copyContext() const { return m_copyContext; }
    void setCopyContext(const CopyContext& context) { m_copyContext = context; }
    const std::string& pendingBackTarget() const { return m_pendingBackTarget; }
    void setPendingBackTarget(const std::string& target) { m_pendingBackTarget = target; }
    // The script file kept open between loads.
    const TextScript& openScriptFile() const { return m_scriptFile; }

private:
    // Where one script's questions come from while loading.
    struct Source {
        std::string script; // as named, without ".ivs"
        int module = 0;
        bool text = false;
        std::string entry; // the compiled entry's bytes
        TextScript* file = nullptr;
    };

    bool OpenSource(const std::string& script, Source& source, TextScript& file);
    bool ReadFrom(Source& source, const std::string& name, Question& q);
    std::unique_ptr<Question> AuditWalk(Source& source, std::string wanted, TextScript& file);
    void PushPassed(std::unique_ptr<Question> q, const std::string& script);
    void Place(std::unique_ptr<Question> q, const std::string& script, bool isBranch, bool keepTop);
    bool FireCurrentConditions();
    bool FireNextAudit();
    // One pass of the stack walk; `stop` is set when a waiting entry ended it.
    bool WalkStack(bool& stop);
    bool FireNextQuestions(Question& e, std::string& pending);
    // Moves the engine's copy (and q's) to the copy after it, when there is one.
    void AdvanceCopy(Question& q);
    void RemoveFromStack(std::size_t position);

    qv::PageStack::Entries& Stack() { return m_pages->entries(); }

    const qv::ModuleSet& m_modules;
    std::string m_scriptDir;
    qv::PageStack m_ownPages;
    qv::PageStack* m_pages = &m_ownPages;
    // Compared with the stack's entries only: it may outlive the entry it pointed to.
    Question* m_current = nullptr;
    std::string m_currentScript;
    bool m_interviewMode = true;
    CopyContext m_copyContext;
    std::string m_pendingBackTarget;
    TextScript m_scriptFile;
    HistoryAdd m_historyAdd;
    AlertFilter m_alertFilter;
    CopyNotify m_copyNotify;
    HistoryCopy m_historyCopy;
    CopyContext m_firedContext;
    bool m_nextCopyMode = false;
    bool m_advancing = false;
    int m_loadDepth = 0;
};
