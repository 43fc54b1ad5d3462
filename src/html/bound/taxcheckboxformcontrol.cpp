/*
 * Keeps a page check box's state and, when the box is bound, the field behind it. While the window
 * exists its checked state is what checked() reports, and m_checked follows every setChecked. A
 * click flips the state, writes the field and refreshes the page; on Reset, unbound boxes go back
 * to their CHECKED attribute.
 */
#include "html/bound/taxcheckboxformcontrol.h"

#include "html/bound/taxcheckbox.h"
#include "html/parser/htmltokens.h"
#include "html/window/htmlwindow.h"
#include "platform/dc.h"

#include <quorva/field.h>

#include <algorithm>

// A bound box starts from the field's set flag and an unbound one from CHECKED; a box with no
// VALUE gets "On".
CTaxCheckBoxFormControl::CTaxCheckBoxFormControl(int token, HtmlDocument* doc, PageForm* form,
                                                 const qv::AttributeList& attrs, CField* field,
                                                 CFormCopy* copy)
    : BoundFormControl(token, doc, form, attrs, field, copy),
      m_initial(field ? field->IsSet() != 0
                      : qv::findAttribute(attrs, qv::att::CHECKED) != nullptr),
      m_checked(m_initial) {
    if (m_value.empty())
        m_value = "On";
}

CTaxCheckBoxFormControl::~CTaxCheckBoxFormControl() {
    if (CTaxCheckBox* b = box())
        b->detach();
}

CTaxCheckBox* CTaxCheckBoxFormControl::box() const {
    return static_cast<CTaxCheckBox*>(m_window);
}

QWidget* CTaxCheckBoxFormControl::makeWindow(QWidget* parent) {
    auto* b = new CTaxCheckBox(this, page(), parent);
    // The strip from resource 475 has four images, one for each of the four states named.
    b->setStrip(qv::ButtonStrip("475", std::string(), 4),
                (1u << CDIBButton::Normal) | (1u << CDIBButton::Pressed) |
                    (1u << CDIBButton::Hover) | (1u << CDIBButton::Disabled));
    b->setCaption(attributeText(qv::att::TEXT));
    b->setChecked(m_checked);
    return b;
}

void CTaxCheckBoxFormControl::created() {
    if (CTaxCheckBox* b = box()) {
        const QSize size = b->sizeHint();
        m_width = size.width();
        m_height = size.height();
    }
}

bool CTaxCheckBoxFormControl::checked() const {
    return box() ? box()->isChecked() : m_checked;
}

void CTaxCheckBoxFormControl::setChecked(bool on) {
    m_checked = on;
    if (CTaxCheckBox* b = box())
        b->setChecked(on);
}

void CTaxCheckBoxFormControl::readValue() {
    if (m_field)
        setChecked(m_field->IsSet() != 0);
}

void CTaxCheckBoxFormControl::Reset() {
    if (m_field)
        readValue();
    else
        setChecked(m_initial);
}

void CTaxCheckBoxFormControl::clicked() {
    const bool on = !checked();
    setChecked(on);
    if (!m_field)
        return;
    // Writing the field may make the host replace the page and destroy this control, so the
    // refresh waits on the alive flag.
    const auto alive = aliveFlag();
    writeChecked(on);
    if (*alive && page())
        page()->refreshControls();
}

void CTaxCheckBoxFormControl::SizeToFont(pf::Dc& dc) {
    if (m_window)
        return;
    sizeMarkAndCaption(dc);
}

void CTaxCheckBoxFormControl::Print(pf::Dc& dc, int x, int y) {
    // The mark is 14 high and centred in the row: in a row 20 high it is drawn 3 below y.
    printCheck(dc, x, y + (m_height - 14) / 2, checked());
    printCaption(dc, x, y);
}
