/*
 * Holds a help archive's TOPICS table as an ordered list of key/topic pairs. The pairs are parsed
 * from and serialized to the NUL-separated form, and loaded through ReadHelpArchiveEntry. find
 * looks a topic up by key, ignoring case. keyOf goes the other way, matching topics by their
 * upper-cased name without extension.
 */
#include "html/help/helptopictable.h"

#include "html/help/helparchivereader.h"
#include "platform/text.h"

namespace qv {
namespace {

std::string withoutExtension(const std::string& topic) {
    return pf::upper(topic.substr(0, topic.find('.')));
}

} // namespace

HelpTopicTable HelpTopicTable::Parse(const std::string& bytes) {
    HelpTopicTable table;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t keyEnd = bytes.find('\0', at);
        // An empty key, meaning a NUL where a key should start, ends the table; so does a key with
        // no closing NUL.
        if (keyEnd == std::string::npos || keyEnd == at)
            break;
        const std::size_t valueEnd = bytes.find('\0', keyEnd + 1);
        if (valueEnd == std::string::npos)
            break;
        // For example, the bytes 'a\0x.htm\0\0' give the pair ('a', 'x.htm'); `at` then points at
        // the last NUL, which stops the loop.
        table.add(bytes.substr(at, keyEnd - at), bytes.substr(keyEnd + 1, valueEnd - keyEnd - 1));
        at = valueEnd + 1;
    }
    return table;
}

bool HelpTopicTable::Load(const std::string& archive, HelpTopicTable& table) {
    std::string bytes;
    if (!ReadHelpArchiveEntry(archive, "TOPICS", bytes))
        return false;
    table = Parse(bytes);
    return true;
}

std::string HelpTopicTable::Serialize() const {
    std::string bytes;
    for (const auto& [key, topic] : m_pairs) {
        bytes += key;
        bytes += '\0';
        bytes += topic;
        bytes += '\0';
    }
    // The extra NUL is the empty key at which Parse stops.
    bytes += '\0';
    return bytes;
}

void HelpTopicTable::add(std::string key, std::string topic) {
    m_pairs.emplace_back(std::move(key), std::move(topic));
}

std::string HelpTopicTable::find(const std::string& key) const {
    for (const auto& [k, topic] : m_pairs) {
        if (pf::iequals(k, key))
            return topic;
    }
    return {};
}

std::string HelpTopicTable::keyOf(const std::string& topic) const {
    const std::string wanted = withoutExtension(topic);
    for (const auto& [key, t] : m_pairs) {
        // 'default' is passed over, so a topic named both by 'default' and by another key yields
        // the other key.
        if (key != "default" && withoutExtension(t) == wanted)
            return key;
    }
    return {};
}

} // namespace qv
