#pragma once

#include "platform/lockkeys.h"

#include <QString>

#include <array>

class QLabel;
class QStatusBar;

namespace qv {

// The status bar's last three panes: CAP, NUM and SCRL, each showing its word while its lock
// key is on and empty otherwise, at a width that does not change with the state.
class CLockKeyPanes final {
public:
    explicit CLockKeyPanes(QStatusBar* bar);

    // Reads the lock keys again and shows what changed.
    void refresh();
    QString text(pf::LockKey key) const;

private:
    std::array<QLabel*, 3> m_panes{};
};

} // namespace qv
