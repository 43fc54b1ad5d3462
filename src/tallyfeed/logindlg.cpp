/*
 * A login dialog with three explanatory labels, a login field, a masked password field, and
 * Continue and Cancel buttons tagged with control ids. Continue accepts the dialog only when both
 * fields hold text. After the dialog ends, the caller reads the two fields through loginId and
 * password.
 */
#include "tallyfeed/logindlg.h"

#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tf {

CLoginDlg::CLoginDlg(QWidget* parent)
    : QDialog(parent), m_login(new QLineEdit(this)), m_password(new QLineEdit(this)) {
    setWindowTitle("Retrieve GainsKeeper Data");
    auto* layout = new QVBoxLayout(this);
    for (const char* text :
         {"GainsKeeper keeps track of the cost basis and gains of your brokerage accounts.",
          "Enter the login you use with GainsKeeper to bring this year's sales of stocks and "
          "funds into your return.",
          "Your login is sent to GainsKeeper over a secure connection and is not stored."}) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // The form layout has no parent until addLayout below takes it into the dialog's layout.
    auto* form = new QFormLayout;
    pf::setCtrlId(m_login, kLoginEdit);
    m_password->setEchoMode(QLineEdit::Password);
    pf::setCtrlId(m_password, kPasswordEdit);
    form->addRow("Login ID:", m_login);
    form->addRow("Password (case-sensitive):", m_password);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("&Continue", this);
    // Enter presses Continue, which still goes through the empty-field check.
    ok->setDefault(true);
    pf::setCtrlId(ok, kContinue);
    auto* cancel = new QPushButton("C&ancel", this);
    pf::setCtrlId(cancel, kCancel);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Continue goes to onContinue rather than accept, so the check runs before the dialog can
    // close as accepted.
    connect(ok, &QPushButton::clicked, this, &CLoginDlg::onContinue);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(420);
}

std::string CLoginDlg::loginId() const {
    return pf::fromQt(m_login->text());
}

std::string CLoginDlg::password() const {
    return pf::fromQt(m_password->text());
}

void CLoginDlg::onContinue() {
    // Only a field with no characters at all is refused. Spaces count as text.
    if (m_login->text().isEmpty() || m_password->text().isEmpty()) {
        pf::messageBox("Please enter Username and Password!");
        return;
    }
    accept();
}

} // namespace tf
