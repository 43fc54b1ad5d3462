#pragma once

#include <string>
#include <vector>

namespace qv {

// The help viewer's trail of links (each ARCHIVE/TOPIC) with a current position: a new
// link drops every entry after the position, so Forward is gone after it.
class HelpHistory final {
public:
    void visit(const std::string& link);
    bool canBack() const { return m_position > 0; }
    bool canForward() const { return m_position + 1 < m_links.size(); }
    // The entry moved to; empty when there is none to move to.
    std::string back();
    std::string forward();
    std::string current() const;
    // The latest entry (from the current position back, then after it) whose archive is
    // `archive` (compared without regard to case); empty when there is none.
    std::string latestOf(const std::string& archive) const;
    std::size_t size() const { return m_links.size(); }
    std::size_t position() const { return m_position; }

private:
    std::vector<std::string> m_links;
    std::size_t m_position = 0;
};

} // namespace qv
