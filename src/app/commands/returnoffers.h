#pragma once

#include "platform/messages.h"

#include <functional>
#include <string>

class CModuleList;
class CTaxDoc;
class CTaxModule;
class QWidget;

namespace qv {

// What the main frame does once a return has been opened or made: offer a newly installed
// state module, prompt for a state when the return has none, offer last year's return for a
// new one, and notice state modules installed while the program was in the background. The
// frame passes it UM_OPENING_NOTICE, UM_RETURN_OPENED, UM_OFFER_STATE, UM_STATE_PROMPT and
// UM_OFFER_IMPORT.
class ReturnOffers final : public pf::MsgTarget {
public:
    static constexpr long kHintStates = 4;

    ReturnOffers(CTaxDoc& doc, CModuleList& modules, QWidget* window);

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;
    // The program became the active application again: rescan the installed modules.
    void onActivated();

    // The Select State dialog; all views hear of a change. True on OK.
    bool SelectStates(bool newStateFound);
    // The prompt for a return without a state; `always` skips the no-income-tax test.
    void NoStatePrompt(bool always);

    // The three choices of the no-state prompt, filled by the application.
    std::function<void()> installStateProgram;
    std::function<void()> showReleaseDates;
    // Why a state may not be taken out of the return now ("" when it may).
    std::function<std::string(CTaxModule& state)> removalCheck;

    // The offers are not made while this is false (tests that do not look at them).
    static void setEnabled(bool on);
    static bool enabled();

private:
    void returnOpened(bool newReturn, bool restoring);
    void offerState(int moduleNumber);
    void openingNotice();
    bool livesInNoTaxState() const;

    CTaxDoc& m_doc;
    CModuleList& m_modules;
    QWidget* m_window;
};

} // namespace qv
