#include "html/bound/radiobuttonshelf.h"

#include "html/bound/taxradiobutton.h"

namespace qv {

void RadioButtonShelf::handBack(CTaxRadioButton* button) {
    if (!button)
        return;
    // The key filters a control put on its window go with the control, once out of any
    // handler they may be in.
    for (QObject* child : button->children()) {
        button->removeEventFilter(child);
        child->deleteLater();
    }
    if (m_ready.size() + m_cooling.size() >= kMostKept) {
        button->deleteLater();
        return;
    }
    m_cooling.emplace_back(button);
    // A token deleted later, as the window itself would have been: not inside an event loop
    // the window's handler started, only once the loop it was called from comes round.
    if (!m_token) {
        m_token = new QObject;
        connect(m_token, &QObject::destroyed, this, [this] { cool(); });
        m_token->deleteLater();
    }
}

void RadioButtonShelf::cool() {
    for (QPointer<CTaxRadioButton>& button : m_cooling) {
        if (button)
            m_ready.push_back(button);
    }
    m_cooling.clear();
}

CTaxRadioButton* RadioButtonShelf::take(QWidget* parent) {
    while (!m_ready.empty()) {
        QPointer<CTaxRadioButton> button = m_ready.back();
        m_ready.pop_back();
        if (button && button->parentWidget() == parent) {
            button->reset();
            return button;
        }
    }
    return nullptr;
}

} // namespace qv
