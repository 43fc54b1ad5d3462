#pragma once

#include "online/tileddialog.h"

class QComboBox;
class QLineEdit;

namespace qv {

// "Install State Module": the automatic install (customer login and state, then the state
// downloader) and the manual one (the download page, then the Install dialog). Ends with
// IdManualInstall when a downloaded installer was started.
class CDownloadState final : public CTiledDialog {
    Q_OBJECT
public:
    enum {
        IdCustomer = 1251,
        IdPassword = 1132,
        IdState = 1252,
        IdAutoInstall = 273,
        IdDownload = 1038,
        IdManualInstall = 1039,
        IdClose = 2,
    };

    explicit CDownloadState(QWidget* parent = nullptr);

private:
    void buildControls();
    void autoInstall();
    void manualInstall();

    QLineEdit* m_customer = nullptr;
    QLineEdit* m_password = nullptr;
    QComboBox* m_state = nullptr;
};

} // namespace qv
