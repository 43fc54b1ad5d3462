/*
 * Holds the state shared by all page form controls, and builds them. create first offers an INPUT
 * to the bound-control factory; otherwise it picks a plain class from the tag, TYPE and SIZE. It
 * then makes and adopts a window when the page is shown in one. A control and its window find each
 * other through m_window and the window's qvControl property. releaseWindow clears that property
 * before hiding the window, so no later event reaches a destroyed control. The static print
 * helpers draw frames, text, checks and radios for pages without windows.
 */
#include "html/controls/formcontrol.h"

#include "html/bound/boundcontrolfactory.h"
#include "html/controls/buttonformcontrol.h"
#include "html/controls/checkboxformcontrol.h"
#include "html/controls/comboformcontrol.h"
#include "html/controls/dibbutton.h"
#include "html/controls/editformcontrol.h"
#include "html/controls/hiddenformcontrol.h"
#include "html/controls/imageformcontrol.h"
#include "html/controls/listboxformcontrol.h"
#include "html/controls/radiobuttonformcontrol.h"
#include "html/controls/textareaformcontrol.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmltokens.h"
#include "html/window/controlkeyhook.h"
#include "html/window/htmlwindow.h"
#include "platform/dc.h"
#include "platform/misc.h"
#include "platform/screenfont.h"
#include "platform/text.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <set>
#include <utility>

CFormControl::CFormControl(int token, HtmlDocument* doc, PageForm* form,
                           const qv::AttributeList& attrs)
    : m_kind(token), m_doc(doc), m_form(form), m_attrs(attrs) {
    // TYPE is lower-cased once here so type checks can compare exact strings; NAME and VALUE keep
    // their case.
    if (const qv::HtmlAttribute* a = qv::findAttribute(attrs, qv::att::TYPE))
        m_type = pf::lower(a->text);
    if (const qv::HtmlAttribute* a = qv::findAttribute(attrs, qv::att::NAME))
        m_name = a->text;
    if (const qv::HtmlAttribute* a = qv::findAttribute(attrs, qv::att::VALUE))
        m_value = a->text;
}

// The window may be inside one of its own handlers (a click that loads another page): it goes
// once the event loop is back, hidden and cut off from this object at once.
CFormControl::~CFormControl() {
    if (QWidget* window = releaseWindow())
        window->deleteLater();
}

QWidget* CFormControl::releaseWindow() {
    // m_window is cleared first, so a second call, or the destructor after a caller took the
    // window, finds nothing to release.
    QWidget* window = std::exchange(m_window, nullptr);
    if (!window)
        return nullptr;
    // Nothing the window or its parts send may reach this object any more; the key filters
    // find their control through the property and stop with it. Only then is it hidden,
    // which sends events of its own.
    window->setProperty("qvControl", QVariant());
    window->disconnect();
    for (QObject* child : window->findChildren<QObject*>())
        child->disconnect();
    window->hide();
    return window;
}

std::string CFormControl::attributeText(int id) const {
    const qv::HtmlAttribute* a = attribute(id);
    return a ? a->text : std::string();
}

int CFormControl::numberAttribute(int id, int fallback) const {
    const qv::HtmlAttribute* a = attribute(id);
    // A missing or non-positive value gives the fallback, and large values are capped: SIZE=500
    // gives 200.
    return a && a->num > 0 ? std::min(a->num, 200) : fallback;
}

namespace {

std::unique_ptr<CFormControl> makePlain(int token, HtmlDocument* doc, PageForm* form,
                                        const qv::AttributeList& attrs) {
    if (token == qv::tok::SELECT) {
        const qv::HtmlAttribute* size = qv::findAttribute(attrs, qv::att::SIZE);
        // MULTIPLE, or a SIZE of 2 or more, makes a list box; SIZE=1 or no SIZE gives a drop-down.
        if (qv::findAttribute(attrs, qv::att::MULTIPLE) || (size && size->num >= 2))
            return std::make_unique<CListBoxFormControl>(token, doc, form, attrs);
        return std::make_unique<CComboFormControl>(token, doc, form, attrs);
    }
    if (token == qv::tok::TEXTAREA)
        return std::make_unique<CTextAreaFormControl>(token, doc, form, attrs);
    const qv::HtmlAttribute* t = qv::findAttribute(attrs, qv::att::TYPE);
    const std::string type = t ? pf::lower(t->text) : std::string();
    // TYPE is compared lower-cased; a missing or unknown type falls through to a single-line edit.
    if (type == "submit" || type == "reset")
        return std::make_unique<CButtonFormControl>(token, doc, form, attrs);
    if (type == "radio")
        return std::make_unique<CRadioButtonFormControl>(token, doc, form, attrs);
    if (type == "checkbox")
        return std::make_unique<CCheckBoxFormControl>(token, doc, form, attrs);
    if (type == "hidden")
        return std::make_unique<CHiddenFormControl>(token, doc, form, attrs);
    if (type == "image")
        return std::make_unique<CImageFormControl>(token, doc, form, attrs);
    return std::make_unique<CEditFormControl>(token, doc, form, attrs);
}

} // namespace

std::unique_ptr<CFormControl> CFormControl::create(int token, HtmlDocument* doc, PageForm* form,
                                                   const qv::AttributeList& attrs) {
    std::unique_ptr<CFormControl> control;
    bool handled = false;
    // handled marks an INPUT the bound factory took, even one it returned null for. An INPUT it
    // left alone goes to the plain classes.
    if (token == qv::tok::INPUT)
        control = qv::CreateBoundControl(doc, form, attrs, &handled);
    if (!handled)
        control = makePlain(token, doc, form, attrs);
    if (!control)
        return nullptr;
    if (doc && doc->window) {
        doc->window->useControlFont();
        if (QWidget* w = control->makeWindow(doc->window->viewport()))
            control->adoptWindow(w);
    }
    // created runs for every control, with or without a window, after any window has been adopted.
    control->created();
    // SETFOCUS and DISABLED apply only to INPUT controls that got a window. A window exists only
    // when doc and its window do, so doc is non-null here.
    if (token == qv::tok::INPUT && control->m_window) {
        if (control->attribute(qv::att::SETFOCUS))
            doc->initialFocus = control.get();
        if (control->attribute(qv::att::DISABLED))
            control->m_window->setEnabled(false);
    }
    return control;
}

void CFormControl::adoptWindow(QWidget* window) {
    m_window = window;
    // The window draws in the font its size was measured in; bitmap buttons draw their
    // captions in it too unless a page format replaces it.
    const QFont font = pf::screenFont(controlFont());
    if (window->font() != font)
        window->setFont(font);
    if (auto* button = dynamic_cast<CDIBButton*>(window))
        button->setCaptionFont(font);
    window->setProperty("qvControl", QVariant::fromValue(static_cast<void*>(this)));
    // A window that refuses focus keeps refusing it; any other policy becomes strong, so both
    // clicks and Tab reach it.
    window->setFocusPolicy(window->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::StrongFocus);
    // The window stays off-screen and at least 1 by 1 until the layout places it, since the size
    // is still 0 before SizeToFont.
    window->setGeometry(-1000, -1000, std::max(1, m_width), std::max(1, m_height));
    window->hide();
    if (m_doc && m_doc->window && usesKeyHook())
        window->installEventFilter(new qv::ControlKeyHook(m_doc->window, window));
}

CFormControl* CFormControl::fromWindow(const QWidget* window) {
    if (!window)
        return nullptr;
    const QVariant v = window->property("qvControl");
    // After releaseWindow the property is empty, so a released window maps to no control.
    return v.isValid() ? static_cast<CFormControl*>(v.value<void*>()) : nullptr;
}

void CFormControl::addOption(const std::string& text, const std::string& value, bool selected) {
    m_options.push_back({text, value, selected});
}

pf::LogFont CFormControl::controlFont() {
    // 10 points, or 8 on a screen no wider than 640 pixels.
    const int height = pf::screenSize().width <= 640 ? -(8 * 96 / 72) : -(10 * 96 / 72);
    return {height, pf::FW_NORMAL, false, false, false, pf::DEFAULT_CHARSET, "MS Sans Serif"};
}

void CFormControl::selectControlFont(pf::Dc& dc) {
    dc.selectFont(controlFont());
}

void CFormControl::SizeToFont(pf::Dc& dc) {
    selectControlFont(dc);
    const pf::TextMetrics tm = dc.textMetrics();
    m_charWidth = dc.textExtent("A").cx;
    // With an "A" 7 pixels wide, SIZE=20 or no SIZE gives 20 * 7 + 6 = 146 pixels.
    m_width = numberAttribute(qv::att::SIZE, 20) * m_charWidth + 6;
    m_height = tm.height + 6;
}

void CFormControl::Print(pf::Dc& dc, int x, int y) {
    printFrame(dc, {x, y, x + m_width, y + m_height}, {}, false);
}

void CFormControl::printFrame(pf::Dc& dc, const pf::Rect& r, const std::vector<std::string>& lines,
                              bool wrap) {
    dc.selectPen({pf::PS_SOLID, 1, pf::RGB(0, 0, 0)});
    // This brush draws the rectangle as an outline; printRadio fills its dot with the same form
    // set to false.
    dc.selectBrush({true, 0});
    dc.rectangle(r);
    if (lines.empty())
        return;
    selectControlFont(dc);
    dc.setBkMode(pf::TRANSPARENT);
    dc.setTextColor(pf::RGB(0, 0, 0));
    const int lineHeight = dc.textMetrics().height;
    // Text stays 3 pixels inside the frame at the sides, and 2 at top and bottom.
    pf::Rect inner{r.left + 3, r.top + 2, r.right - 3, r.bottom - 2};
    // A single unwrapped line is centred vertically, as in an edit box; otherwise lines stack from
    // the top.
    if (lines.size() == 1 && !wrap) {
        dc.drawText(lines.front(), inner,
                    pf::DT_LEFT | pf::DT_VCENTER | pf::DT_SINGLELINE | pf::DT_NOPREFIX);
        return;
    }
    for (const std::string& line : lines) {
        if (inner.top >= inner.bottom)
            break;
        pf::Rect room = inner;
        const int used = dc.drawText(
            line, room, pf::DT_LEFT | pf::DT_NOPREFIX | (wrap ? unsigned(pf::DT_WORDBREAK) : 0u));
        // Each line takes at least one line height even when drawText reports less, so an empty
        // line still leaves a gap. Drawing stops once the frame is full.
        inner.top += std::max(used, lineHeight);
    }
}

void CFormControl::printCheck(pf::Dc& dc, int x, int y, bool checked) {
    dc.selectPen({pf::PS_SOLID, 1, pf::RGB(0, 0, 0)});
    dc.selectBrush({true, 0});
    // A 14-pixel box; when checked, a 2-pixel tick runs from the left middle, down, then up to the
    // top right.
    dc.rectangle({x, y, x + 14, y + 14});
    if (!checked)
        return;
    dc.selectPen({pf::PS_SOLID, 2, pf::RGB(0, 0, 0)});
    dc.moveTo(x + 3, y + 7);
    dc.lineTo(x + 6, y + 10);
    dc.lineTo(x + 11, y + 3);
}

void CFormControl::printRadio(pf::Dc& dc, int x, int y, bool checked) {
    dc.selectPen({pf::PS_SOLID, 1, pf::RGB(0, 0, 0)});
    dc.selectBrush({true, 0});
    dc.ellipse({x, y, x + 14, y + 14});
    if (!checked)
        return;
    dc.selectBrush({false, pf::RGB(0, 0, 0)});
    // A 6-pixel dot centred in the 14-pixel circle.
    dc.ellipse({x + 4, y + 4, x + 10, y + 10});
}
