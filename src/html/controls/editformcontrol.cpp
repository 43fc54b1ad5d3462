/*
 * A single-line edit for text and password inputs. It shows the page's VALUE in full, limits
 * typing to MAXLENGTH, and shows the value again on Reset. Without a window it reads and prints
 * its text from the object.
 */
#include "html/controls/editformcontrol.h"

#include "html/parser/htmltokens.h"
#include "platform/text.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// MAXLENGTH limits what is typed; the page's own VALUE is shown whole however long it is.
void showWhole(QLineEdit* e, int typingLimit, const std::string& value) {
    const QString text = pf::toQt(value);
    // A MAXLENGTH of 5 with an 8-character VALUE gives a limit of 8, so the value is not cut.
    e->setMaxLength(std::max(typingLimit, int(text.size())));
    e->setText(text);
}

} // namespace

QWidget* CEditFormControl::makeWindow(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setFrame(true);
    if (password())
        e->setEchoMode(QLineEdit::Password);
    showWhole(e, typingLimit(), m_value);
    return e;
}

int CEditFormControl::typingLimit() const {
    const qv::HtmlAttribute* max = attribute(qv::att::MAXLENGTH);
    // A missing or non-positive MAXLENGTH gives 32767, the same limit Qt uses by default.
    return max && max->num > 0 ? max->num : 32767;
}

QLineEdit* CEditFormControl::edit() const {
    return static_cast<QLineEdit*>(m_window);
}

std::string CEditFormControl::text() const {
    return m_window ? pf::fromQt(edit()->text()) : (m_text.empty() ? m_value : m_text);
}

void CEditFormControl::Reset() {
    m_text.clear();
    if (m_window)
        showWhole(edit(), typingLimit(), m_value);
}

void CEditFormControl::Print(pf::Dc& dc, int x, int y) {
    std::string shown = text();
    if (password())
        shown.assign(shown.size(), '*');
    printFrame(dc, {x, y, x + m_width, y + m_height},
               shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{shown}, false);
}
