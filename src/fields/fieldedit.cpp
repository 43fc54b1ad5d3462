/*
 * A QLineEdit placed over the text, number, date or SSN field that has the entry focus. SetUp
 * takes the type, mask, length limit, alignment and shown text from qv::TypeInfo and
 * qv::FieldValueText. Keys pass through event, then keyPressEvent, keyDown, editSequence and
 * characterKey. Moves and scrolls are sent to the owner as messages, while changes are gated by a
 * short-lived CFieldActions. After each user edit, onTextEdited checks the character before the
 * caret against m_mask through checkCharacter. That check inserts mask literals, pads dates, or
 * removes the character and reports an entry error; in MirrorMode the result is also sent to the
 * owner.
 */
#include "fields/fieldedit.h"

#include "fields/editorkeys.h"
#include "fields/fieldactions.h"
#include "fields/fieldedithost.h"
#include "fields/fieldformat.h"
#include "platform/misc.h"
#include "platform/text.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <cctype>
#include <cstdlib>

namespace {

bool isDigit(char c) {
    // The cast to unsigned char is needed because the ctype functions are undefined for negative
    // values other than EOF.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The number in `length` characters of `text` from `start`, read as atoi reads it.
int numberAt(const std::string& text, std::size_t start, std::size_t length) {
    // A start past the end reads 0. atoi stops at the first non-digit, so "1/" reads 1 and "ab"
    // reads 0.
    if (start >= text.size())
        return 0;
    return std::atoi(text.substr(start, length).c_str());
}

bool isDateSeparator(char c) {
    // Any of the three separators is accepted, and checkCharacter writes '/' in the date's place
    // where it completes the text.
    return c == '.' || c == '/' || c == '-';
}

} // namespace

CFieldEdit::CFieldEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    setTextMargins(0, 0, 0, 0);
    // textEdited comes only from user edits, so the setText rewrite inside onTextEdited does not
    // call it again.
    connect(this, &QLineEdit::textEdited, this, [this] { onTextEdited(); });
}

CFieldEdit::~CFieldEdit() = default;

void CFieldEdit::SetUp(CField* field, int controlNumber, unsigned layoutFlags, int decimals,
                       int layoutWidth) {
    SetField(field, controlNumber);
    m_layoutFlags = layoutFlags;
    m_decimals = decimals;
    // A null field unbinds: no mask, type 0, no limit, and empty unmodified text.
    if (!field) {
        m_mask.clear();
        m_type = 0;
        SetTextLimit(0);
        SetFieldText({});
        UpdateStateColor();
        return;
    }
    m_type = short(field->GetType());
    // The layout width lets the type info size the limit and mask for the space the field has.
    const qv::FieldTypeInfo info = qv::TypeInfo(m_type, layoutWidth);
    m_mask = info.mask;
    SetTextLimit(info.limit);
    setAlignment((info.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // SetFieldText clears the modified mark. selectAll makes the first typed key replace the
    // value.
    SetFieldText(qv::FieldValueText(*field, layoutFlags, decimals));
    selectAll();
    UpdateStateColor();
}

void CFieldEdit::SetFieldText(const std::string& text) {
    ShowText(text);
    setModified(false);
}

void CFieldEdit::ShowText(const std::string& text) {
    const QString value = pf::toQt(text);
    // The maximum grows to the value's length, so a stored value longer than the limit is not cut
    // by setText. For example, with limit 10 a 12-character value leaves room for 12 until
    // deletions shrink it.
    setMaxLength(std::max(m_textLimit, int(value.size())));
    setText(value);
}

void CFieldEdit::SetTextLimit(int limit) {
    // A limit of 0 or less means no limit.
    m_textLimit = limit > 0 ? limit : kNoLimit;
    setMaxLength(std::max(m_textLimit, int(text().size())));
}

void CFieldEdit::SetField(CField* field, int controlNumber) {
    m_field = field;
    m_controlNumber = controlNumber;
}

void CFieldEdit::UpdateStateColor() {
    // StateColor packs blue-green-red, with red in the low byte. For example, 0x0000FF becomes
    // QColor(255, 0, 0).
    const std::uint32_t bgr = qv::StateColor(m_field);
    QPalette p = palette();
    p.setColor(QPalette::Text,
               QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
    setPalette(p);
}

std::string CFieldEdit::Text() const {
    return pf::fromQt(text());
}

pf::MsgTarget* CFieldEdit::Owner() const {
    return m_owner ? m_owner : dynamic_cast<pf::MsgTarget*>(parentWidget());
}

CFieldEditHost& CFieldEdit::Host() const {
    if (m_host)
        return *m_host;
    if (auto* host = dynamic_cast<CFieldEditHost*>(Owner()))
        return *host;
    return CFieldEditHost::Default();
}

pf::LRESULT CFieldEdit::Send(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) const {
    return pf::sendMessage(Owner(), msg, wparam, lparam);
}

pf::LRESULT CFieldEdit::PackFieldRef(const qv::FieldRef& ref) {
    // The reference packs four 16-bit parts: module in bits 0–15, form 16–31, copy 32–47 and field
    // 48–63. Each part is widened before it is shifted. For example, module 1 with form 2 packs to
    // 0x20001.
    const std::uint64_t packed = std::uint64_t(ref.module) | std::uint64_t(ref.form) << 16 |
                                 std::uint64_t(ref.copy) << 32 | std::uint64_t(ref.field) << 48;
    return pf::LRESULT(packed);
}

qv::FieldRef CFieldEdit::UnpackFieldRef(pf::LRESULT packed) {
    const auto bits = std::uint64_t(packed);
    return {std::uint16_t(bits), std::uint16_t(bits >> 16), std::uint16_t(bits >> 32),
            std::uint16_t(bits >> 48)};
}

qv::FieldRef CFieldEdit::CurrentFieldRef() const {
    // A zero answer means the owner gave no reference. The fallback comes from the field's copy
    // and leaves the module at its default.
    if (const pf::LRESULT answer = Send(pf::UM_GET_FIELD_REF))
        return UnpackFieldRef(answer);
    qv::FieldRef ref;
    if (CFormCopy* copy = m_field ? m_field->GetCopy() : nullptr) {
        ref.form = std::uint16_t(copy->GetFormIndex());
        ref.copy = std::uint16_t(copy->GetCopyNumber());
        ref.field = std::uint16_t(m_field->GetFieldNumber());
    }
    return ref;
}

CFieldActions CFieldEdit::Actions() const {
    return CFieldActions(const_cast<CFieldEdit*>(this), m_field, Host(), Owner());
}

bool CFieldEdit::AskOverride() {
    // The form index is passed on to COverrideDlg, which is shown when the editor is not in the
    // form pane.
    return Actions().AskOverride(CurrentFieldRef().form);
}

void CFieldEdit::RefuseProtected() {
    Actions().RefuseProtected();
}

bool CFieldEdit::textChangeAllowed() {
    return Actions().TextChangeAllowed(CurrentFieldRef().form);
}

void CFieldEdit::ReportEntryError(int kind) {
    pf::beep();
    // The owner receives the error kind and, in lparam, the field pointer.
    Send(pf::UM_ENTRY_ERROR, pf::WPARAM(kind), reinterpret_cast<pf::LPARAM>(m_field));
}

void CFieldEdit::ReportText(const std::string& text) {
    // The mirror lives on the stack, so its pointer is valid only while the owner handles the
    // send.
    MirrorText mirror{CurrentFieldRef().form, m_field, text};
    Send(pf::UM_MIRROR_TEXT, 0, reinterpret_cast<pf::LPARAM>(&mirror));
}

bool CFieldEdit::ShowsContextMenu() const {
    // Only NormalMode hides the menu, and only in the interview view. Other modes always show it.
    return !(m_mode == NormalMode && Host().InInterviewView());
}

pf::LRESULT CFieldEdit::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) {
    switch (msg) {
    case kWmCommand:
        return OnCommand(int(wparam)) ? 1 : 0;
    case pf::UM_SET_EDIT_TEXT:
        // lparam is a C string, or 0 for empty text. The text is set as unmodified.
        SetFieldText(lparam ? reinterpret_cast<const char*>(lparam) : "");
        return 1;
    default:
        return 0;
    }
}

// ---- Keys ----

bool CFieldEdit::event(QEvent* e) {
    // A key that belongs to the window is left unaccepted, so its shortcut runs (override)
    // or it goes on to the parents (press) without being typed.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        // Ignoring the event while returning true keeps QLineEdit from typing the key and leaves
        // it to shortcuts or parents.
        if (qv::PassesToWindow(*static_cast<QKeyEvent*>(e))) {
            e->ignore();
            return true;
        }
    }
    // Tab and Shift+Tab move between fields through the owner, never by focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CFieldEdit::keyPressEvent(QKeyEvent* e) {
    // Only a key that none of the three handlers takes, and that characterKey passes on as ToEdit,
    // reaches QLineEdit.
    if (keyDown(e) || editSequence(e))
        return;
    if (characterKey(e) == KeyUse::ToEdit)
        QLineEdit::keyPressEvent(e);
}

bool CFieldEdit::keyDown(QKeyEvent* e) {
    // The message-shown mark is reset on every key press.
    m_messageShown = false;
    switch (e->key()) {
    case Qt::Key_PageUp:
        Send(kWmVScroll, kSbPageUp);
        return true;
    case Qt::Key_PageDown:
        Send(kWmVScroll, kSbPageDown);
        return true;
    case Qt::Key_Up:
        // Up and Down move between fields instead of moving the caret.
        Send(pf::UM_MOVE_FIELD, kMovePrevious);
        return true;
    case Qt::Key_Down:
        Send(pf::UM_MOVE_FIELD, kMoveNext);
        return true;
    case Qt::Key_Delete:
        // Shift+Delete and Ctrl+Delete go on to editSequence and QLineEdit unchecked here.
        if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            return false;
        // Delete with the whole text of an overridden field selected clears the override instead
        // of deleting the text.
        if (m_field && m_field->TestFlag(FF_OVERRIDDEN) && !text().isEmpty() &&
            selectedText() == text()) {
            // The update raised while the field is shown again must not be checked.
            m_ignoreNextUpdate = true;
            clearOverride();
            m_ignoreNextUpdate = false;
            return true;
        }
        // Deleting changes the value as much as typing does.
        if (!textChangeAllowed())
            return true;
        return false;
    default:
        return false;
    }
}

// The edit's own clipboard and undo keys, routed through the commands so that a protected
// or calculated field is asked about first.
bool CFieldEdit::editSequence(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
        OnCommand(IdPaste);
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        OnCommand(IdCut);
        return true;
    }
    if (e->matches(QKeySequence::Undo)) {
        OnCommand(IdUndo);
        return true;
    }
    if (e->matches(QKeySequence::Redo)) {
        // Redo has no command id, so it is gated here directly.
        if (textChangeAllowed())
            redo();
        return true;
    }
    return false;
}

CFieldEdit::KeyUse CFieldEdit::characterKey(QKeyEvent* e) {
    const int key = e->key();
    const bool escape = key == Qt::Key_Escape;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool backspace = key == Qt::Key_Backspace;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const QString typed = e->text();
    // A key counts as printable when its first character is at least 0x20, is not DEL, and no Ctrl
    // or Meta is held. Arrows, Home and shortcuts go to QLineEdit without these checks.
    const bool printable = !typed.isEmpty() && typed.at(0).unicode() >= 0x20 &&
                           typed.at(0).unicode() != 0x7F &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (!escape && !enter && !backspace && !tab && !printable)
        return KeyUse::ToEdit;

    // The backspace mark is reset for every such key and set again below only for a Backspace that
    // passes the checks.
    m_backspacePressed = false;
    const bool needsOverride = m_field && qv::NeedsOverride(*m_field);
    // The owner is told to show the field for every such key, Escape included.
    Send(pf::UM_SHOW_FIELD);
    if (escape) {
        Send(pf::UM_CANCEL_ENTRY);
        // After the cancel, Escape still goes on to QLineEdit.
        return KeyUse::ToEdit;
    }
    if (enter) {
        Send(pf::UM_MOVE_FIELD, kMoveNext);
        return KeyUse::Handled;
    }
    if (tab) {
        const bool back = key == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        Send(pf::UM_MOVE_FIELD, back ? kMovePrevious : kMoveNext);
        return KeyUse::Handled;
    }
    if (!m_field)
        return KeyUse::ToEdit;
    // The override question comes before the protection check here. A field that needs an override
    // is asked about overriding, and the key itself is dropped either way.
    if (needsOverride) {
        // The key only asks; even after an override the user types again.
        AskOverride();
        return KeyUse::Handled;
    }
    if (m_field->TestFlag(FF_PROTECTED)) {
        RefuseProtected();
        return KeyUse::Handled;
    }
    if (backspace)
        m_backspacePressed = true;
    return KeyUse::ToEdit;
}

// ---- Mask check ----

int CFieldEdit::checkNumberChar(char c, int caret, const std::string& text) const {
    // Number types accept a space, a '.' only when it is the only one, and a '-' only as the first
    // character. For example, a second '.' in "12.5." gives EE_GENERAL.
    if (c == ' ')
        return -1;
    if (c == '.')
        return text.find('.') == text.rfind('.') ? -1 : qv::EE_GENERAL;
    if (c == '-')
        return caret == 1 ? -1 : qv::EE_GENERAL;
    return qv::EE_GENERAL;
}

int CFieldEdit::checkDatePart(int caret, const std::string& text) const {
    // Caret 3 follows "MM/" and checks the month, and caret 6 checks the day in characters 3–4.
    // For example, "13/" gives EE_BAD_MONTH.
    if (caret == 3) {
        const int month = numberAt(text, 0, 2);
        return month >= 1 && month <= 12 ? -1 : qv::EE_BAD_MONTH;
    }
    if (caret == 6) {
        const int day = numberAt(text, 3, 2);
        return day >= 1 && day <= 31 ? -1 : qv::EE_BAD_DAY;
    }
    return -1;
}

// Checks the character just typed at caret - 1 against the mask; -1 when accepted (with `out`
// and `caret` rewritten where the mask completes the text), else the entry error kind, with
// `out` and `caret` untouched.
int CFieldEdit::checkCharacter(std::string& out, int& caret, const std::string& text) const {
    // at is the index of the character just typed. onTextEdited calls this only when caret is
    // between 1 and the sizes of both the mask and the text.
    const std::size_t at = std::size_t(caret - 1);
    const char m = m_mask[at];
    const char c = text[at];
    const bool isNumber = m_type == FT_MONEY || m_type == FT_INTEGER || m_type == FT_DECIMAL;
    // A date starting with a digit is checked as a numeric date. A date starting with a letter is
    // a word and is not checked.
    const bool dateDigits = m_type == FT_DATE && !text.empty() && isDigit(text[0]);
    const bool ssnWord = m_type == FT_SSN && !text.empty() && (text[0] == 'd' || text[0] == 'D');
    // This is the current maximum, which may still exceed m_textLimit after a long value was
    // shown.
    const int limit = maxLength();

    // Mask '#' takes a digit and 'c' a letter. Any other mask character is a literal.
    if (m == '#' || m == 'c') {
        if (m == 'c')
            return isLetter(c) ? -1 : qv::EE_GENERAL;
        if (isDigit(c))
            return -1;
        if (isNumber)
            return checkNumberChar(c, caret, text);
        if (m_type == FT_DATE) {
            if (!dateDigits)
                return -1; // a word: Various, Inherited, Bankrupt, Today
            if (caret == 2 && isDateSeparator(c)) {
                const int month = numberAt(text, 0, 2);
                if (month < 1 || month > 12)
                    return qv::EE_GENERAL;
                // A one-digit month is padded: "1/" at caret 2 becomes "01/", and the caret moves
                // to 3.
                out = std::string("0") + text[0] + "/" + text.substr(2);
                ++caret;
                return -1;
            }
            if (caret == 5 && isDateSeparator(c) && text.size() >= 4) {
                const int day = numberAt(text, 3, 2);
                if (day < 1 || day > 31)
                    return qv::EE_GENERAL;
                // A one-digit day is padded: "01/5/" becomes "01/05/", and the caret moves to 6.
                out = text.substr(0, 3) + "0" + text[3] + "/" + text.substr(5);
                ++caret;
                return -1;
            }
            return qv::EE_GENERAL;
        }
        if (m_type == FT_SSN)
            return ssnWord ? -1 : qv::EE_GENERAL;
        return qv::EE_GENERAL;
    }

    // A literal of the mask.
    if (c == m)
        return dateDigits ? checkDatePart(caret, text) : -1;
    const char next = at + 1 < m_mask.size() ? m_mask[at + 1] : '\0';
    // A digit typed where a literal belongs gets the literal inserted before it. For example, with
    // mask "##/##/####", typing 2 after "01" gives "01/2" with the caret at 4.
    if (next == '#') {
        if (isDigit(c)) {
            if (dateDigits) {
                if (const int error = checkDatePart(caret, text); error >= 0)
                    return error;
            }
            // At the limit there is no room for both, so the literal replaces the digit and a beep
            // sounds.
            if (int(text.size()) >= limit) {
                out[at] = m;
                pf::beep();
            } else {
                out.insert(at, 1, m);
                ++caret;
            }
            return -1;
        }
        if (isNumber)
            return checkNumberChar(c, caret, text);
        if (m_type == FT_DATE) {
            if (!dateDigits)
                return -1;
            if (!isDateSeparator(c))
                return qv::EE_GENERAL;
            if (const int error = checkDatePart(caret, text); error >= 0)
                return error;
            // Whichever separator was typed, '/' is written in its place.
            out[at] = '/';
            return -1;
        }
        if (m_type == FT_SSN)
            return ssnWord ? -1 : qv::EE_GENERAL;
        return qv::EE_GENERAL;
    }
    // A letter typed over a literal: the literal takes its place, and the letter is appended to
    // the end of the text when there is room.
    if (isLetter(c)) {
        out[at] = m;
        if (int(text.size()) >= limit) {
            pf::beep();
        } else {
            out.push_back(c);
            ++caret;
        }
        return -1;
    }
    return qv::EE_GENERAL;
}

void CFieldEdit::onTextEdited() {
    const std::string text = Text();
    int caret = cursorPosition();
    // Room left over from a long value shrinks as it is deleted: typing stays within the limit.
    if (maxLength() > m_textLimit && int(text.size()) < maxLength())
        setMaxLength(std::max(m_textLimit, int(text.size())));
    // With no mask, or right after Backspace, nothing is checked, but a mirror still gets the
    // text.
    if (m_mask.empty() || m_backspacePressed) {
        if (m_mode == MirrorMode)
            ReportText(text);
        return;
    }
    // One update is skipped after clearOverride sets this mark.
    if (m_ignoreNextUpdate) {
        m_ignoreNextUpdate = false;
        return;
    }
    // Nothing is checked when the caret is at 0 or lies past the end of the mask or of the text.
    if (caret == 0 || int(m_mask.size()) < caret || caret > int(text.size()))
        return;

    m_ignoreNextUpdate = true;
    std::string out = text;
    // out starts as the typed text, so when the check accepts without rewriting, the comparison
    // below leaves the text as it is.
    const int error = checkCharacter(out, caret, text);
    if (error >= 0) {
        m_errorInKeystroke = true;
        ReportEntryError(error);
        m_messageShown = true;
    }
    // On an error, caret is still the one after the typed character, so exactly that character is
    // removed.
    if (m_errorInKeystroke) {
        out.erase(std::size_t(caret - 1), 1);
        --caret;
        m_errorInKeystroke = false;
    }
    if (out != text)
        setText(pf::toQt(out));
    // The caret is placed even when the text did not change, so it lands after an inserted
    // literal.
    setCursorPosition(caret);
    setModified(true);
    // Qt raises no notification for the rewrite above, so nothing is left to ignore.
    m_ignoreNextUpdate = false;
    if (m_mode == MirrorMode)
        ReportText(out);
}

// ---- Commands ----

void CFieldEdit::clearOverride() {
    Actions().ClearOverride();
    // The text is marked modified so the owner stores it. The stay move then shows the field again
    // before the AfterClearOverride hook runs.
    setModified(true);
    Send(pf::UM_MOVE_FIELD, kMoveStay);
    AfterClearOverride();
}

bool CFieldEdit::OnCommand(int id) {
    // A command's change is checked against the mask even right after a backspace.
    m_backspacePressed = false;
    switch (id) {
    case IdCut:
        if (textChangeAllowed())
            cut();
        return true;
    case IdCopy:
        copy();
        return true;
    case IdPaste:
        // The base paste is named explicitly, so the gated command decides whether the clipboard
        // text goes in.
        if (textChangeAllowed())
            QLineEdit::paste();
        return true;
    case IdUndo:
        if (textChangeAllowed())
            undo();
        return true;
    case IdDelete:
        if (textChangeAllowed())
            del();
        return true;
    case IdOverrideField:
        Actions().OverrideField();
        return true;
    case IdClearOverride:
        clearOverride();
        return true;
    case IdMarkAsEstimate:
        Actions().ToggleEstimate(false);
        return true;
    case IdClearEstimate:
        Actions().ToggleEstimate(true);
        return true;
    case IdAddLineItemDetails:
    case IdOpenSupportingForm:
        // Line item details and supporting forms are the owner's commands, passed on with their
        // id.
        Send(kWmCommand, pf::WPARAM(id));
        return true;
    case IdWhyThisAmount:
        if (m_field && Host().CanExplain(*m_field))
            Host().Explain(*m_field);
        return true;
    default:
        return false;
    }
}

bool CFieldEdit::IsCommandEnabled(int id, bool* checked) const {
    // The selection and undo state of this edit decide the clipboard and Undo items.
    return Actions().IsEnabled(id, hasSelectedText(), isUndoAvailable(), checked);
}

std::unique_ptr<QMenu> CFieldEdit::BuildContextMenu() {
    if (!ShowsContextMenu())
        return nullptr;
    return Actions().BuildEditMenu(hasSelectedText(), isUndoAvailable());
}

void CFieldEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    // Outside the interview view, double-clicking a supported field opens its supporting form
    // instead of selecting a word.
    if (m_field && m_field->TestFlag(FF_SUPPORTED) && !Host().InInterviewView()) {
        Host().OpenSupportingForm(*m_field);
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

void CFieldEdit::contextMenuEvent(QContextMenuEvent* e) {
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return;
    // exec returns null when the menu is dismissed. The chosen action's data is its command id.
    if (QAction* chosen = menu->exec(e->globalPos()))
        OnCommand(chosen->data().toInt());
}
