/*
 * Binds a radio drawn from a bitmap strip to a field, or leaves it unbound with only its CHECKED
 * state. Button windows are taken from and handed back to the page's radio shelf, so a window can
 * outlive its control and be attached to a new one. A click reaches clicked through the button's
 * nextCheckState and sets the state. A bound radio then writes to its field and refreshes the
 * page's controls; an unbound one tells its page form. m_checked holds the state while there is no
 * window.
 */
#include "html/bound/taxradiobuttonformcontrol.h"

#include "html/bound/radiobuttonshelf.h"
#include "html/bound/taxradiobutton.h"
#include "html/layout/pageform.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmltokens.h"
#include "html/window/htmlwindow.h"
#include "platform/dc.h"
#include "platform/text.h"

#include <quorva/field.h>

#include <algorithm>

CTaxRadioButtonFormControl::CTaxRadioButtonFormControl(int token, HtmlDocument* doc, PageForm* form,
                                                       const qv::AttributeList& attrs,
                                                       CField* field, CFormCopy* copy)
    : BoundFormControl(token, doc, form, attrs, field, copy),
      m_initial(field ? field->IsSet() != 0
                      : qv::findAttribute(attrs, qv::att::CHECKED) != nullptr),
      m_checked(m_initial) {}

// The window goes to the page's shelf for a later page, rather than away.
CTaxRadioButtonFormControl::~CTaxRadioButtonFormControl() {
    CTaxRadioButton* b = button();
    if (!b)
        return;
    // The button is detached first so it cannot call back into this control.
    b->detach();
    // Only a window still parented to the page's viewport is released from this control and handed
    // to the shelf.
    if (HtmlWindow* p = page(); p && b->parentWidget() == p->viewport()) {
        releaseWindow();
        p->radioShelf().handBack(b);
    }
}

CTaxRadioButton* CTaxRadioButtonFormControl::button() const {
    return static_cast<CTaxRadioButton*>(m_window);
}

QWidget* CTaxRadioButtonFormControl::makeWindow(QWidget* parent) {
    // A shelved window is reused and attached to this control. Strip, caption and state are set in
    // both cases, so a reused window shows this control's look.
    CTaxRadioButton* b = page() ? page()->radioShelf().take(parent) : nullptr;
    if (b)
        b->attach(this);
    else
        b = new CTaxRadioButton(this, page(), parent);
    b->setStrip(qv::ButtonStrip("IDB_TAXRADIO", std::string(), 2),
                (1u << CDIBButton::Normal) | (1u << CDIBButton::Pressed));
    b->setCaption(attributeText(qv::att::TEXT));
    b->setChecked(m_checked);
    return b;
}

void CTaxRadioButtonFormControl::created() {
    if (CTaxRadioButton* b = button()) {
        // The button's own size hint replaces any size SizeToFont measured.
        const QSize size = b->sizeHint();
        m_width = size.width();
        m_height = size.height();
    }
}

std::vector<CTaxRadioButtonFormControl*> CTaxRadioButtonFormControl::group() const {
    // Consecutive radio windows of the page with this NAME: the group starts where the
    // window made just before is not such a radio.
    std::vector<CTaxRadioButtonFormControl*> all;
    if (!m_doc)
        return {const_cast<CTaxRadioButtonFormControl*>(this)};
    std::vector<CTaxRadioButtonFormControl*> run;
    bool found = false;
    // With controls A(radio x), B(radio x), C(text), D(radio x), asking from B gives [A, B]: A
    // starts the run, B joins it and is found, and C ends it. Controls without a window are
    // skipped and do not break a run.
    for (CFormControl* c : m_doc->controls()) {
        auto* r = dynamic_cast<CTaxRadioButtonFormControl*>(c);
        if (!c->window())
            continue;
        if (r && !run.empty() && r->name() == run.back()->name()) {
            run.push_back(r);
        } else {
            if (found)
                break;
            run.clear();
            if (r)
                run.push_back(r);
        }
        if (r == this)
            found = true;
    }
    return run;
}

bool CTaxRadioButtonFormControl::checked() const {
    return button() ? button()->isChecked() : m_checked;
}

void CTaxRadioButtonFormControl::setChecked(bool on) {
    m_checked = on;
    if (CTaxRadioButton* b = button())
        b->setChecked(on);
}

void CTaxRadioButtonFormControl::readValue() {
    if (m_field)
        setChecked(m_field->IsSet() != 0);
}

void CTaxRadioButtonFormControl::Reset() {
    if (m_field)
        readValue();
    else
        setChecked(m_initial);
}

void CTaxRadioButtonFormControl::clicked() {
    // A check field drawn as a radio answers a question of its own (no other radio clears
    // it), so a click on it ticked takes the tick away again; a radio of a group only checks.
    const bool toggles = m_field && m_field->GetType() == FT_CHECK;
    const bool on = toggles ? !checked() : true;
    setChecked(on);
    if (!m_field) {
        // An unbound radio leaves clearing the others of its NAME to the page form.
        if (m_form)
            m_form->radioChecked(this);
        return;
    }
    // Writing the field can destroy this control, so the page is refreshed only if the alive flag
    // is still set afterwards.
    const auto alive = aliveFlag();
    writeChecked(on);
    if (*alive && page())
        page()->refreshControls();
}

void CTaxRadioButtonFormControl::SizeToFont(pf::Dc& dc) {
    // With a window, the size comes from created instead.
    if (m_window)
        return;
    sizeMarkAndCaption(dc);
}

void CTaxRadioButtonFormControl::Print(pf::Dc& dc, int x, int y) {
    // The 14-pixel radio mark is centred vertically: with m_height 20 it is drawn at y+3.
    printRadio(dc, x, y + (m_height - 14) / 2, checked());
    printCaption(dc, x, y);
}
