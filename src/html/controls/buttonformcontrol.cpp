/*
 * Push button for submit and reset inputs. Its caption is VALUE, or "Reset" or "Submit" by type. A
 * click on a reset button resets the page form, and a click on submit does nothing. SizeToFont and
 * Print measure and draw the same caption.
 */
#include "html/controls/buttonformcontrol.h"

#include "html/layout/pageform.h"
#include "platform/dc.h"
#include "platform/text.h"

#include <QPushButton>

std::string CButtonFormControl::caption() const {
    if (!m_value.empty())
        return m_value;
    return isReset() ? "Reset" : "Submit";
}

QWidget* CButtonFormControl::makeWindow(QWidget* parent) {
    auto* b = new QPushButton(pf::toQt(caption()), parent);
    // Turned off so the button does not become a default button when it takes the focus.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [this] { click(); });
    return b;
}

void CButtonFormControl::click() {
    if (isReset() && m_form)
        m_form->reset();
}

void CButtonFormControl::SizeToFont(pf::Dc& dc) {
    selectControlFont(dc);
    // Caption width plus 20 pixels of padding, and one line's height plus 8.
    m_width = dc.textExtent(caption()).cx + 20;
    m_height = dc.textMetrics().height + 8;
}

void CButtonFormControl::Print(pf::Dc& dc, int x, int y) {
    const pf::Rect r{x, y, x + m_width, y + m_height};
    printFrame(dc, r, {}, false);
    selectControlFont(dc);
    dc.setBkMode(pf::TRANSPARENT);
    dc.setTextColor(pf::RGB(0, 0, 0));
    pf::Rect inner = r;
    dc.drawText(caption(), inner,
                pf::DT_CENTER | pf::DT_VCENTER | pf::DT_SINGLELINE | pf::DT_NOPREFIX);
}
