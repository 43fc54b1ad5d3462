#pragma once

#include <string>
#include <vector>

namespace qv {

// The text of every topic of a set of help archives, read once, so that a search for words
// is a scan of memory. A topic matches when every word of the query stands in its title or
// text as a word or a word's beginning; matches are ranked by how often the words appear,
// a word in the title counting ten times.
class HelpSearchIndex final {
public:
    struct Hit {
        std::string archive; // the archive as given to Build
        std::string key;     // the first TOPICS key naming the topic
        std::string topic;   // the topic as the TOPICS table names it
        int score = 0;
    };

    // Reads every topic that a key of each archive's TOPICS table names; archives that
    // cannot be read are left out.
    static HelpSearchIndex Build(const std::vector<std::string>& archives);
    std::vector<Hit> Search(const std::string& query) const;
    std::size_t topicCount() const { return m_topics.size(); }
    // The bytes of page text held, for the figures of the benchmark.
    std::size_t textBytes() const;

    static std::vector<std::string> Words(const std::string& query);

private:
    struct Topic {
        std::string archive;
        std::string key;
        std::string topic;
        std::string title; // lower case
        std::string text;  // lower case
    };
    std::vector<Topic> m_topics;
};

} // namespace qv
