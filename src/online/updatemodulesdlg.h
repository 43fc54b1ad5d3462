#pragma once

#include <QDialog>

#include <string>

class CModuleList;
class QListWidget;

namespace qv {

// "Update Modules": which of the return's modules the updater should look at. The result is
// "FED" for the federal module, else the chosen state's code.
class CUpdateModulesDlg final : public QDialog {
    Q_OBJECT
public:
    enum { IdModules = 1017 };

    explicit CUpdateModulesDlg(const CModuleList& modules, QWidget* parent = nullptr);
    const std::string& result() const { return m_result; }
    void accept() override;

    // The answer for a module title ("Federal" → "FED", "Illinois" → "IL").
    static std::string ModuleCode(const std::string& title);

private:
    QListWidget* m_list;
    std::string m_result;
};

} // namespace qv
