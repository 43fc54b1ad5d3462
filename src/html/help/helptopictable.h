#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qv {

// The "TOPICS" entry of a help archive: pairs of NUL-terminated strings, key then topic, up
// to an empty key. The key "default" names the archive's start topic.
class HelpTopicTable final {
public:
    using Pair = std::pair<std::string, std::string>;

    // Reads the pairs up to the empty key or the end of the bytes; a pair cut short by the
    // end is dropped.
    static HelpTopicTable Parse(const std::string& bytes);
    // Reads the table of archive `archive` (a name or path, as ReadHelpArchiveEntry takes
    // it); false when the archive or its table is missing.
    static bool Load(const std::string& archive, HelpTopicTable& table);
    std::string Serialize() const;

    void add(std::string key, std::string topic);
    // The topic of `key`, compared without regard to case; empty when there is none.
    std::string find(const std::string& key) const;
    // The first key naming `topic` (compared without regard to case and extension).
    std::string keyOf(const std::string& topic) const;
    const std::vector<Pair>& pairs() const { return m_pairs; }

private:
    std::vector<Pair> m_pairs;
};

} // namespace qv
