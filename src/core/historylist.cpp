#include "core/historylist.h"

#include "core/appsettings.h"
#include "platform/text.h"

namespace qv {

int HistoryList::add(HistoryEntry entry) {
    if (m_entries.size() >= kMaxEntries) {
        m_entries.erase(m_entries.begin());
        // A page remembers its own index in the list.
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].page)
                m_entries[i].page->historyId = int(i);
        }
        setIndex(m_index > 0 ? m_index - 1 : 0);
    }
    const std::size_t keep = std::size_t(m_index) + 1;
    if (m_entries.size() > keep)
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(keep), m_entries.end());
    m_entries.push_back(std::move(entry));
    changed();
    return int(m_entries.size()) - 1;
}

void HistoryList::setIndex(int index) {
    m_index = index;
    settings::writeInt("DATA", "HISTORY INDEX", index);
    changed();
}

void HistoryList::clear() {
    m_entries.clear();
    m_index = 0;
    changed();
}

void HistoryList::updateRef(std::size_t index, const FieldRef& ref, const std::string& title) {
    if (index >= m_entries.size())
        return;
    m_entries[index].ref = ref;
    if (!title.empty())
        m_entries[index].title = title;
}

void HistoryList::setRef(std::size_t index, const FieldRef& ref) {
    if (index < m_entries.size())
        m_entries[index].ref = ref;
}

void HistoryList::setPageRef(std::size_t index, const CopyContext& context) {
    if (index >= m_entries.size())
        return;
    HistoryEntry& entry = m_entries[index];
    if (entry.kind != HistoryEntry::InterviewPage || !entry.page)
        return;
    entry.page->historyId = int(index);
    entry.page->copyContext = context;
}

std::string ModuleOfScript(const std::string& script) {
    const std::string code = pf::upper(script.size() >= 5 ? script.substr(3, 2) : std::string());
    return code == "US" ? "FEDERAL" : code;
}

std::string PageHistoryTitle(const Question& page) {
    static const std::string kMarker = "BACKGROUND TEXT=";
    const std::size_t at = pf::upper(page.text).find(kMarker);
    if (at == std::string::npos)
        return page.name;
    // One character after the "=": past the opening quote.
    const std::size_t start = at + kMarker.size() + 1;
    if (start > page.text.size())
        return page.name;
    const std::size_t end = page.text.find('"', start);
    std::string title =
        page.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::pair<const char*, const char*> years[] = {{"<!LASTYEAR>", "2001"},
                                                         {"<!YEAR>", "2002"},
                                                         {"<!NEXTYEAR>", "2003"},
                                                         {"<!NEXT2YEAR>", "2004"}};
    for (const auto& [word, year] : years) {
        for (std::size_t pos = title.find(word); pos != std::string::npos;
             pos = title.find(word, pos + 4))
            title.replace(pos, std::string(word).size(), year);
    }
    return title;
}

int AddPageHistory(HistoryList& history, Question& page) {
    page.historyId = 0;
    page.copyContext = {};
    HistoryEntry entry;
    entry.kind = HistoryEntry::InterviewPage;
    entry.title = PageHistoryTitle(page);
    entry.module = ModuleOfScript(page.script);
    // The entry keeps the state words and the texts it needs to find the page again.
    Question record;
    record.waiting = page.waiting;
    record.branch = page.branch;
    record.done = page.done;
    record.keep = page.keep;
    record.reopened = page.reopened;
    record.spare = page.spare;
    record.parentTarget = page.parentTarget;
    record.script = page.script;
    record.name = page.name;
    record.form = page.form;
    entry.page = std::move(record);
    const int index = history.add(std::move(entry));
    history.setIndex(index);
    page.historyId = index;
    return index;
}

} // namespace qv
