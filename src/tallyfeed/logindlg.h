#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

namespace tf {

// "Retrieve GainsKeeper Data" (dialog 1000): the login id and the case-sensitive password.
// Continue with either one empty says so and stays open.
class CLoginDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLoginEdit = 1000;
    static constexpr int kPasswordEdit = 1001;
    static constexpr int kContinue = 1;
    static constexpr int kCancel = 2;

    explicit CLoginDlg(QWidget* parent = nullptr);
    std::string loginId() const;
    std::string password() const;

private:
    void onContinue();

    QLineEdit* m_login;
    QLineEdit* m_password;
};

} // namespace tf
