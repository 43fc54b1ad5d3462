/*
 * Carries out the field commands of an in-place editor for one field, using its editor widget, the
 * host that answers questions about the return, and the owner that receives move messages.
 * TextChangeAllowed is the gate before any edit. It refuses a protected field with a message and
 * sends a field that needs an override to AskOverride, which asks the user and then overrides
 * through qv::OverrideField. Every command that changes the field's status ends in statusChanged,
 * which tells the host and recolours a CFieldEdit editor. IsEnabled decides the Edit menu's item
 * states from the field's flags, and BuildEditMenu builds the pop-up from those answers.
 */
#include "fields/fieldactions.h"

#include "fields/fieldedit.h"
#include "fields/fieldedithost.h"
#include "fields/fieldformat.h"
#include "fields/fieldstore.h"
#include "fields/overridedlg.h"
#include "fields/overridewarningdlg.h"
#include "modules/efilemodules.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <quorva/field.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

CFieldActions::CFieldActions(QWidget* editor, CField* field, CFieldEditHost& host,
                             pf::MsgTarget* owner)
    : m_editor(editor), m_field(field), m_host(host), m_owner(owner) {}

bool CFieldActions::CanEfile() const {
    // Without a field there is no module to ask about, so the answer is false.
    return m_field && IsEfileModule(m_host.ModuleName(*m_field));
}

bool CFieldActions::AskOverride(int formIndex) {
    if (!m_field)
        return false;
    // In the form pane there are two questions. The e-file question comes only after a Yes to the
    // warning, because `||` short-circuits. A No to either one returns the focus to the editor and
    // refuses the change.
    if (m_host.InFormPane()) {
        COverrideWarningDlg warning(m_editor);
        if (pf::execDialog(warning) != pf::IDYES ||
            (CanEfile() &&
             pf::messageBox(kEfileQuestion, pf::MB_YESNO | pf::MB_ICONWARNING) != pf::IDYES)) {
            if (m_editor)
                m_editor->setFocus();
            return false;
        }
    } else {
        COverrideDlg dialog(*m_field, formIndex, m_host, m_editor);
        const int answer = pf::execDialog(dialog);
        // COverrideDlg has three outcomes: open the supporting form, override, or anything else,
        // which counts as cancel.
        if (answer == COverrideDlg::IdOpenSupportingForm) {
            // The focus returns to the editor only when opening fails, so a newly opened form
            // keeps the focus. The change is refused either way.
            if (!m_host.OpenSupportingForm(*m_field) && m_editor)
                m_editor->setFocus();
            return false;
        }
        if (answer != COverrideDlg::IdOverrideValue) {
            if (m_editor)
                m_editor->setFocus();
            return false;
        }
    }
    // The store context sends the modified mark through the host. When OverrideField fails, false
    // is returned and statusChanged is not called.
    qv::StoreContext context;
    context.markModified = [this] { m_host.MarkReturnModified(); };
    if (!qv::OverrideField(*m_field, context))
        return false;
    statusChanged();
    return true;
}

void CFieldActions::RefuseProtected() {
    // Without a field the form name is empty, so the plain protected text is shown. The comparison
    // is on the upper-cased name, so any letter case matches the two reference forms.
    const std::string form = m_field ? pf::upper(m_host.FormName(*m_field)) : std::string();
    if (form == "USF1040EZ" || form == "USF1040A")
        pf::messageBox(kReferenceFormsText, pf::MB_OK | pf::MB_ICONINFORMATION, pf::kAppCaption);
    else
        pf::messageBox(kProtectedText, pf::MB_OK);
}

bool CFieldActions::TextChangeAllowed(int formIndex) {
    // With no field there is nothing to protect or override, so the change goes ahead.
    if (!m_field)
        return true;
    // Protection is tested before NeedsOverride, so a protected calculated field is refused
    // without the override question.
    if (m_field->TestFlag(FF_PROTECTED)) {
        RefuseProtected();
        return false;
    }
    return !qv::NeedsOverride(*m_field) || AskOverride(formIndex);
}

void CFieldActions::OverrideField() {
    // Unlike AskOverride, no warning dialog is shown here. The e-file question appears only when
    // CanEfile is true, and a No skips the override.
    if (m_field &&
        (!CanEfile() ||
         pf::messageBox(kEfileQuestion, pf::MB_YESNO | pf::MB_ICONWARNING) == pf::IDYES)) {
        if (qv::OverrideField(*m_field, {}))
            statusChanged();
    }
    // The stay move and the modified mark follow in every case, even with no field or when nothing
    // was overridden.
    pf::sendMessage(m_owner, pf::UM_MOVE_FIELD, CFieldEdit::kMoveStay);
    m_host.MarkReturnModified();
}

void CFieldActions::ClearOverride() {
    if (!m_field)
        return;
    // The return value of qv::ClearOverride is not checked: the status refresh and the modified
    // mark always follow when there is a field.
    qv::ClearOverride(*m_field, {});
    statusChanged();
    m_host.MarkReturnModified();
}

void CFieldActions::ToggleEstimate(bool clearOnly) {
    if (!m_field)
        return;
    const bool changed =
        clearOnly ? qv::ClearEstimate(*m_field, {}) : qv::ToggleEstimate(*m_field, {});
    // The return is marked modified and the status refreshed only when the store reports a change.
    if (!changed)
        return;
    m_host.MarkReturnModified();
    statusChanged();
}

bool CFieldActions::onDetailsForm() const {
    // The details form is FDETAILS of the FEDERAL module, both compared upper-cased. On it,
    // estimates and line item details are disabled.
    return m_field && pf::upper(m_host.ModuleName(*m_field)) == "FEDERAL" &&
           pf::upper(m_host.FormName(*m_field)) == "FDETAILS";
}

void CFieldActions::statusChanged() {
    // m_field is dereferenced here, so every caller tests it first.
    m_host.FieldStatusChanged(*m_field);
    // Only a CFieldEdit editor is recoloured. A combo editor gets just the host notification.
    if (auto* edit = dynamic_cast<CFieldEdit*>(m_editor))
        edit->UpdateStateColor();
}

bool CFieldActions::IsEnabled(int id, bool hasSelection, bool canUndo, bool* checked) const {
    // The flag is cleared first, so only the Mark as Estimate case can leave it true.
    if (checked)
        *checked = false;
    // The clipboard and undo ids depend only on the edit's state, so they are answered even
    // without a field.
    switch (id) {
    case CFieldEdit::IdCut:
    case CFieldEdit::IdCopy:
    case CFieldEdit::IdDelete:
        return hasSelection;
    case CFieldEdit::IdPaste:
        return true;
    case CFieldEdit::IdUndo:
        return canUndo;
    default:
        break;
    }
    if (!m_field)
        return false;
    auto has = [this](unsigned flag) { return m_field->TestFlag(flag) != 0; };
    // A calculated, protected or overridden field counts as locked unless it is also enterable.
    // For example, a field that is calculated and enterable is not locked, so Override is disabled
    // and Mark as Estimate is enabled.
    const bool locked =
        (has(FF_CALCULATED) || has(FF_PROTECTED) || has(FF_OVERRIDDEN)) && !has(FF_ENTERABLE);
    switch (id) {
    case CFieldEdit::IdOpenSupportingForm:
        return has(FF_SUPPORTED);
    case CFieldEdit::IdOverrideField:
        // Override is offered only for a locked calculated field that is not protected and not yet
        // overridden.
        return locked && !has(FF_PROTECTED) && has(FF_CALCULATED) && !has(FF_OVERRIDDEN);
    case CFieldEdit::IdClearOverride:
        return locked && !has(FF_PROTECTED) && has(FF_OVERRIDDEN);
    case CFieldEdit::IdMarkAsEstimate:
        if (locked || onDetailsForm())
            return false;
        if (checked)
            *checked = has(FF_ESTIMATED);
        return true;
    case CFieldEdit::IdClearEstimate:
        return has(FF_ESTIMATED);
    case CFieldEdit::IdAddLineItemDetails:
        return !onDetailsForm();
    case CFieldEdit::IdWhyThisAmount:
        return m_host.CanExplain(*m_field);
    default:
        return false;
    }
}

std::unique_ptr<QMenu> CFieldActions::BuildEditMenu(bool hasSelection, bool canUndo) const {
    // Each action's data holds its command id, which the editors read back with toInt after exec
    // to run OnCommand.
    auto menu = std::make_unique<QMenu>(m_editor);
    auto item = [&](int id, const char* text) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setData(id);
        bool checked = false;
        action->setEnabled(IsEnabled(id, hasSelection, canUndo, &checked));
        // Only Mark as Estimate is checkable. For the other items the checked answer is ignored.
        if (id == CFieldEdit::IdMarkAsEstimate) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
    };
    // Delete, Undo and Clear Estimate have no item in this menu, although IsEnabled answers for
    // them.
    item(CFieldEdit::IdCut, "Cu&t");
    item(CFieldEdit::IdCopy, "&Copy");
    item(CFieldEdit::IdPaste, "&Paste");
    menu->addSeparator();
    item(CFieldEdit::IdOpenSupportingForm, "&Open Supporting Form");
    item(CFieldEdit::IdOverrideField, "O&verride field");
    item(CFieldEdit::IdClearOverride, "C&lear Override");
    item(CFieldEdit::IdMarkAsEstimate, "&Mark as Estimate");
    item(CFieldEdit::IdAddLineItemDetails, "&Add Line Item Details");
    menu->addSeparator();
    item(CFieldEdit::IdWhyThisAmount, "&Why this amount?\tCtrl+Shift+W");
    return menu;
}
