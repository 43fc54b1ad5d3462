/*
 * Builds an in-memory index of help topics. It loads each archive's TOPICS table, reads each
 * distinct topic's page once, and keeps the page's lowered title and text. Search splits the query
 * with Words and scores every topic against all its words. PageText supplies the lowering, page
 * reading and word counting for both steps.
 */
#include "html/help/helpsearchindex.h"

#include "html/help/helparchivereader.h"
#include "html/help/helptopictable.h"
#include "html/layout/pagetext.h"

#include <algorithm>
#include <set>

namespace qv {
namespace {

std::string topicName(const std::string& topic) {
    // The part before the first dot, or the whole name when there is none: 'intro.htm' gives
    // 'intro'.
    return topic.substr(0, topic.find('.'));
}

} // namespace

HelpSearchIndex HelpSearchIndex::Build(const std::vector<std::string>& archives) {
    HelpSearchIndex index;
    for (const std::string& archive : archives) {
        HelpTopicTable table;
        if (!HelpTopicTable::Load(archive, table))
            continue;
        std::set<std::string> seen;
        for (const auto& [key, topic] : table.pairs()) {
            const std::string name = PageText::Lowered(topicName(topic));
            // A topic named by several keys is indexed once, under the first key met; its name is
            // compared lowered and without extension. The 'default' key is always skipped.
            if (key == "default" || !seen.insert(name).second)
                continue;
            std::string source;
            // A page's source is the archive entry 'FILE_' plus the topic name without extension;
            // a topic whose page cannot be read is left out.
            if (!ReadHelpArchiveEntry(archive, "FILE_" + topicName(topic), source))
                continue;
            const PageText page = PageText::Read(source);
            index.m_topics.push_back(
                {archive, key, topic, PageText::Lowered(page.title), PageText::Lowered(page.text)});
        }
    }
    return index;
}

std::vector<std::string> HelpSearchIndex::Words(const std::string& query) {
    std::vector<std::string> words;
    std::string word;
    // The appended space flushes the last word: 'Print setup' yields 'print' and 'setup'.
    for (char c : PageText::Lowered(query) + ' ') {
        if (PageText::IsWordChar(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

std::vector<HelpSearchIndex::Hit> HelpSearchIndex::Search(const std::string& query) const {
    const std::vector<std::string> words = Words(query);
    std::vector<Hit> hits;
    if (words.empty())
        return hits;
    for (const Topic& t : m_topics) {
        int score = 0;
        bool all = true;
        for (const std::string& w : words) {
            const int inTitle = PageText::CountWord(t.title, w);
            const int inText = PageText::CountWord(t.text, w);
            if (inTitle + inText == 0) {
                all = false;
                break;
            }
            // A title occurrence weighs ten: a word found twice in the title and three times in
            // the text adds 23.
            score += 10 * inTitle + inText;
        }
        if (all)
            hits.push_back({t.archive, t.key, t.topic, score});
    }
    // A stable sort keeps topics of equal score in archive and table order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.score > b.score; });
    return hits;
}

std::size_t HelpSearchIndex::textBytes() const {
    std::size_t bytes = 0;
    for (const Topic& t : m_topics)
        bytes += t.title.size() + t.text.size();
    return bytes;
}

} // namespace qv
