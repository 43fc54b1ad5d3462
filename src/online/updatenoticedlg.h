#pragma once

#include "online/tileddialog.h"

namespace qv {

// "Quorva Update": shown once at start after an install from disc, suggesting a check for a
// newer program. Ends with IdCheckUpdates or IdClose.
class CUpdateNoticeDlg final : public CTiledDialog {
    Q_OBJECT
public:
    enum { IdClose = 1, IdCheckUpdates = 3340 };
    explicit CUpdateNoticeDlg(QWidget* parent = nullptr);
};

} // namespace qv
