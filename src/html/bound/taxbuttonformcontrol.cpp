/*
 * Builds a page's bitmap push button from its attributes and carries out its press. makeWindow
 * sets the image strip, caption and colours, and setTextBefore and created size the window to its
 * hint; SizeToFont and Print measure and draw a framed caption when there is no window. A press
 * writes the bound field, then runs DELETEFORM, REVIEWFORM or NEWFORM through the form's copy list
 * or else asks the SCRIPT question, and last sends NAME and script to the host as a page command.
 */
#include "html/bound/taxbuttonformcontrol.h"

#include "core/question.h"
#include "html/bound/taxcopylistformcontrol.h"
#include "html/bound/taxpushbutton.h"
#include "html/layout/pageform.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmltokens.h"
#include "html/window/htmlwindow.h"
#include "platform/dc.h"
#include "platform/screenfont.h"
#include "platform/text.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>

#include <QPointer>

namespace {

// Falls back when the attribute is absent or empty. The low three bytes are read as red, green and
// blue from the lowest up, so 0x0000FF gives pure red.
QColor attributeColour(const CFormControl& c, int id, QColor fallback) {
    const qv::HtmlAttribute* a = c.attribute(id);
    if (!a || a->text.empty())
        return fallback;
    const qv::Colour colour = qv::parseColour(a->text);
    const pf::COLORREF rgb = colour & 0xFFFFFF;
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

} // namespace

// The SCRIPT text is kept here, empty without the attribute, for click and askQuestion.
CTaxButtonFormControl::CTaxButtonFormControl(int token, HtmlDocument* doc, PageForm* form,
                                             const qv::AttributeList& attrs, CField* field,
                                             CFormCopy* copy)
    : BoundFormControl(token, doc, form, attrs, field, copy),
      m_script(qv::findAttribute(attrs, qv::att::SCRIPT)
                   ? qv::findAttribute(attrs, qv::att::SCRIPT)->text
                   : std::string()) {}

CTaxButtonFormControl::~CTaxButtonFormControl() {
    if (CTaxPushButton* b = button())
        b->detach();
}

CTaxPushButton* CTaxButtonFormControl::button() const {
    return static_cast<CTaxPushButton*>(m_window);
}

QWidget* CTaxButtonFormControl::makeWindow(QWidget* parent) {
    auto* b = new CTaxPushButton(this, page(), parent);
    // Normal and pressed images are always in the strip, and each of ROLLOVER, FOCUS and DISABLE
    // adds one, so the strip holds popcount(present) images, from two to five.
    unsigned present = (1u << CDIBButton::Normal) | (1u << CDIBButton::Pressed);
    if (attribute(qv::att::ROLLOVER))
        present |= 1u << CDIBButton::Hover;
    if (attribute(qv::att::FOCUS))
        present |= 1u << CDIBButton::Focus;
    if (attribute(qv::att::DISABLE))
        present |= 1u << CDIBButton::Disabled;
    b->setStrip(qv::ButtonStrip(attributeText(qv::att::SRC), m_doc ? m_doc->imageFolder : "",
                                std::popcount(present)),
                present);
    b->setCaption(attributeText(qv::att::TEXT));
    b->setCaptionColours(attributeColour(*this, qv::att::COLOR, QColor(0, 0, 0)),
                         attributeColour(*this, qv::att::ROCOLOR, QColor(128, 0, 0)));
    return b;
}

// The caption is written in the font of the text before the button (face, size, bold,
// italic) and, without COLOR, in its colour.
void CTaxButtonFormControl::setTextBefore(const qv::TextFormat& format) {
    CTaxPushButton* b = button();
    if (!b)
        return;
    pf::LogFont font;
    font.height = format.fontHeight();
    font.weight = (format.style & qv::kBold) ? pf::FW_BOLD : pf::FW_NORMAL;
    font.italic = (format.style & qv::kItalic) != 0;
    font.faceName = format.face;
    b->setCaptionFont(pf::screenFont(font));
    const pf::COLORREF rgb = format.colour & 0xFFFFFF;
    const QColor before(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
    b->setCaptionColours(attributeColour(*this, qv::att::COLOR, before),
                         attributeColour(*this, qv::att::ROCOLOR, QColor(128, 0, 0)));
    // created() runs again so that m_width and m_height follow the size hint under the new font.
    created();
}

// The layout size is the button's own size hint; without a window the sizes from SizeToFont stay.
void CTaxButtonFormControl::created() {
    if (CTaxPushButton* b = button()) {
        const QSize size = b->sizeHint();
        m_width = size.width();
        m_height = size.height();
    }
}

// Only the first copy list among the form's controls is used; nullptr when there is no form or no
// list.
CTaxCopyListFormControl* CTaxButtonFormControl::copyList() const {
    if (!m_form)
        return nullptr;
    for (const auto& c : m_form->controls()) {
        if (auto* list = dynamic_cast<CTaxCopyListFormControl*>(c.get()))
            return list;
    }
    return nullptr;
}

// Does nothing outside the interview view. The SCRIPT is split at its last underscore, so "A_B_C"
// is sent as script "A_B" with name "C"; without an underscore the whole text is the script and
// the name is empty.
void CTaxButtonFormControl::askQuestion(int module, int form, int copyNumber) {
    HtmlWindow* p = page();
    if (!p || !p->InInterviewView())
        return;
    Question q;
    q.copyContext = {std::uint8_t(module), std::uint16_t(form), std::uint16_t(copyNumber)};
    const std::size_t underscore = m_script.rfind('_');
    q.script = underscore == std::string::npos ? m_script : m_script.substr(0, underscore);
    q.name = underscore == std::string::npos ? std::string() : m_script.substr(underscore + 1);
    pf::sendMessage(p->host(), qv::UM_SHOW_QUESTION, 0, reinterpret_cast<pf::LPARAM>(&q));
}

void CTaxButtonFormControl::click() {
    HtmlWindow* p = page();
    if (!p)
        return;
    // Any notice may make the host load another page, which destroys this control: what the
    // later steps need is copied first, and each step checks that the control is still here.
    const auto alive = aliveFlag();
    const std::string name = m_name;
    const std::string script = m_script;
    QPointer<HtmlWindow> window(p);
    // A bound button first writes its field, then mirrors it with index -1 if it still has focus,
    // and then refreshes the page's controls.
    if (m_field) {
        writeChecked(true, false);
        if (*alive && m_window && m_window->hasFocus())
            mirror(nullptr, -1);
        if (*alive)
            p->refreshControls();
    }
    // NAME is compared upper-cased, so "newform" counts as NEWFORM.
    const std::string command = pf::upper(name);
    const bool formCommand =
        command == "DELETEFORM" || command == "REVIEWFORM" || command == "NEWFORM";
    if (*alive && formCommand) {
        if (CTaxCopyListFormControl* list = copyList()) {
            if (command == "DELETEFORM") {
                list->deleteSelected();
            } else if (command == "NEWFORM") {
                askQuestion(list->moduleNumber(), list->formIndex(), 0);
            } else if (const int number = list->selectedCopyNumber(); number > 0) {
                askQuestion(list->moduleNumber(), list->formIndex(), number);
            }
        }
    }
    if (*alive && !formCommand && !script.empty() && m_copy)
        askQuestion(m_doc->moduleNumber(), m_copy->GetFormIndex(), m_copy->GetCopyNumber());
    // The page command goes in every case, also when the page has been replaced meanwhile.
    if (window)
        pf::sendMessage(window->host(), pf::UM_PAGE_COMMAND,
                        reinterpret_cast<pf::WPARAM>(name.c_str()),
                        reinterpret_cast<pf::LPARAM>(script.c_str()));
}

// Measures only when there is no window: caption width plus 20 by line height plus 8, so a 60-wide
// caption in a 16-high font gives 80 by 24.
void CTaxButtonFormControl::SizeToFont(pf::Dc& dc) {
    if (m_window)
        return;
    selectControlFont(dc);
    m_width = dc.textExtent(attributeText(qv::att::TEXT)).cx + 20;
    m_height = dc.textMetrics().height + 8;
}

void CTaxButtonFormControl::Print(pf::Dc& dc, int x, int y) {
    const pf::Rect r{x, y, x + m_width, y + m_height};
    printFrame(dc, r, {}, false);
    selectControlFont(dc);
    dc.setBkMode(pf::TRANSPARENT);
    dc.setTextColor(pf::RGB(0, 0, 0));
    pf::Rect inner = r;
    dc.drawText(attributeText(qv::att::TEXT), inner,
                pf::DT_CENTER | pf::DT_VCENTER | pf::DT_SINGLELINE | pf::DT_NOPREFIX);
}
