/*
 * Hosts one form page window and routes the form commands to it. The constructor wires the page's
 * callbacks back into the view. Through them the view marks the document modified, keeps the
 * history entry's field in step, and forwards exit, supporting-form, override and explanation
 * requests. InitialUpdate or Reopen decide which copy the page opens. The copy commands rebuild
 * the sibling list on every call instead of caching it. RunCommand gates each command through
 * IsCommandEnabled, then acts through the page, the editor or the hooks the application fills in.
 * Several actions end by sending the page UM_MOVE_FIELD and repainting its viewport.
 */
#include "views/formsview.h"

#include "core/appcontext.h"
#include "core/appseams.h"
#include "core/appsettings.h"
#include "fields/fieldactions.h"
#include "fields/fieldedit.h"
#include "fields/fieldstore.h"
#include "fields/linetrace.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"
#include "platform/document.h"
#include "views/explaindlg.h"
#include "views/formpagewnd.h"
#include "views/layoutprinter.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace qv {
namespace {

// Sent to the frame once, from the constructor, with no parameters.
constexpr unsigned kFrameViewCreated = 0x80D;

} // namespace

CFormsView::CFormsView(CModuleList& modules, QWidget* parent, pf::MsgTarget* frame)
    : QWidget(parent), m_modules(modules), m_frame(frame),
      m_page(new CFormPageWnd(modules, this, this, frame, true)) {
    setFocusPolicy(Qt::StrongFocus);
    // The page already exists when the frame is told; a null frame skips the message.
    if (m_frame)
        pf::sendMessage(m_frame, kFrameViewCreated);
    m_page->onMarkModified = [this] { markModified(); };
    // Writes the page's new field into the history entry the page is tied to, so going back in
    // history returns to that field; a negative index, or one past the list's end, is ignored.
    m_page->onFieldChanged = [this](const FieldRef& ref) {
        const int index = m_page->historyIndex();
        if (m_history && index >= 0 && std::size_t(index) < m_history->size())
            m_history->at(std::size_t(index)).ref = ref;
    };
    m_page->onExit = [this] { RunCommand(formcmd::IdExitButton); };
    m_page->onOpenSupportingForm = [this] { return OpenSupportingForm(); };
    // Without an overridePrompt hook the answer is 0.
    m_page->onOverridePrompt = [this](CField& field) {
        return overridePrompt ? overridePrompt(field) : 0;
    };
    m_page->onExplain = [this](CField& field) { ShowExplanation(field); };
}

CFormsView::~CFormsView() {
    // Records this view as the last one opened whenever the view is destroyed.
    settings::writeString("DATA", "LAST VIEW OPENED", "Formview");
}

const FieldRef& CFormsView::fieldRef() const {
    // Once the page has loaded or holds a copy, its reference is the live one; before that, the
    // reference given through setFieldRef or built by InitialUpdate is returned.
    return m_page->isLoaded() || m_page->copy() ? m_page->fieldRef() : m_ref;
}

CTaxModule* CFormsView::module() const {
    return m_page->module();
}

void CFormsView::setHistoryIndex(int index) {
    m_page->setHistoryIndex(index);
}

void CFormsView::InitialUpdate() {
    // Without a reference from setFieldRef, defaults to copy 1 of the form named USF1040 in module
    // 1; if that module or its form manager is missing, the form stays as FieldRef{} left it.
    if (!m_hasRef) {
        m_ref = FieldRef{};
        m_ref.module = 1;
        CTaxModule* federal = m_modules.GetByNumber(1);
        if (federal && federal->formManager())
            m_ref.form = std::uint16_t(federal->formManager()->FindForm("USF1040"));
        m_ref.copy = 1;
        m_hasRef = true;
        // The default place is added to the history and made current there, and the page is tied
        // to the same entry so its field changes land in it.
        if (m_history && federal) {
            HistoryEntry entry;
            entry.kind = HistoryEntry::FieldVisit;
            entry.title = federal->GetFormTitle(m_ref.form);
            entry.module = federal->GetModuleName();
            entry.ref = m_ref;
            const int index = m_history->add(entry);
            m_history->setIndex(index);
            m_page->setHistoryIndex(index);
        }
    }
    // Runs with or without the default, so a reference given through setFieldRef is opened here
    // too.
    m_page->OpenCopy(m_ref);
    m_page->setFocus();
}

void CFormsView::Reopen(const FieldRef& ref) {
    const FieldRef& shown = m_page->fieldRef();
    if (m_page->copy() && shown.module == ref.module && shown.form == ref.form &&
        shown.copy == ref.copy) {
        // The same copy: closing it first could delete it when it holds nothing yet.
        pf::sendMessage(m_page, pf::UM_GOTO_FIELD, ref.field, ref.form);
        return;
    }
    // A different place: the shown page is closed before the view's reference is replaced and the
    // new copy is opened.
    pf::sendMessage(m_page, pf::UM_CLOSE_PAGE);
    setFieldRef(ref);
    m_page->OpenCopy(ref);
    m_page->setFocus();
}

void CFormsView::resizeEvent(QResizeEvent*) {
    m_page->setGeometry(rect());
}

void CFormsView::focusInEvent(QFocusEvent*) {
    // Focus goes to the editor only when the page reports it shown and the editor itself is
    // visible; otherwise the page takes it.
    if (m_page->editorVisible())
        m_page->editor()->isVisible() ? m_page->editor()->setFocus() : m_page->setFocus();
    else
        m_page->setFocus();
}

void CFormsView::markModified() {
    if (pf::Document* doc = document())
        doc->setModifiedFlag(true);
}

void CFormsView::reloadField(bool repaint) {
    // Clearing the text and its modified mark drops what was being typed before the current
    // control, if any (index above 0), is focused again.
    m_page->editor()->clear();
    m_page->editor()->setModified(false);
    if (m_page->currentControl() > 0)
        m_page->FocusControl(m_page->currentControl(), false);
    if (repaint)
        m_page->viewport()->update();
}

void CFormsView::onUpdate(pf::View*, long hint) {
    // Hint 2 reloads without a repaint, 16 reloads and repaints the viewport, and 1 goes to the
    // pane hook when it is set; any other hint does nothing.
    if (hint == 2)
        reloadField(false);
    else if (hint == 16)
        reloadField(true);
    else if (hint == 1 && passToPane)
        passToPane(hint);
}

// Answers queries sent to the view: the field reference packed by CFieldEdit, a command's result
// as 1 or 0, and the module pointer cast to LRESULT, which the toolbar casts back. Unknown
// messages return 0.
pf::LRESULT CFormsView::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) {
    switch (msg) {
    case pf::UM_GET_FIELD_REF:
        return CFieldEdit::PackFieldRef(fieldRef());
    case CFieldEdit::kWmCommand:
        return RunCommand(int(wparam)) ? 1 : 0;
    case pf::UM_GET_MODULE:
        return reinterpret_cast<pf::LRESULT>(module());
    case pf::UM_COMMIT_FIELD:
        // Forwarded unchanged, so the sender gets the page's own commit answer.
        return pf::sendMessage(m_page, msg, wparam, lparam);
    case pf::UM_VALUE_STORED:
        // The view itself has nothing to refresh; the frame's indicators do.
        if (m_frame)
            pf::sendMessage(m_frame, pf::UM_VALUE_STORED);
        return 1;
    default:
        return 0;
    }
}

// ---- copies ------------------------------------------------------------------------------

std::vector<CFormCopy*> CFormsView::siblings(int* position) const {
    std::vector<CFormCopy*> list;
    *position = 0;
    CFormCopy* copy = m_page->copy();
    CTaxModule* mod = module();
    CFormManager* fm = mod ? mod->formManager() : nullptr;
    if (!copy || !fm)
        return list;
    const int form = m_page->fieldRef().form;
    // A child copy's siblings are its parent's children of this form; a top-level copy's siblings
    // are all top-level copies of the form. Both are fetched 1-based in the manager's order.
    if (CFormCopy* parent = copy->GetParentCopy()) {
        const int count = fm->GetChildCopyCount(parent, form);
        for (int i = 1; i <= count; ++i)
            list.push_back(fm->GetChildCopy(parent, form, i));
    } else {
        const int count = fm->GetCopyCount(form);
        for (int i = 1; i <= count; ++i)
            list.push_back(fm->GetFormCopy(form, i));
    }
    const auto it = std::find(list.begin(), list.end(), copy);
    *position = it == list.end() ? 0 : int(it - list.begin()) + 1;
    return list;
}

bool CFormsView::HasPreviousCopy() const {
    int position = 0;
    siblings(&position);
    return position > 1;
}

bool CFormsView::HasNextCopy() const {
    int position = 0;
    const std::vector<CFormCopy*> list = siblings(&position);
    return position > 0 && position < int(list.size());
}

bool CFormsView::openCopyAt(int delta) {
    int position = 0;
    const std::vector<CFormCopy*> list = siblings(&position);
    const int to = position + delta;
    // From position 2 of 3, delta -1 gives to = 1 and opens list[0]; delta +1 from position 3
    // gives 4, beyond the list, so nothing opens. A null entry also stops it.
    if (position == 0 || to < 1 || to > int(list.size()) || !list[std::size_t(to - 1)])
        return false;
    FieldRef ref = m_page->fieldRef();
    ref.copy = std::uint16_t(list[std::size_t(to - 1)]->GetCopyNumber());
    ref.field = 0;
    // False when openForm is unset or reports that the copy was not shown.
    return openForm && openForm(ref, OF_ROOT);
}

bool CFormsView::PreviousCopy() {
    return openCopyAt(-1);
}

bool CFormsView::NextCopy() {
    return openCopyAt(1);
}

bool CFormsView::CanAddCopy() const {
    CFormCopy* copy = m_page->copy();
    CTaxModule* mod = module();
    CFormManager* fm = mod ? mod->formManager() : nullptr;
    if (!copy || !fm)
        return false;
    const int form = m_page->fieldRef().form;
    if (CFormCopy* parent = copy->GetParentCopy()) {
        // A child copy is bounded per parent: the limit depends on the parent's form, and forms
        // made from a federal parent take it from GetMaxFederalChildCopies instead.
        const int parentForm = parent->GetFormIndex();
        const int most = fm->IsMadeFromFederalParent(form)
                             ? fm->GetMaxFederalChildCopies(parentForm, form)
                             : fm->GetMaxChildCopies(parentForm, form);
        return fm->GetChildCopyCount(parent, form) < most;
    }
    // A top-level copy is bounded by the form's own maximum count.
    return fm->GetCopyCount(form) < fm->GetMaxCopies(form);
}

bool CFormsView::NewCopy() {
    CTaxModule* mod = module();
    CFormManager* fm = mod ? mod->formManager() : nullptr;
    if (!fm || !openForm)
        return false;
    FieldRef ref = m_page->fieldRef();
    // Copy 0 asks openForm for a new copy. Forms made from a parent, federal or not, are created
    // as a sibling under the shown copy's parent; others are created at the top level.
    ref.copy = 0;
    ref.field = 0;
    const bool fromParents =
        fm->IsMadeFromParent(ref.form) || fm->IsMadeFromFederalParent(ref.form);
    return openForm(ref, fromParents ? OF_SIBLING : OF_ROOT);
}

bool CFormsView::OpenSupportingForm() {
    if (!chooseSupportingForm || !openForm)
        return false;
    FieldRef ref = m_page->fieldRef();
    // The current field's number goes into the reference the dialog receives; with no current
    // field, the page's own field stays.
    if (CField* field = m_page->currentField())
        ref.field = std::uint16_t(field->GetFieldNumber());
    const std::optional<SupportingPick> pick = chooseSupportingForm(ref);
    if (!pick)
        return false;
    // OF_CHILD is used only for a new copy (number 0) that the dialog ties to the field's copy; an
    // existing copy, or a new unparented one, opens with OF_ROOT.
    const int flags = pick->ref.copy == 0 && pick->childOfFieldCopy ? OF_CHILD : OF_ROOT;
    return openForm(pick->ref, flags);
}

bool CFormsView::PrintCopy() {
    CTaxModule* mod = module();
    CFormCopy* copy = m_page->copy();
    if (!mod || !copy)
        return false;
    // Through print selection when printing is in the program: its dialog, the official
    // page when the form has one, else the screen layout.
    if (AppContext* app = AppContext::instance(); app && app->seams().printForm) {
        app->seams().printForm(m_page->fieldRef());
        return true;
    }
    // Fallback: the layout printer loads the copy's layout and prints it onto the job printer; a
    // failed load returns false before anything prints.
    CLayoutPrinter printer;
    if (!printer.load(*mod, m_page->fieldRef().form, *copy))
        return false;
    return printer.print(*pf::jobPrinter(), CLayoutPrinter::dateTimeSetting());
}

bool CFormsView::CloseForm() {
    // A zero answer to the commit means the value was refused: the page is sent UM_MOVE_FIELD 2,
    // the form stays open and onCloseForm is not called.
    if (pf::sendMessage(m_page, pf::UM_COMMIT_FIELD, 1, 1) == 0) {
        pf::sendMessage(m_page, pf::UM_MOVE_FIELD, 2);
        return false;
    }
    if (onCloseForm)
        onCloseForm();
    return true;
}

bool CFormsView::ShowExplanation(CField& field) {
    // The trace is of the last calculation: the amount being typed is stored (and calculated)
    // first. A refused amount keeps the focus and its message; nothing is explained then.
    if (!m_page->StoreCurrent())
        return false;
    TraceLine trace;
    std::string error;
    // No trace means no dialog and a false result.
    if (!CLineTrace(m_modules).Build(&field, trace, error))
        return false;
    // One dialog at a time: the QPointer becomes null once an earlier dialog has been closed and
    // deleted, so only a live one is closed here.
    if (m_explanation)
        m_explanation->close();
    auto* dialog = new CExplainDlg(std::move(trace), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->goTo = [this](const FieldRef& ref) {
        // A link first goes through openForm; when that hook is missing or does not show the
        // place, this view reopens it itself.
        if (!openForm || !openForm(ref, OF_ROOT))
            Reopen(ref);
    };
    m_explanation = dialog;
    // The dialog is placed beside the line the page reports on screen.
    dialog->showBeside(m_page->currentLineOnScreen());
    return true;
}

// ---- commands ----------------------------------------------------------------------------

const std::vector<int>& CFormsView::commandIds() {
    // Built once on first use and shared by every call; it lists each formcmd id.
    static const std::vector<int> ids = {
        formcmd::IdCopy,
        formcmd::IdCut,
        formcmd::IdPaste,
        formcmd::IdAddDetails,
        formcmd::IdAddDetailsButton,
        formcmd::IdSupportingForm,
        formcmd::IdSupportingFormButton,
        formcmd::IdOverrideField,
        formcmd::IdClearOverride,
        formcmd::IdMarkEstimate,
        formcmd::IdCalculator,
        formcmd::IdNewCopy,
        formcmd::IdPreviousCopy,
        formcmd::IdNextCopy,
        formcmd::IdPrintCopy,
        formcmd::IdPrintForm,
        formcmd::IdPrintPreview,
        formcmd::IdCloseForm,
        formcmd::IdExitButton,
        formcmd::IdFormHelp,
        formcmd::IdWhyThisAmount,
    };
    return ids;
}

bool CFormsView::IsCommandEnabled(int id) const {
    CField* field = m_page->currentField();
    // Editing means the editor is shown within the page's viewport; the clipboard commands need
    // it.
    const bool editing = m_page->editor()->isVisibleTo(m_page->viewport());
    switch (id) {
    case formcmd::IdCopy:
    case formcmd::IdCut:
        return editing && m_page->editor()->hasSelectedText();
    case formcmd::IdPaste:
        return editing;
    case formcmd::IdAddDetails:
    case formcmd::IdAddDetailsButton: {
        // Details apply to a field of any type except check, option and choice fields.
        const int type = field ? field->GetType() : 0;
        return field && type != FT_CHECK && type != FT_OPTION && type != FT_CHOICE;
    }
    case formcmd::IdSupportingForm:
    case formcmd::IdSupportingFormButton:
        return field && field->TestFlag(FF_SUPPORTED);
    case formcmd::IdOverrideField:
        // Override needs a calculated field that fails the test of the combined enterable,
        // overridden and protected mask.
        return field && field->TestFlag(FF_CALCULATED) &&
               !field->TestFlag(FF_ENTERABLE | FF_OVERRIDDEN | FF_PROTECTED);
    case formcmd::IdClearOverride:
        return field && field->TestFlag(FF_OVERRIDDEN);
    case formcmd::IdMarkEstimate:
        // An estimate can be marked only on a field that fails the test of the combined
        // overridden, protected and calculated mask.
        return field && !field->TestFlag(FF_OVERRIDDEN | FF_PROTECTED | FF_CALCULATED);
    case formcmd::IdNewCopy:
        return CanAddCopy();
    case formcmd::IdPreviousCopy:
        return HasPreviousCopy();
    case formcmd::IdNextCopy:
        return HasNextCopy();
    case formcmd::IdFormHelp:
        // Form help is listed but disabled, so RunCommand returns false for it.
        return false;
    case formcmd::IdWhyThisAmount:
        return m_page->CanExplain(field);
    case formcmd::IdCalculator:
    case formcmd::IdPrintCopy:
    case formcmd::IdPrintForm:
    case formcmd::IdPrintPreview:
    case formcmd::IdCloseForm:
    case formcmd::IdExitButton:
        return true;
    default:
        return false;
    }
}

bool CFormsView::IsCommandChecked(int id) const {
    CField* field = m_page->currentField();
    // Only the estimate command has a checked state, and it comes from the field's estimated flag.
    return id == formcmd::IdMarkEstimate && field && field->TestFlag(FF_ESTIMATED);
}

bool CFormsView::RunCommand(int id) {
    // The enabled test comes first: a disabled command returns false, and for the details,
    // override, clear and estimate cases the enabling has already required a current field.
    if (!IsCommandEnabled(id))
        return false;
    CField* field = m_page->currentField();
    StoreContext context;
    // Lets the store helpers flag the document as modified.
    context.markModified = [this] { markModified(); };
    CFieldEdit* edit = m_page->editor();
    switch (id) {
    case formcmd::IdCopy:
    case formcmd::IdCut:
    case formcmd::IdPaste:
        // Through the editor: pasting into a calculated field asks for the override first.
        return edit->OnCommand(id);
    case formcmd::IdAddDetails:
    case formcmd::IdAddDetailsButton:
        if (onDetails)
            onDetails(*field);
        return true;
    case formcmd::IdSupportingForm:
    case formcmd::IdSupportingFormButton:
        return OpenSupportingForm();
    case formcmd::IdOverrideField:
        // The same path as the editor's context menu: the e-file question where it applies,
        // then the move that keeps the box and the modified mark.
        CFieldActions(edit, field, edit->Host(), m_page).OverrideField();
        return true;
    case formcmd::IdClearOverride:
        // The recalculated value is shown again; what the editor held is not stored back.
        qv::ClearOverride(*field, context);
        edit->setModified(false);
        pf::sendMessage(m_page, pf::UM_MOVE_FIELD, 2);
        m_page->viewport()->update();
        return true;
    case formcmd::IdMarkEstimate:
        // The toggle is stored through the context; then the page moves on and repaints to show
        // the changed mark.
        ToggleEstimate(*field, context);
        pf::sendMessage(m_page, pf::UM_MOVE_FIELD, 2);
        m_page->viewport()->update();
        return true;
    case formcmd::IdCalculator:
        if (onCalculator)
            onCalculator();
        return true;
    case formcmd::IdNewCopy:
        return NewCopy();
    case formcmd::IdPreviousCopy:
        return PreviousCopy();
    case formcmd::IdNextCopy:
        return NextCopy();
    case formcmd::IdPrintCopy:
    case formcmd::IdPrintForm:
        // Both print commands print the current copy the same way.
        return PrintCopy();
    case formcmd::IdPrintPreview: {
        // The preview draws on the job printer, which this unique_ptr keeps alive until the dialog
        // returns.
        const std::unique_ptr<QPrinter> shown = pf::jobPrinter();
        QPrintPreviewDialog preview(shown.get(), this);
        // Each paint request loads the copy's layout afresh; if the module, copy or layout is
        // missing, nothing is drawn.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
            CLayoutPrinter layout;
            if (module() && m_page->copy() &&
                layout.load(*module(), m_page->fieldRef().form, *m_page->copy()))
                layout.print(*printer, CLayoutPrinter::dateTimeSetting());
        });
        pf::execDialog(preview);
        return true;
    }
    case formcmd::IdCloseForm:
    case formcmd::IdExitButton:
        // Closing and exiting share one path: commit first, then onCloseForm.
        return CloseForm();
    case formcmd::IdWhyThisAmount:
        // The field is the one IsCommandEnabled passed to CanExplain.
        return ShowExplanation(*field);
    default:
        return false;
    }
}

} // namespace qv
