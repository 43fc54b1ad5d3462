#pragma once

#include <string>
#include <vector>

class QMenu;

namespace qv {

class CommandTable;

// The four most recent returns, newest first, kept in the settings section "Recent File List"
// (entries File1 to File4) and shown at the end of the File menu as commands 57616-57619.
class RecentFiles final {
public:
    static constexpr int kEntries = 4;

    explicit RecentFiles(CommandTable& commands);
    // A return was opened or saved under `path`: it moves to the top.
    void add(const std::string& path);
    void remove(const std::string& path);
    const std::vector<std::string>& paths() const { return m_paths; }
    // The path of a recent-file command; "" when it has none.
    std::string pathOf(int id) const;

private:
    void load();
    void store() const;
    void updateActions();

    CommandTable& m_commands;
    std::vector<std::string> m_paths;
};

} // namespace qv
