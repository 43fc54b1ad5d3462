#pragma once

#include "core/question.h"

#include <functional>
#include <optional>
#include <string>

class CMemDataFile;
class InterviewEngine;

namespace qv {
class ModuleSet;
}

// The interview view's side of the question flow, without a window: Continue, going to a
// question from the history or the steps panel, loading one by name, the step commands, and
// what happens to a question before it is shown (its form copy, its field assignments, a
// pending copy deletion). The view draws; this decides.
class InterviewFlow final {
public:
    // Step command ids.
    enum Step : int {
        Step1 = 116,
        Step2 = 117,
        Step3 = 118,
        Step4 = 119,
        Step5 = 120,
        Step6 = 121,
        Step7 = 123
    };
    // What the window adds: drawing a question, asking the page whether it may go on
    // (message 0x809), and opening the forms explorer when the interview has no next question.
    struct Hooks {
        std::function<void(Question&)> show;
        std::function<bool()> mayGoOn;
        std::function<void()> noNextQuestion;
    };

    InterviewFlow(InterviewEngine& engine, const qv::ModuleSet& modules);
    ~InterviewFlow();
    InterviewFlow(const InterviewFlow&) = delete;
    InterviewFlow& operator=(const InterviewFlow&) = delete;

    // `owner` names the window the hooks belong to: a window going away releases only its own.
    void setHooks(Hooks hooks, const void* owner = nullptr) {
        m_hooks = std::move(hooks);
        m_hookOwner = owner;
    }
    void releaseHooks(const void* owner) {
        if (owner == m_hookOwner)
            setHooks({});
    }
    // Told when a question's field assignments changed a value of the return.
    void setOnReturnChanged(std::function<void()> changed) { m_returnChanged = std::move(changed); }
    // The return whose line-item details go with a deleted copy; may be null.
    void setReturnFile(CMemDataFile* file) { m_returnFile = file; }

    // The user's "next". False when nothing new was shown.
    bool Continue();
    // Message 0x816: `h` names script and question.
    bool GoTo(const Question& h, bool isBranch, bool keepTop);
    // Message 0x805: a full name.
    bool LoadByName(const std::string& fullName);
    // A step command (116-123); false when its target could not be loaded.
    bool RunStep(int command);
    // The question a step command loads, by the return's modules and flags.
    static std::string StepTarget(const qv::ModuleSet& modules, int command);

    // Prepares `q` (form copy, field assignments, a pending deletion) and shows it.
    void Show(Question& q);
    // The current question's field assignments on the view's copy, or their inverse.
    void ApplySetFields(const Question& q, bool invert);

    InterviewEngine& engine() { return m_engine; }
    const CopyContext& copyContext() const { return m_copy; }
    void setCopyContext(const CopyContext& context) { m_copy = context; }
    int historyId() const { return m_historyId; }
    void setHistoryId(int id) { m_historyId = id; }
    // A copy a page command chose for the next question.
    void setPendingCopy(const CopyContext& context) { m_pendingCopy = context; }
    // The next shown question keeps the view's copy instead of setting up its own.
    void setSetUpOnShow(bool on) { m_setUpOnShow = on; }
    // IDC_DELETEFORM: Continue, deleting `context` when the next page is shown.
    bool ContinueDeleting(const CopyContext& context);
    bool deleting() const { return m_deleting; }

private:
    void SetUpForm(Question& q);
    bool StepOneDone() const;
    void MarkStepOneDone();

    InterviewEngine& m_engine;
    const qv::ModuleSet& m_modules;
    Hooks m_hooks;
    const void* m_hookOwner = nullptr;
    std::function<void()> m_returnChanged;
    CMemDataFile* m_returnFile = nullptr;
    CopyContext m_copy;
    int m_historyId = 0;
    std::optional<CopyContext> m_pendingCopy;
    bool m_setUpOnShow = false;
    bool m_deleting = false;
    CopyContext m_deleteContext;
};
