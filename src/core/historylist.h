#pragma once

#include "core/question.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// A place in a return: module number, form index, copy number, field number (0 = none).
struct FieldRef {
    std::uint16_t module = 0;
    std::uint16_t form = 0;
    std::uint16_t copy = 0;
    std::uint16_t field = 0;
    bool operator==(const FieldRef&) const = default;
};

// One remembered place the user visited.
struct HistoryEntry {
    enum Kind : std::uint8_t {
        FieldVisit = 1,
        InterviewPage = 2,
        ExplorerPosition = 4,
        Report = 32,
        FieldVisitWithFlags = 64,
    };
    std::uint8_t kind = FieldVisit;
    std::uint8_t subKind = 0; // the report type of a Report entry
    std::string title;
    std::string module;           // the module's name when the entry was made; none for a report
    FieldRef ref;                 // field visits; the explorer node of an explorer position
    std::uint32_t flags = 0;      // FieldVisitWithFlags: the creation flags of the opening
    std::optional<Question> page; // InterviewPage: the page's own record
    bool operator==(const HistoryEntry&) const = default;
};

// The places visited, oldest first, at most kMaxEntries, with a current position.
class HistoryList final {
public:
    static constexpr std::size_t kMaxEntries = 100;

    // Drops the oldest entry when the list is full and every entry after the current
    // position (Forward's), then appends. Answers the new entry's index; the caller makes
    // it current with setIndex.
    int add(HistoryEntry entry);
    // Sets the current position and writes it to the settings.
    void setIndex(int index);
    int index() const { return m_index; }
    void clear();
    // Told after the entries or the current position changed (the Back and Forward buttons
    // follow it, whichever path moved the position: Continue, a page button, the history pane).
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // The entry's place moves (the form view's current field); the title follows the copy.
    void updateRef(std::size_t index, const FieldRef& ref, const std::string& title);
    // A field reference or explorer node for the entry, title unchanged.
    void setRef(std::size_t index, const FieldRef& ref);
    // An interview page learns its copy: its record takes the context and its own index.
    void setPageRef(std::size_t index, const CopyContext& context);

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const HistoryEntry& at(std::size_t i) const { return m_entries.at(i); }
    HistoryEntry& at(std::size_t i) { return m_entries.at(i); }
    const std::vector<HistoryEntry>& entries() const { return m_entries; }

private:
    void changed() const {
        if (m_onChange)
            m_onChange();
    }

    std::vector<HistoryEntry> m_entries;
    int m_index = 0;
    std::function<void()> m_onChange;
};

// The module an interview script belongs to: its fourth and fifth characters upper-cased,
// "US" read as "FEDERAL" ("IV_USInterview" -> "FEDERAL", "IV_ILStep1" -> "IL").
std::string ModuleOfScript(const std::string& script);
// What the history pane shows for a page: the text after BACKGROUND TEXT= up to its closing
// quote, else the text of its first heading (<H1> to <H3>), else the question's name; the
// year words filled in.
std::string PageHistoryTitle(const Question& page);
// Records the page being shown as the newest place and makes it current; the page's
// historyId takes the entry's index, which is also answered.
int AddPageHistory(HistoryList& history, Question& page);

} // namespace qv
