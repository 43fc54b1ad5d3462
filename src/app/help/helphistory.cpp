/*
 * Keeps the help viewer's trail of ARCHIVE/TOPIC links and a position in it, moved by Back and
 * Forward and cut by each new visit.
 */
#include "app/help/helphistory.h"

#include "platform/text.h"

namespace qv {
namespace {

std::string archiveOf(const std::string& link) {
    return link.substr(0, link.find_first_of("/\\"));
}

} // namespace

// Drops every entry after the position before appending, then points at the new last entry.
void HelpHistory::visit(const std::string& link) {
    if (!m_links.empty())
        m_links.resize(m_position + 1);
    m_links.push_back(link);
    m_position = m_links.size() - 1;
}

std::string HelpHistory::back() {
    if (!canBack())
        return {};
    return m_links[--m_position];
}

std::string HelpHistory::forward() {
    if (!canForward())
        return {};
    return m_links[++m_position];
}

std::string HelpHistory::current() const {
    return m_links.empty() ? std::string() : m_links[m_position];
}

std::string HelpHistory::latestOf(const std::string& archive) const {
    // Scans from the last entry down to the first, whatever the position.
    for (std::size_t i = m_links.size(); i-- > 0;) {
        if (pf::iequals(archiveOf(m_links[i]), archive))
            return m_links[i];
    }
    return {};
}

} // namespace qv
