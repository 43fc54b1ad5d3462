#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

// Easy Find's walk: every folder of the given drives, depth first, looking for the state
// installers ("qv02*.exe" whose lower-cased name is one of the 43). The window messages are
// dispatched between files, so the search can be stopped from a button.
class InstallerSearch final {
public:
    std::function<void(const std::string& folder)> onFolder;
    std::function<void(const std::string& path)> onFound;

    // True when the walk ran to its end; false when it was stopped or the program is ending.
    bool Run(const std::vector<std::string>& drives);
    void Stop() { m_stopped = true; }
    bool searching() const { return m_searching; }

private:
    bool searchFolder(const std::string& drive, const std::string& folder);
    bool keepGoing();

    bool m_searching = false;
    bool m_stopped = false;
};

} // namespace qv
