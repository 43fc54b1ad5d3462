/*
 * Backs an INPUT TYPE=radio control. Its checked state lives in m_checked until a QRadioButton
 * window exists, and after that in the window itself. Checking the button either way tells the
 * form through radioChecked, so the form can clear the rest of the group. Reset returns to the
 * CHECKED attribute read at construction.
 */
#include "html/controls/radiobuttonformcontrol.h"

#include "html/layout/pageform.h"
#include "html/parser/htmltokens.h"

#include <QRadioButton>

CRadioButtonFormControl::CRadioButtonFormControl(int token, HtmlDocument* doc, PageForm* form,
                                                 const qv::AttributeList& attrs)
    : CFormControl(token, doc, form, attrs),
      m_initial(qv::findAttribute(attrs, qv::att::CHECKED) != nullptr), m_checked(m_initial) {}

QWidget* CRadioButtonFormControl::makeWindow(QWidget* parent) {
    auto* r = new QRadioButton(parent);
    // Exclusivity is by form and NAME, not by parent window.
    r->setAutoExclusive(false);
    r->setChecked(m_checked);
    QObject::connect(r, &QRadioButton::toggled, r, [this](bool on) {
        m_checked = on;
        if (on && m_form)
            m_form->radioChecked(this);
    });
    return r;
}

bool CRadioButtonFormControl::checked() const {
    return m_window ? static_cast<QRadioButton*>(m_window)->isChecked() : m_checked;
}

void CRadioButtonFormControl::setChecked(bool on) {
    m_checked = on;
    // With a window, setChecked fires toggled, and the lambda set up in makeWindow updates
    // m_checked and notifies the form; without a window, the notification is made here directly.
    if (m_window)
        static_cast<QRadioButton*>(m_window)->setChecked(on);
    else if (on && m_form)
        m_form->radioChecked(this);
}

void CRadioButtonFormControl::Reset() {
    setChecked(m_initial);
}

void CRadioButtonFormControl::SizeToFont(pf::Dc&) {
    m_width = m_height = 14;
}

void CRadioButtonFormControl::Print(pf::Dc& dc, int x, int y) {
    printRadio(dc, x, y, checked());
}
