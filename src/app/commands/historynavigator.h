#pragma once

#include "core/historylist.h"

#include <functional>

class CModuleList;
class CTaxModule;

namespace qv {

// Back and Forward over the history list, reopening a remembered place, leaving the interview
// for the last place outside it and coming back, and restoring the last place when a return
// is opened. Places are reopened through the hooks, so the navigation itself needs no window.
class HistoryNavigator final {
public:
    struct Places {
        std::function<void(const FieldRef& ref, int flags)> openForm; // not recorded
        std::function<void(const Question& page, bool keepTop)> openPage;
        std::function<void(const FieldRef& node)> openExplorer; // not recorded
        std::function<void(int kind)> showReport;               // from the history
        std::function<void()> homePage;
    };

    HistoryNavigator(HistoryList& history, const CModuleList& modules, Places places);

    // Whether Back and Forward may stop at an entry: its module is still the one it was made
    // in, and the copy it names still exists.
    bool accepts(const HistoryEntry& entry) const;
    bool canGoBack() const { return m_history.index() > 0; }
    bool canGoForward() const;
    void Back();
    void Forward();
    void Reopen(const HistoryEntry& entry, bool keepTop);
    // The newest interview page (the explorer's Close button); false when there is none.
    bool ReturnToInterview();
    // The newest place that is not an interview page, else the home page.
    void LeaveInterview();
    // After a return was opened with its history: the second newest place again.
    void RestoreLastPlace();

private:
    // The module of an entry, when it is loaded, active (or federal) and still has the name
    // the entry was made under.
    CTaxModule* moduleOf(const HistoryEntry& entry, int number) const;
    bool copyExists(int module, int form, int copy) const;
    bool restoreModuleTest(const HistoryEntry& entry, int number);
    void goTo(std::size_t index, bool keepTop);

    HistoryList& m_history;
    const CModuleList& m_modules;
    Places m_places;
};

} // namespace qv
