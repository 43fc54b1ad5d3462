#pragma once

#include <QDialog>

#include <string>

namespace qv {

// "WARNING FOR UNAVAILABLE FORMS": lists forms that cannot print yet. Ends with kPrint
// (go on), kCheckForUpdates or Cancel.
class UnavailableFormsDlg final : public QDialog {
public:
    static constexpr int kPrint = 1;
    static constexpr int kCheckForUpdates = 1194;
    static constexpr int kListId = 1254;

    // `list`: the module texts run together; ", " starts a new line.
    explicit UnavailableFormsDlg(const std::string& list, QWidget* parent = nullptr);
};

} // namespace qv
