/*
 * Binds a typed field to the page's field editor. makeWindow sets up a CTaxEdit with the field's
 * type, a mask and a text limit, and readValue fills it from displayText and colours it by the
 * field's flags. When the editor loses focus, the page commits it and store writes the typed text
 * through the field's store rules. Too-short SSN, EIN and phone entries are kept as plain text
 * with a message. m_text holds the display text while there is no window, and m_lastRefused, taken
 * from the page's commit reply, decides whether the next focus selects the text.
 */
#include "html/bound/taxeditformcontrol.h"

#include "core/money.h"
#include "fields/fieldformat.h"
#include "fields/fieldstore.h"
#include "fields/messageballoon.h"
#include "html/bound/taxedit.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmltokens.h"
#include "html/window/htmlwindow.h"
#include "platform/dc.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QPalette>

namespace {

// Decimal places a page shows for a decimal field; the field itself does not say.
constexpr int kPageDecimals = 2;

// Field number 0 asks for the form's name instead of a field's; the result is upper-cased so the
// name comparisons below match whatever case the manager returns.
std::string nameOf(CFormManager* fm, int form, int field) {
    char buf[QV_NAME_SIZE] = {};
    if (field)
        fm->GetFieldName(buf, sizeof buf, form, field);
    else
        fm->GetFormName(buf, sizeof buf, form);
    return pf::upper(buf);
}

const char* kSsnAltered =
    "The Social Security Number has been altered in the currently-open return.\r\n\r\n"
    "If the Social Security Number was entered incorrectly and this is a correction, you are "
    "following the appropriate course of action.\r\n\r\n"
    "However, if you are attempting to create and file a DIFFERENT tax return by altering the "
    "basic information in this return, this process "
    "is NOT recommended. To create and file a DIFFERENT tax return, you MUST select the 'File' "
    "menu at the top of the screen, then "
    "select the 'New Return' menu.";

// Shown at most once while the program runs.
bool g_ssnNoticeShown = false;

} // namespace

CTaxEditFormControl::CTaxEditFormControl(int token, HtmlDocument* doc, PageForm* form,
                                         const qv::AttributeList& attrs, CField* field,
                                         CFormCopy* copy)
    : BoundFormControl(token, doc, form, attrs, field, copy) {}

CTaxEditFormControl::~CTaxEditFormControl() {
    if (CTaxEdit* e = edit())
        e->detach();
}

// m_window is the window makeWindow returns, a CTaxEdit, or null before it is made.
CTaxEdit* CTaxEditFormControl::edit() const {
    return static_cast<CTaxEdit*>(m_window);
}

void CTaxEditFormControl::MaskFor(CField& field, const std::string& formName,
                                  const std::string& fieldName, std::string& mask, int& limit) {
    // Each # stands for one character, and the limit becomes the mask's length, so "###-##-####"
    // gives 11.
    switch (field.GetType()) {
    case FT_MONEY:
        mask = "###########";
        break;
    case FT_DATE:
        mask = "##/##/####";
        break;
    case FT_DECIMAL:
        mask = "#######";
        break;
    case FT_SSN:
        mask = "###-##-####";
        break;
    case FT_EIN:
        mask = "##-#######";
        break;
    case FT_PHONE:
        mask = "(###)###-####";
        break;
    case FT_INTEGER:
        // The e-file PINs are five digits.
        mask = formName == "USWEFWKSHT" &&
                       (fieldName == "TPSSPIN" || fieldName == "SPSSPIN" || fieldName == "EROPIN")
                   ? "#####"
                   : "#############";
        break;
    default:
        // Text fields leave limit as it came in.
        mask.clear();
        return; // text: the caller decides the limit
    }
    limit = int(mask.size());
}

std::string CTaxEditFormControl::displayText() const {
    if (!m_field)
        return std::string();
    switch (m_field->GetType()) {
    case FT_MONEY: {
        // Money is held in cents, and zero shows as an empty box.
        const std::int64_t cents = m_field->GetMoney();
        if (cents == 0)
            return std::string();
        return FormatMoney(m_field->TestFlag(FF_WHOLEDOLLARS) ? unsigned(MF_WHOLE_DOLLARS) : 0u,
                           cents);
    }
    case FT_INTEGER: {
        const std::int32_t v = m_field->GetLong();
        return v == 0 ? std::string() : std::to_string(v);
    }
    case FT_DECIMAL: {
        const double v = m_field->GetDouble();
        return v == 0 ? std::string() : FormatDecimal(v, kPageDecimals);
    }
    default: {
        char buf[QV_LONGTEXT_SIZE] = {};
        m_field->GetText(buf, sizeof buf);
        return buf;
    }
    }
}

QWidget* CTaxEditFormControl::makeWindow(QWidget* parent) {
    auto* e = new CTaxEdit(this, parent);
    e->setTextMargins(1, 1, 1, 1);
    e->SetOwner(page());
    e->SetHost(page());
    e->SetField(m_field, 0);
    e->SetFieldType(short(m_field->GetType()));
    e->SetMode(CFieldEdit::MirrorMode);
    if (m_field->GetType() == FT_DECIMAL)
        e->SetDecimals(kPageDecimals);
    if (m_field->GetType() == FT_MONEY && m_field->TestFlag(FF_WHOLEDOLLARS))
        e->SetLayoutFlags(MF_WHOLE_DOLLARS);
    // The form and field names feed the five-digit PIN rule in MaskFor.
    CFormManager* fm = m_copy->GetFormManager();
    std::string mask;
    int limit = 0;
    MaskFor(*m_field, nameOf(fm, m_copy->GetFormIndex(), 0),
            nameOf(fm, m_copy->GetFormIndex(), m_field->GetFieldNumber()), mask, limit);
    // For text, MAXLENGTH wins, then the width the host reports, then 25. A masked type can only
    // be shortened by MAXLENGTH: MAXLENGTH=5 on the 11-character SSN mask gives 5, while 20 is
    // ignored.
    if (mask.empty()) {
        if (const qv::HtmlAttribute* max = attribute(qv::att::MAXLENGTH); max && max->num > 0)
            limit = max->num;
        else if (HtmlWindow* p = page())
            limit = int(pf::sendMessage(p->host(), pf::UM_GET_FIELD_WIDTH,
                                        pf::WPARAM(m_field->GetFieldNumber()),
                                        reinterpret_cast<pf::LPARAM>(m_field)));
        if (limit <= 0)
            limit = 25;
    } else if (const qv::HtmlAttribute* max = attribute(qv::att::MAXLENGTH);
               max && max->num > 0 && max->num < limit) {
        limit = max->num;
    }
    e->SetMask(mask);
    e->SetTextLimit(limit);
    return e;
}

void CTaxEditFormControl::created() {
    readValue();
}

void CTaxEditFormControl::applyColours() {
    CTaxEdit* e = edit();
    if (!e || !m_field)
        return;
    QPalette pal = e->palette();
    QColor colour = QPalette().color(QPalette::Text);
    // Protected grey wins over overridden red, which wins over blue for calculated fields that
    // cannot be entered; all others keep the default text colour.
    if (m_field->TestFlag(FF_PROTECTED))
        colour = QColor(128, 128, 128);
    else if (m_field->TestFlag(FF_OVERRIDDEN))
        colour = QColor(255, 0, 0);
    else if (m_field->TestFlag(FF_CALCULATED) && !m_field->TestFlag(FF_ENTERABLE))
        colour = QColor(0, 0, 255);
    pal.setColor(QPalette::Text, colour);
    e->setPalette(pal);
}

void CTaxEditFormControl::readValue() {
    m_text = displayText();
    if (CTaxEdit* e = edit()) {
        e->SetFieldText(m_text);
        // Clearing the modified mark means a refill is not taken as typing, so store and
        // ReportText pass it by.
        e->setModified(false);
        applyColours();
    }
}

std::string CTaxEditFormControl::text() const {
    return edit() ? edit()->Text() : m_text;
}

bool CTaxEditFormControl::modified() const {
    return edit() && edit()->isModified();
}

bool CTaxEditFormControl::store(std::string& message) {
    message.clear();
    // With no field or nothing typed there is nothing to store, and that counts as success.
    if (!m_field || !modified())
        return true;
    const std::string typed = text();
    // Taken before storing, since storing marks the field entered.
    const bool wasEntered = m_field->TestFlag(FF_ENTERED) != 0;
    qv::StoreContext context;
    if (m_field->GetType() == FT_MONEY && m_field->TestFlag(FF_WHOLEDOLLARS))
        context.layoutFlags = MF_WHOLE_DOLLARS;
    context.decimals = kPageDecimals;
    HtmlWindow* p = page();
    context.markModified = [p] {
        if (p)
            p->MarkReturnModified();
    };
    // Short numbers are kept on a page, with a word on their form.
    const std::size_t n = typed.size();
    // An SSN "123-45-678" has 10 characters, fewer than 11, and gets the message. "DIED" in any
    // case is exempt. These messages are warnings: the value is kept as typed and store still
    // returns true.
    if (!typed.empty()) {
        if (m_field->GetType() == FT_SSN && pf::upper(typed) != "DIED" && n < 11)
            message = "Please enter a SSN as ###-##-####";
        else if (m_field->GetType() == FT_EIN && n < 10)
            message = "Please enter an EIN as ##-#######";
        else if (m_field->GetType() == FT_PHONE && n < 13)
            message = "Please enter a Phone as (###)###-####";
    }
    if (!message.empty()) {
        // The raw text is written and flagged as an entered value, skipping StoreFieldText's
        // checks.
        m_field->SetText(typed.c_str());
        markChanged();
        m_field->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        m_field->Refresh();
    } else {
        const qv::StoreResult result = qv::StoreFieldText(*m_field, typed, context);
        // On refusal the balloon's wording is preferred and EntryErrorText is the fallback. It
        // returns before readValue, so the typed text stays in the editor.
        if (result.outcome == qv::StoreOutcome::Refused) {
            message = CMessageBalloon::EntryErrorMessage(*m_field, result.error, true);
            if (message.empty())
                message = qv::EntryErrorText(*m_field, result.error);
            return false;
        }
    }
    // The notice appears only when an already entered SSN of the federal USF1040 is changed, and
    // g_ssnNoticeShown limits it to once per run.
    if (wasEntered && !g_ssnNoticeShown && m_copy) {
        CFormManager* fm = m_copy->GetFormManager();
        if (fm->IsFederal() && nameOf(fm, m_copy->GetFormIndex(), 0) == "USF1040" &&
            nameOf(fm, m_copy->GetFormIndex(), m_field->GetFieldNumber()) == "SSN") {
            g_ssnNoticeShown = true;
            pf::messageBox(kSsnAltered, pf::MB_OK | pf::MB_ICONINFORMATION);
        }
    }
    // Re-reading shows the stored value in its display form, for example money formatted.
    readValue();
    return true;
}

void CTaxEditFormControl::gotFocus() {
    readValue();
    if (CTaxEdit* e = edit()) {
        // After a refused commit the text is left unselected rather than selected in full.
        if (m_lastRefused)
            e->deselect();
        else
            e->selectAll();
    }
    focused();
}

void CTaxEditFormControl::lostFocus() {
    HtmlWindow* p = page();
    // No commit is made while the page is clearing.
    if (!p || p->clearing())
        return;
    // A reply of 0 from the commit means the value was refused; this is remembered for the next
    // gotFocus.
    m_lastRefused =
        pf::sendMessage(p, pf::UM_COMMIT_FIELD, 0, reinterpret_cast<pf::LPARAM>(m_window)) == 0;
    readValue();
}

void CTaxEditFormControl::Print(pf::Dc& dc, int x, int y) {
    const std::string t = text();
    printFrame(dc, {x, y, x + m_width, y + m_height},
               t.empty() ? std::vector<std::string>{} : std::vector<std::string>{t}, false);
}
