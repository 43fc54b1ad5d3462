/*
 * Keeps the visited places in order with a current position; every change to the entries or the
 * position calls the change callback, and setIndex also stores the position in the settings.
 * Alongside the list, interview pages get a history title from their text (a BACKGROUND TEXT=
 * value, else their first heading) and a module from their script name. AddPageHistory ties these
 * together: it builds an entry holding a reduced copy of the page, adds it, makes it current and
 * writes the index back into the page.
 */
#include "core/historylist.h"

#include "core/appsettings.h"
#include "platform/text.h"

#include <algorithm>

namespace qv {

int HistoryList::add(HistoryEntry entry) {
    // A full list loses its oldest entry, so every later index drops by one.
    if (m_entries.size() >= kMaxEntries) {
        m_entries.erase(m_entries.begin());
        // A page remembers its own index in the list.
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].page)
                m_entries[i].page->historyId = int(i);
        }
        // Moves the position down with the entries so that it stays on the same place; at 0 the
        // current entry was the one dropped.
        setIndex(m_index > 0 ? m_index - 1 : 0);
    }
    // Entries after the current one are Forward's and are cut: with 5 entries and index 2, entries
    // 3 and 4 go and the new one lands at 3.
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

// Resets the position without writing it to the settings, unlike setIndex.
void HistoryList::clear() {
    m_entries.clear();
    m_index = 0;
    changed();
}

void HistoryList::updateRef(std::size_t index, const FieldRef& ref, const std::string& title) {
    if (index >= m_entries.size())
        return;
    m_entries[index].ref = ref;
    // An empty title keeps the old one.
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
    // Only interview page entries that carry a page record take the context.
    if (entry.kind != HistoryEntry::InterviewPage || !entry.page)
        return;
    entry.page->historyId = int(index);
    entry.page->copyContext = context;
}

std::string ModuleOfScript(const std::string& script) {
    // A script shorter than five characters gives no code.
    const std::string code = pf::upper(script.size() >= 5 ? script.substr(3, 2) : std::string());
    return code == "US" ? "FEDERAL" : code;
}

namespace {

void FillYearWords(std::string& text) {
    const std::pair<const char*, const char*> years[] = {{"<!LASTYEAR>", "2001"},
                                                         {"<!YEAR>", "2002"},
                                                         {"<!NEXTYEAR>", "2003"},
                                                         {"<!NEXT2YEAR>", "2004"}};
    for (const auto& [word, year] : years) {
        // The search resumes 4 characters on, the length of each year, so it never rescans the
        // inserted year.
        for (std::size_t pos = text.find(word); pos != std::string::npos;
             pos = text.find(word, pos + 4))
            text.replace(pos, std::string(word).size(), year);
    }
}

// The text of the page's first heading (<H1> to <H3>), tags dropped, entities of the
// headings' own kind read, white space folded; else the question's name.
std::string PageHeading(const Question& page) {
    const std::string upper = pf::upper(page.text);
    std::size_t open = std::string::npos;
    // The earliest of the three tags wins, whatever its level.
    for (const char* tag : {"<H1", "<H2", "<H3"})
        open = std::min(open, upper.find(tag));
    if (open == std::string::npos)
        return page.name;
    const std::size_t start = upper.find('>', open);
    // Any closing heading tag ends the text, not only the matching level.
    const std::size_t end = upper.find("</H", start);
    if (start == std::string::npos || end == std::string::npos)
        return page.name;
    std::string heading = page.text.substr(start + 1, end - start - 1);
    FillYearWords(heading);
    std::string title;
    bool inTag = false;
    // Drops tags and folds white-space runs into single spaces, skipping leading ones: "  Your
    // <B>Income</B>\n Tax" gives "Your Income Tax".
    for (const char c : heading) {
        if (c == '<' || c == '>') {
            inTag = c == '<';
            continue;
        }
        if (inTag)
            continue;
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (space && (title.empty() || title.back() == ' '))
            continue;
        title += space ? ' ' : c;
    }
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&nbsp;", " "}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}};
    for (const auto& [entity, text] : entities) {
        // Resuming one past the replacement leaves an entity it produced undecoded: "&amp;amp;"
        // gives "&amp;".
        for (std::size_t pos = title.find(entity); pos != std::string::npos;
             pos = title.find(entity, pos + 1))
            title.replace(pos, std::string(entity).size(), text);
    }
    return title.empty() ? page.name : title;
}

} // namespace

std::string PageHistoryTitle(const Question& page) {
    static const std::string kMarker = "BACKGROUND TEXT=";
    // The marker is searched in an upper-cased copy, so any letter case matches.
    const std::size_t at = pf::upper(page.text).find(kMarker);
    if (at == std::string::npos)
        return PageHeading(page);
    // One character after the "=": past the opening quote.
    const std::size_t start = at + kMarker.size() + 1;
    // Guards a marker at the very end of the text.
    if (start > page.text.size())
        return page.name;
    const std::size_t end = page.text.find('"', start);
    // A missing closing quote takes the rest of the text: BACKGROUND TEXT="<!YEAR> Taxes" gives
    // "2002 Taxes".
    std::string title =
        page.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    FillYearWords(title);
    return title;
}

int AddPageHistory(HistoryList& history, Question& page) {
    // The live page's copy context is cleared, so setPageRef must supply it again.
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
