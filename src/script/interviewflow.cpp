/*
 * Runs the interview view's question flow on top of the engine. Continue asks the engine for each
 * next question, passes glue questions by applying their field assignments and form setup, and
 * hands the first other question to Show. GoTo, LoadByName and RunStep load a named question
 * directly and also end in Show. Show sets up the question's form copy or adopts the view's copy,
 * applies its field assignments, carries out a pending copy deletion on a page question, and then
 * calls the window's show hook. The engine reports copy moves back through the callback set in the
 * constructor, which keeps m_copy current.
 */
#include "script/interviewflow.h"

#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/text.h"
#include "script/condition.h"
#include "script/formcreation.h"
#include "script/interviewengine.h"
#include "script/moduleset.h"
#include "script/setfields.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace {

// Glue questions chained to each other must not hold Continue for ever.
constexpr int kMaxPassedGlue = 1000;

constexpr const char* kStepOneQuestion =
    "You haven't completed Step 1. Basic Information.\r\n"
    "Completing the steps in order can make completing your \r\n"
    "return faster and easier."
    " \r\n\r\n Would you like to start with Step 1 now?";

// The marker may stand anywhere in the name, in any letter case, so "Step_audit-glue-2" counts as
// glue.
bool IsGlue(const Question& q) {
    return pf::upper(q.name).find("AUDIT-GLUE-") != std::string::npos;
}

// Goes from module 1 to form USFInterviewA, to its copy 1, to field Step1Comp; a null or 0 at any
// step gives null, which StepOneDone reads as done.
CField* StepOneField(const qv::ModuleSet& modules) {
    CFormManager* fed = modules.FormManager(1);
    const int form = fed ? fed->FindForm("USFInterviewA") : 0;
    CFormCopy* copy = form ? fed->FindFormCopy(form, 1) : nullptr;
    const int field = copy ? fed->FindField(form, "Step1Comp", 0) : 0;
    return field ? copy->GetField(field) : nullptr;
}

// Positions run from 1 to Count inclusive, matching the 1-based module numbering.
int ActiveModules(const qv::ModuleSet& modules) {
    int n = 0;
    for (int p = 1; p <= modules.Count(); ++p)
        n += modules.IsActive(p) ? 1 : 0;
    return n;
}

} // namespace

InterviewFlow::InterviewFlow(InterviewEngine& engine, const qv::ModuleSet& modules)
    : m_engine(engine), m_modules(modules) {
    // The engine calls this after a HAVENEXTCOPY line moves its copy, so later form setup and
    // field assignments use the new copy. The destructor clears the callback because the lambda
    // holds this.
    m_engine.setCopyNotify([this](const CopyContext& context) { m_copy = context; });
}

InterviewFlow::~InterviewFlow() {
    m_engine.setCopyNotify({});
}

bool InterviewFlow::Continue() {
    pf::WaitCursor wait;
    // When the page's mayGoOn hook answers false, the engine is not moved at all.
    if (m_hooks.mayGoOn && !m_hooks.mayGoOn())
        return false;
    // At most kMaxPassedGlue glue questions are passed in one call. Running out returns false,
    // with the last glue question current and nothing shown.
    for (int passed = 0; passed < kMaxPassedGlue; ++passed) {
        if (!m_engine.GoNext()) {
            if (m_hooks.noNextQuestion)
                m_hooks.noNextQuestion();
            return false;
        }
        Question* q = m_engine.currentQuestion();
        if (!q)
            return false;
        m_historyId = q->historyId;
        // A copy chosen by a page command replaces the question's own copy once, and is then
        // dropped.
        if (m_pendingCopy) {
            q->copyContext = *m_pendingCopy;
            m_pendingCopy.reset();
        }
        if (!IsGlue(*q)) {
            Show(*q);
            return true;
        }
        // Glue is never shown: it sets its fields and copy and hands on at once.
        q->done = 0;
        ApplySetFields(*q, false);
        SetUpForm(*q);
    }
    return false;
}

// m_deleting is on only while this Continue runs, so Show deletes the copy only if this call
// reaches a page. Later Show calls leave the stored context alone.
bool InterviewFlow::ContinueDeleting(const CopyContext& context) {
    m_deleteContext = context;
    m_deleting = true;
    const bool shown = Continue();
    m_deleting = false;
    return shown;
}

bool InterviewFlow::GoTo(const Question& h, bool isBranch, bool keepTop) {
    // The engine takes script and question joined by "_", so script "IV_X" and question "Q1" load
    // "IV_X_Q1".
    const std::string name = h.script + "_" + h.name;
    Question* cur = m_engine.currentQuestion();
    const bool sameScript = cur && pf::iequals(cur->script, h.script);
    // When branching within the current script, the current question's field assignments are
    // undone (inverted) unless the top is kept. The walk then reopens each ancestor found through
    // the parentTarget chain and marks passed glue entries done.
    if (isBranch && sameScript) {
        if (!keepTop && !cur->setFields.empty())
            ApplySetFields(*cur, true);
        // The ancestors of h are asked again on the way forward.
        std::string target = h.parentTarget;
        const auto& stack = m_engine.branchStack();
        std::size_t from = stack.size();
        // Without keepTop the top entry, the question being left, is not part of the walk.
        if (!keepTop && from > 0)
            --from;
        // The i-- > 0 form visits from-1 down to 0 without the unsigned index wrapping.
        for (std::size_t i = from; i-- > 0;) {
            Question& e = *stack[i];
            if (pf::iequals(e.script + "_" + e.name, target)) {
                e.done = 0;
                e.reopened = 1;
                target = e.parentTarget;
            } else if (pf::upper(e.name).find("AUDIT-GLUE") != std::string::npos) {
                e.done = 1;
            }
        }
    } else if (isBranch && cur && keepTop) {
        cur->done = 1;
    }
    // A plain go-to within the same script clears done on a question marked keep, so that it is
    // asked again.
    if (!isBranch && sameScript && cur->keep)
        cur->done = 0;
    if (!m_engine.LoadScript(name, isBranch, keepTop, false))
        return false;
    Question* q = m_engine.currentQuestion();
    // A branch takes over the history entry's parent chain, history id and copy, so the reopened
    // question works on the copy it had when it was first shown.
    if (isBranch) {
        q->parentTarget = h.parentTarget;
        q->historyId = h.historyId;
        q->copyContext = h.copyContext;
    }
    m_historyId = q->historyId;
    Show(*q);
    return true;
}

bool InterviewFlow::LoadByName(const std::string& fullName) {
    if (!m_engine.LoadScript(fullName))
        return false;
    Question* q = m_engine.currentQuestion();
    m_historyId = q->historyId;
    Show(*q);
    return true;
}

bool InterviewFlow::StepOneDone() const {
    CField* field = StepOneField(m_modules);
    // A missing field counts as done, so a return without that form never brings up the step-one
    // prompt.
    return !field || field->IsSet();
}

void InterviewFlow::MarkStepOneDone() {
    if (CField* field = StepOneField(m_modules)) {
        field->SetChecked(1);
        field->SetFlag(FF_ENTERED | FF_HASVALUE, 1);
        field->Refresh();
        if (m_returnChanged)
            m_returnChanged();
    }
}

// Each step maps to a fixed question name, except step 4. With more than one active module, step 4
// goes to the state question page. Otherwise the first code whose LivesIn flag is set picks its
// own page, e.g. "IL" gives "IV_USINTERVIEW_Step4il" while "SC" stays upper case. Unknown commands
// give an empty string.
std::string InterviewFlow::StepTarget(const qv::ModuleSet& modules, int command) {
    switch (command) {
    case Step1:
        return "IV_USInterview_Step1";
    case Step2:
        return "IV_USInterview_Step2";
    case Step3:
        return "IV_USInterview_Step3";
    case Step4: {
        if (ActiveModules(modules) > 1)
            return "IV_USInterview_StateQnA";
        CFormManager* fed = modules.FormManager(1);
        for (const std::string& code : qv::IncomeTaxStateCodes()) {
            if (fed && fed->GetFieldFlag(("LivesIn" + code).c_str()))
                return "IV_USINTERVIEW_Step4" + (code == "SC" ? code : pf::lower(code));
        }
        return "IV_USInterview_Step4NoState";
    }
    case Step5:
        return "IV_USInterview_Step5";
    case Step6:
        return "IV_USInterview_Step6";
    case Step7:
        return "IV_USInterview_Step7";
    default:
        return {};
    }
}

bool InterviewFlow::RunStep(int command) {
    // Any step but step 1 first checks step 1. Answering Yes runs step 1 instead, and No marks
    // step 1 done so that the prompt does not come back.
    if (command != Step1 && !StepOneDone()) {
        if (pf::messageBox(kStepOneQuestion, pf::MB_YESNO | pf::MB_ICONQUESTION) == pf::IDYES)
            command = Step1;
        else
            MarkStepOneDone();
    }
    const std::string target = StepTarget(m_modules, command);
    if (target.empty())
        return false;
    // Before step 5 loads, copy 1 of the audit form is prepared, when that form and copy exist.
    if (command == Step5) {
        CFormManager* fed = m_modules.FormManager(1);
        const int audit = fed ? fed->FindForm("USFAudit") : 0;
        if (CFormCopy* copy = audit ? fed->FindFormCopy(audit, 1) : nullptr)
            copy->Prepare();
    }
    if (!m_engine.LoadScript(target))
        return false;
    Question* q = m_engine.currentQuestion();
    m_historyId = q->historyId;
    Show(*q);
    return true;
}

void InterviewFlow::SetUpForm(Question& q) {
    FormSetup setup(m_modules);
    // SetUpFormRec may change m_copy. Only when it answers true is the engine's copy moved,
    // together with the stack entry of q's history visit.
    if (setup.SetUpFormRec(q, m_copy, m_pendingCopy ? &*m_pendingCopy : nullptr))
        m_engine.SetCopyContext(q, m_copy);
}

void InterviewFlow::ApplySetFields(const Question& q, bool invert) {
    // The step marks set on the way out of a page are part of the return: a change of them
    // after the last save must be asked about when the return closes.
    if (SetFields::Apply(m_modules, q.setFields, invert, m_copy.copy) && m_returnChanged)
        m_returnChanged();
}

void InterviewFlow::Show(Question& q) {
    // The flag is one-shot: the question adopts the view's current copy instead of running its own
    // form setup, and the next Show sets up normally.
    if (m_setUpOnShow) {
        m_engine.SetCopyContext(q, m_copy);
        m_setUpOnShow = false;
    } else {
        SetUpForm(q);
    }
    if (!q.setFields.empty())
        ApplySetFields(q, false);
    // Deletion waits for a question whose windows include the HTML page window, so other questions
    // pass by. Resetting the context makes the copy be deleted only once.
    const bool page = pf::upper(q.windows).find("ID_HTMLWND") != std::string::npos;
    if (page && m_deleting && m_deleteContext.form) {
        FormCreation::DeleteCopy(m_modules, m_returnFile, m_deleteContext);
        m_deleteContext = CopyContext();
    }
    if (m_hooks.show)
        m_hooks.show(q);
}
