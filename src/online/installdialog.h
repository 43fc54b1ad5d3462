#pragma once

#include "online/installersearch.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class CPathStatusLine;

// "Install": finds a downloaded state installer (Easy Find over the fixed drives, or Browse)
// and runs it. Ends with OK once an installer was started.
class CInstallDialog final : public QDialog {
    Q_OBJECT
public:
    enum {
        IdEasyFind = 1136,
        IdStatus = 1139,
        IdList = 1137,
        IdPath = 1129,
        IdBrowse = 1130,
        IdHelp = 9
    };

    explicit CInstallDialog(QWidget* parent = nullptr);
    ~CInstallDialog() override;

    bool searching() const { return m_search.searching(); }

    void accept() override;
    void reject() override;

private:
    void buildControls();
    void easyFind();
    void browse();
    void runInstaller(const std::string& path);
    void addFound(const std::string& path);
    void stopSearch() { m_search.Stop(); }

    InstallerSearch m_search;
    QPushButton* m_findButton = nullptr;
    CPathStatusLine* m_status = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_path = nullptr;
    bool m_fromBrowse = false;
};

} // namespace qv
