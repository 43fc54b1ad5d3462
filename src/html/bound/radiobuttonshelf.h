#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class CTaxRadioButton;

namespace qv {

// The bitmap radio windows a page's controls leave behind when the page is cleared, kept for
// the controls of the pages that follow: a page of check fields (the states of residence) is
// mostly the building of their windows. A window is handed back hidden and cut off from its
// control (CFormControl::releaseWindow); it may still be inside one of its own handlers (a
// click that loads another page), so it can be taken only when it could have been deleted:
// once the event loop it was handed back in has come round. At most kMostKept are kept; the rest go
// as before.
class RadioButtonShelf final : public QObject {
public:
    static constexpr std::size_t kMostKept = 64;

    explicit RadioButtonShelf(QObject* owner = nullptr) : QObject(owner) {}
    // A token still waiting goes with the shelf: when the page window closes as the program
    // ends, no event loop comes round for it.
    ~RadioButtonShelf() override { delete m_token.data(); }

    void handBack(CTaxRadioButton* button);
    // A kept window whose parent is `parent`, in its first state; nullptr when there is none.
    CTaxRadioButton* take(QWidget* parent);
    std::size_t ready() const { return m_ready.size(); }

private:
    void cool();

    std::vector<QPointer<CTaxRadioButton>> m_ready;
    std::vector<QPointer<CTaxRadioButton>> m_cooling;
    QPointer<QObject> m_token; // while windows cool; owned by no one, so it never outlives
                               // its connection to a shelf that has gone
};

} // namespace qv
