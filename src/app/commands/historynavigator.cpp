/*
 * Decides which history entries are still usable and reopens them through the Places hooks, moving
 * the history index as it goes. Back and Forward step past entries that accepts rejects; goTo sets
 * the index before Reopen runs. The history list and module list are held by reference, so both
 * must outlive the navigator. RestoreLastPlace may clear the whole history when a module number
 * now belongs to another module.
 */
#include "app/commands/historynavigator.h"

#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/misc.h"
#include "platform/text.h"

#include <quorva/formmanager.h>

namespace qv {

HistoryNavigator::HistoryNavigator(HistoryList& history, const CModuleList& modules, Places places)
    : m_history(history), m_modules(modules), m_places(std::move(places)) {}

// Module 1 is returned without the active and name tests; any other number must be active and
// match the entry's module name, ignoring case.
CTaxModule* HistoryNavigator::moduleOf(const HistoryEntry& entry, int number) const {
    CTaxModule* module = m_modules.GetByNumber(number);
    if (!module)
        return nullptr;
    if (number == 1)
        return module;
    if (!module->IsActive() || !pf::iequals(module->GetModuleName(), entry.module))
        return nullptr;
    return module;
}

bool HistoryNavigator::copyExists(int module, int form, int copy) const {
    CTaxModule* m = m_modules.GetByNumber(module);
    CFormManager* fm = m ? m->formManager() : nullptr;
    // A copy number of zero or less counts as missing, as does a module without a form manager.
    return fm && copy > 0 && fm->FindFormCopy(form, copy) != nullptr;
}

bool HistoryNavigator::accepts(const HistoryEntry& entry) const {
    switch (entry.kind) {
    case HistoryEntry::FieldVisit:
        return moduleOf(entry, entry.ref.module) != nullptr;
    case HistoryEntry::InterviewPage: {
        if (!entry.page)
            return false;
        const CopyContext& context = entry.page->copyContext;
        // A page that works on no copy belongs to the interview itself.
        if (context.module == 0)
            return true;
        return moduleOf(entry, context.module) &&
               copyExists(context.module, context.form, context.copy);
    }
    case HistoryEntry::ExplorerPosition:
    case HistoryEntry::Report:
        return true;
    // Unlike FieldVisit, no active test: only the name match and the copy.
    case HistoryEntry::FieldVisitWithFlags: {
        CTaxModule* module = m_modules.GetByNumber(entry.ref.module);
        return module && pf::iequals(module->GetModuleName(), entry.module) &&
               copyExists(entry.ref.module, entry.ref.form, entry.ref.copy);
    }
    // Unknown kinds are never accepted, so Back and Forward skip over them.
    default:
        return false;
    }
}

bool HistoryNavigator::canGoForward() const {
    // Example: with three entries, index 1 may go forward, index 2 may not.
    return !m_history.empty() && m_history.index() < int(m_history.size()) - 1;
}

void HistoryNavigator::goTo(std::size_t index, bool keepTop) {
    // The index moves first, so the entry is current when its hook reopens it.
    m_history.setIndex(int(index));
    Reopen(m_history.at(index), keepTop);
}

void HistoryNavigator::Back() {
    pf::WaitCursor wait;
    int position = m_history.index();
    // At the first entry, or with no history, Back shows the home page instead.
    if (position <= 0 || m_history.empty()) {
        if (m_places.homePage)
            m_places.homePage();
        return;
    }
    // Example: from index 3, if entries 2 and 1 are rejected and 0 is accepted, this reopens entry
    // 0; Back always reopens with keepTop false, Forward with true.
    while (position > 0) {
        --position;
        if (accepts(m_history.at(std::size_t(position)))) {
            goTo(std::size_t(position), false);
            return;
        }
    }
    // Nothing behind is usable any more: the home page rather than a place that is gone.
    m_history.setIndex(0);
    if (m_places.homePage)
        m_places.homePage();
}

void HistoryNavigator::Forward() {
    pf::WaitCursor wait;
    const int last = int(m_history.size()) - 1;
    int position = m_history.index();
    while (position < last) {
        ++position;
        if (accepts(m_history.at(std::size_t(position)))) {
            goTo(std::size_t(position), true);
            return;
        }
    }
    // When nothing ahead is usable, the index moves to the newest entry without reopening
    // anything; an empty history leaves the index alone.
    if (last >= 0)
        m_history.setIndex(last);
}

void HistoryNavigator::Reopen(const HistoryEntry& entry, bool keepTop) {
    // Copied: reopening may record or drop entries.
    const HistoryEntry place = entry;
    switch (place.kind) {
    case HistoryEntry::FieldVisit:
        // The flags argument is 0 here; FieldVisitWithFlags passes its stored flags instead.
        if (m_places.openForm)
            m_places.openForm(place.ref, 0);
        break;
    case HistoryEntry::InterviewPage:
        if (m_places.openPage && place.page)
            m_places.openPage(*place.page, keepTop);
        break;
    case HistoryEntry::ExplorerPosition:
        if (m_places.openExplorer)
            m_places.openExplorer(place.ref);
        break;
    case HistoryEntry::Report:
        if (m_places.showReport)
            m_places.showReport(place.subKind);
        break;
    case HistoryEntry::FieldVisitWithFlags:
        if (m_places.openForm)
            m_places.openForm(place.ref, int(place.flags));
        break;
    default:
        break;
    }
}

bool HistoryNavigator::ReturnToInterview() {
    // Scans from the newest entry regardless of the current index, and without the accepts test.
    for (std::size_t i = m_history.size(); i-- > 0;) {
        if (m_history.at(i).kind == HistoryEntry::InterviewPage) {
            goTo(i, true);
            return true;
        }
    }
    return false;
}

void HistoryNavigator::LeaveInterview() {
    // Interview pages are skipped, and so are flagged visits whose copy is gone; other kinds are
    // taken without the accepts test.
    for (std::size_t i = m_history.size(); i-- > 0;) {
        const HistoryEntry& entry = m_history.at(i);
        if (entry.kind == HistoryEntry::InterviewPage)
            continue;
        if (entry.kind == HistoryEntry::FieldVisitWithFlags &&
            !copyExists(entry.ref.module, entry.ref.form, entry.ref.copy))
            continue;
        goTo(i, true);
        return;
    }
    if (m_places.homePage)
        m_places.homePage();
}

bool HistoryNavigator::restoreModuleTest(const HistoryEntry& entry, int number) {
    CTaxModule* module = m_modules.GetByNumber(number);
    // A missing module, or an inactive one other than federal, fails without touching the history.
    if (!module || !(number == 1 || module->IsActive()))
        return false;
    if (!pf::iequals(module->GetModuleName(), entry.module)) {
        // Another module took the number: the whole history belongs to another setup.
        m_history.clear();
        return false;
    }
    return true;
}

void HistoryNavigator::RestoreLastPlace() {
    // Fewer than three entries: nothing is restored. Otherwise the second newest is used, e.g.
    // index 3 of five entries.
    if (m_history.size() < 3)
        return;
    const std::size_t index = m_history.size() - 2;
    // Held by value because restoreModuleTest may clear the history.
    const HistoryEntry entry = m_history.at(index);
    switch (entry.kind) {
    case HistoryEntry::FieldVisit:
        if (restoreModuleTest(entry, entry.ref.module))
            goTo(index, false);
        break;
    case HistoryEntry::ExplorerPosition:
        // An explorer node keeps its category in the high byte of the module word.
        if (restoreModuleTest(entry, entry.ref.module & 0xFF))
            goTo(index, false);
        break;
    case HistoryEntry::InterviewPage: {
        if (!entry.page)
            break;
        const int number = entry.page->copyContext.module;
        // A page with no copy context skips the module test.
        if (number != 0 && !restoreModuleTest(entry, number))
            break;
        // That exit page is never reopened; the home page is shown in its place.
        if (entry.page->name == "EXIT" && entry.page->script == "IV_USSTEP7") {
            if (m_places.homePage)
                m_places.homePage();
        } else {
            goTo(index, false);
        }
        break;
    }
    case HistoryEntry::Report:
        goTo(index, false);
        break;
    case HistoryEntry::FieldVisitWithFlags: {
        // A missing copy leaves the history as it is; a renamed module clears it.
        if (!copyExists(entry.ref.module, entry.ref.form, entry.ref.copy))
            break;
        CTaxModule* module = m_modules.GetByNumber(entry.ref.module);
        if (module && pf::iequals(module->GetModuleName(), entry.module))
            goTo(index, true);
        else
            m_history.clear();
        break;
    }
    default:
        break;
    }
}

} // namespace qv
