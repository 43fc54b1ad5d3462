/*
 * A QComboBox editor for choice fields, which the owner places over the field that has the focus.
 * SetUp fills the list from the field's choices while m_filling keeps those changes from counting.
 * After that, an index change or typed text sets m_modified. Every key, command and pop-up that
 * could change the choice passes changeAllowed first, which builds a short-lived CFieldActions for
 * the field, host and owner and asks TextChangeAllowed with the form index. Movement keys and
 * commands that belong to the owner are sent to it as UM_MOVE_FIELD, UM_SHOW_FIELD or kWmCommand
 * messages, the same protocol CFieldEdit uses.
 */
#include "fields/fieldcombo.h"

#include "fields/fieldactions.h"
#include "fields/fieldedit.h"
#include "fields/fieldedithost.h"
#include "platform/text.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

CFieldCombo::CFieldCombo(QWidget* parent) : QComboBox(parent) {
    // Editable so that a choice can be typed or pasted; what is typed is looked up in the
    // list when the field is left, never added to it.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // With no context menu of its own, the line edit leaves right-clicks to the combo, whose
    // contextMenuEvent shows the field's Edit menu.
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    // SetUp's clear, addItem and setCurrentIndex also emit this signal, so m_filling keeps them
    // from counting as user changes.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            m_modified = true;
    });
    // textEdited is emitted only for user edits, not for text set by code.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_modified = true; });
}

CFieldCombo::~CFieldCombo() = default;

void CFieldCombo::SetUp(CField* field, int controlNumber) {
    m_filling = true;
    m_field = field;
    m_controlNumber = controlNumber;
    clear();
    if (field) {
        const int count = field->GetChoiceCount();
        for (int i = 0; i < count; ++i) {
            // Each choice is read into 100 bytes and the last byte is forced to zero, so a text
            // that fills the buffer is still terminated and a longer one is cut.
            char text[100] = {};
            field->GetChoiceText(i, text, sizeof text);
            text[sizeof text - 1] = '\0';
            addItem(pf::toQt(text));
        }
        const int choice = field->GetChoice();
        // A stored choice outside 0 to count-1 leaves nothing selected. For example, -1, or 7 with
        // 5 choices.
        setCurrentIndex(choice >= 0 && choice < count ? choice : -1);
    }
    // With no selection the typed area is emptied. selectAll then makes the first key replace
    // whatever is shown.
    if (currentIndex() < 0)
        lineEdit()->clear();
    lineEdit()->selectAll();
    m_modified = false;
    m_filling = false;
}

std::string CFieldCombo::Text() const {
    return pf::fromQt(currentText());
}

pf::MsgTarget* CFieldCombo::Owner() const {
    // The parent widget serves as owner only when it is a MsgTarget. Otherwise the result is null.
    return m_owner ? m_owner : dynamic_cast<pf::MsgTarget*>(parentWidget());
}

CFieldEditHost& CFieldCombo::Host() const {
    // The host is looked up in this order: the one set explicitly, then the owner if it is a host,
    // then the default host.
    if (m_host)
        return *m_host;
    if (auto* host = dynamic_cast<CFieldEditHost*>(Owner()))
        return *host;
    return CFieldEditHost::Default();
}

CFieldActions CFieldCombo::Actions() const {
    // CFieldActions takes a non-const widget, which it uses for focus and as the menu's parent,
    // hence the const_cast.
    return CFieldActions(const_cast<CFieldCombo*>(this), m_field, Host(), Owner());
}

int CFieldCombo::formIndex() const {
    // The owner's answer to UM_GET_FIELD_REF comes first. A zero answer counts as none, so the
    // form index falls back to the field's copy, and then to 0.
    if (const pf::LRESULT answer = pf::sendMessage(Owner(), pf::UM_GET_FIELD_REF))
        return CFieldEdit::UnpackFieldRef(answer).form;
    CFormCopy* copy = m_field ? m_field->GetCopy() : nullptr;
    return copy ? copy->GetFormIndex() : 0;
}

bool CFieldCombo::changeAllowed() {
    return Actions().TextChangeAllowed(formIndex());
}

bool CFieldCombo::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Tab is caught in event(), because the base handling would use it to move the focus
        // before keyPressEvent sees it.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QComboBox::event(e);
}

void CFieldCombo::keyPressEvent(QKeyEvent* e) {
    pf::MsgTarget* owner = Owner();
    const int key = e->key();
    // Paste, Cut and Undo go through OnCommand so that changeAllowed is asked. Copy falls through
    // to QComboBox.
    if (e->matches(QKeySequence::Paste)) {
        OnCommand(CFieldEdit::IdPaste);
        return;
    }
    if (e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)) {
        OnCommand(e->matches(QKeySequence::Cut) ? CFieldEdit::IdCut : CFieldEdit::IdUndo);
        return;
    }
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Page keys scroll the owner's page instead of stepping through the choices.
        pf::sendMessage(owner, CFieldEdit::kWmVScroll,
                        key == Qt::Key_PageUp ? CFieldEdit::kSbPageUp : CFieldEdit::kSbPageDown);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        pf::sendMessage(owner, pf::UM_SHOW_FIELD);
        // Shift+Tab can arrive either as Backtab or as Tab with Shift held, so both mean previous.
        pf::sendMessage(owner, pf::UM_MOVE_FIELD,
                        key == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier)
                            ? CFieldEdit::kMovePrevious
                            : CFieldEdit::kMoveNext);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While the list is open, Enter goes to QComboBox to accept the highlighted item.
        // Otherwise it moves to the next field.
        if (view()->isVisible())
            break;
        pf::sendMessage(owner, pf::UM_SHOW_FIELD);
        pf::sendMessage(owner, pf::UM_MOVE_FIELD, CFieldEdit::kMoveNext);
        return;
    case Qt::Key_Escape:
        // After the cancel, Escape still reaches QComboBox, which closes an open list.
        pf::sendMessage(owner, pf::UM_SHOW_FIELD);
        pf::sendMessage(owner, pf::UM_CANCEL_ENTRY);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Stepping through the list changes the choice.
        if (!(e->modifiers() & Qt::AltModifier) && !changeAllowed())
            return;
        // Alt with Up or Down opens the list instead, which showPopup checks, so it is not asked
        // here.
        break;
    default: {
        const QString typed = e->text();
        // Backspace, Delete or any printable character without Ctrl counts as a change. For
        // example, typing a asks first, while Ctrl+C does not.
        const bool changes = key == Qt::Key_Backspace || key == Qt::Key_Delete ||
                             (!typed.isEmpty() && typed.at(0).unicode() >= 0x20 &&
                              !(e->modifiers() & Qt::ControlModifier));
        if (changes) {
            pf::sendMessage(owner, pf::UM_SHOW_FIELD);
            if (!changeAllowed())
                return;
        }
        break;
    }
    }
    QComboBox::keyPressEvent(e);
}

void CFieldCombo::showPopup() {
    // Refusing the pop-up keeps the mouse from picking a choice in a field that may not change.
    if (changeAllowed())
        QComboBox::showPopup();
}

void CFieldCombo::wheelEvent(QWheelEvent* e) {
    // The wheel scrolls the page, not the choice.
    e->ignore();
}

bool CFieldCombo::OnCommand(int id) {
    QLineEdit* edit = lineEdit();
    switch (id) {
    case CFieldEdit::IdCut:
        if (changeAllowed())
            edit->cut();
        return true;
    case CFieldEdit::IdCopy:
        // Copy changes nothing, so it is never asked about.
        edit->copy();
        return true;
    case CFieldEdit::IdPaste:
        if (changeAllowed()) {
            edit->paste();
            m_modified = true;
        }
        return true;
    case CFieldEdit::IdUndo:
        if (changeAllowed())
            edit->undo();
        return true;
    case CFieldEdit::IdDelete:
        if (changeAllowed())
            edit->del();
        return true;
    case CFieldEdit::IdOverrideField:
        Actions().OverrideField();
        return true;
    case CFieldEdit::IdClearOverride:
        Actions().ClearOverride();
        // The combo is marked modified so the owner stores the choice when the field is left. The
        // stay move shows the field again.
        m_modified = true;
        pf::sendMessage(Owner(), pf::UM_MOVE_FIELD, CFieldEdit::kMoveStay);
        return true;
    case CFieldEdit::IdMarkAsEstimate:
        Actions().ToggleEstimate(false);
        return true;
    case CFieldEdit::IdClearEstimate:
        Actions().ToggleEstimate(true);
        return true;
    case CFieldEdit::IdAddLineItemDetails:
    case CFieldEdit::IdOpenSupportingForm:
        // Supporting forms and line item details are the owner's commands, passed on as kWmCommand
        // with the id.
        pf::sendMessage(Owner(), CFieldEdit::kWmCommand, pf::WPARAM(id));
        return true;
    case CFieldEdit::IdWhyThisAmount:
        // Explain runs only when the host says the field can be explained, matching the menu
        // item's enabled state.
        if (m_field && Host().CanExplain(*m_field))
            Host().Explain(*m_field);
        return true;
    default:
        return false;
    }
}

bool CFieldCombo::IsCommandEnabled(int id, bool* checked) const {
    // The selection and undo state come from the line edit, where the text is edited.
    return Actions().IsEnabled(id, lineEdit()->hasSelectedText(), lineEdit()->isUndoAvailable(),
                               checked);
}

std::unique_ptr<QMenu> CFieldCombo::BuildContextMenu() {
    // Interview view shows no menu, and contextMenuEvent then does nothing.
    if (Host().InInterviewView())
        return nullptr;
    return Actions().BuildEditMenu(lineEdit()->hasSelectedText(), lineEdit()->isUndoAvailable());
}

void CFieldCombo::contextMenuEvent(QContextMenuEvent* e) {
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return;
    // exec returns null when the menu is dismissed. The chosen action's data is its command id.
    if (QAction* chosen = menu->exec(e->globalPos()))
        OnCommand(chosen->data().toInt());
}

pf::LRESULT CFieldCombo::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM) {
    // Only kWmCommand is handled. It answers 1 when the id is a field command.
    if (msg == CFieldEdit::kWmCommand)
        return OnCommand(int(wparam)) ? 1 : 0;
    return 0;
}
