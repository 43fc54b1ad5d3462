/*
 * Keeps the list of recent returns in memory and mirrors it to the settings and to the File menu's
 * recent-file actions. The constructor reads the saved entries and sets up the actions. Each add
 * or remove rewrites every settings entry and then updates the actions, so m_paths, the settings
 * and the menu stay in step. A recent-file command id is turned into a list position by its offset
 * from cmd::RecentFile1.
 */
#include "app/frame/recentfiles.h"

#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/commandtable.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QAction>

#include <algorithm>

namespace qv {
namespace {

constexpr const char* kSection = "Recent File List";

// Entry names are one-based: index 0 is File1 and index 3 is File4.
std::string entryName(int i) {
    return "File" + std::to_string(i + 1);
}

} // namespace

RecentFiles::RecentFiles(CommandTable& commands) : m_commands(commands) {
    load();
    updateActions();
}

void RecentFiles::load() {
    m_paths.clear();
    for (int i = 0; i < kEntries; ++i) {
        const std::string path = settings::getString(kSection, entryName(i));
        // Empty entries are skipped rather than kept as gaps, so if only File1 and File3 hold
        // paths, they become positions 0 and 1.
        if (!path.empty())
            m_paths.push_back(path);
    }
}

void RecentFiles::store() const {
    // Every slot is written, and slots past the list's end get an empty string, so an entry that
    // left the list is cleared in the settings too.
    for (int i = 0; i < kEntries; ++i)
        settings::writeString(kSection, entryName(i),
                              std::size_t(i) < m_paths.size() ? m_paths[std::size_t(i)] : "");
}

void RecentFiles::add(const std::string& path) {
    if (path.empty())
        return;
    // Any earlier copy of the path is removed before it goes to the front, so a path is listed
    // only once; re-adding the path at position 2 moves it to 0 and shifts positions 0 and 1 down
    // by one.
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    // Truncating drops the oldest entries, which are at the back.
    if (m_paths.size() > std::size_t(kEntries))
        m_paths.resize(kEntries);
    store();
    updateActions();
}

void RecentFiles::remove(const std::string& path) {
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    store();
    updateActions();
}

std::string RecentFiles::pathOf(int id) const {
    // An id below RecentFile1 or past the list's last used position gives an empty string, which
    // the command's enable check reads as unused.
    const int i = id - cmd::RecentFile1;
    return i >= 0 && std::size_t(i) < m_paths.size() ? m_paths[std::size_t(i)] : std::string();
}

void RecentFiles::updateActions() {
    for (int i = 0; i < kEntries; ++i) {
        QAction* action = m_commands.action(cmd::RecentFile1 + i);
        const bool used = std::size_t(i) < m_paths.size();
        action->setVisible(used);
        // Only used entries get new text, so a hidden action keeps its old label; the label is the
        // one-based number with a mnemonic followed by the name pf::fileName takes from the path,
        // e.g. "&2 name".
        if (used)
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
                pf::toQt(pf::fileName(m_paths[std::size_t(i)]))));
    }
}

} // namespace qv
