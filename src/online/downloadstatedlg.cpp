#include "online/downloadstatedlg.h"

#include "core/appsettings.h"
#include "core/browser.h"
#include "core/statenames.h"
#include "online/installdialog.h"
#include "online/outsideprogram.h"
#include "online/statelookup.h"
#include "online/stateproducts.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr const char* kIntro =
    "Before completing your state return you must install the state module.  In Quorva, there "
    "are two methods of installing your state module: Auto Install and Manual Install.";
constexpr const char* kDownloadText =
    "Click this button if you have purchased, but not yet downloaded the state module. Be sure "
    "to take note of the folder name you download the module to, as you will need this "
    "information in order to find the downloaded file later.";
constexpr const char* kInstallText = "After downloading your state, click the Install button to "
                                     "find and install your newly downloaded state module.";
constexpr const char* kNoLogin =
    "If using the Auto Install Method, you must enter your Customer ID and Password.";
constexpr const char* kNoState =
    "If using the Auto Install Method, you must select a State To Install.";

QLabel* text(const char* content, int id, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(content), parent);
    pf::setCtrlId(label, id);
    label->setWordWrap(true);
    return label;
}

QLabel* caption(const char* content, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(content), parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* button(const char* content, int id, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(content), parent);
    pf::setCtrlId(b, id);
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    return b;
}

} // namespace

CDownloadState::CDownloadState(QWidget* parent) : CTiledDialog(parent) {
    setWindowTitle(QStringLiteral("Install State Module"));
    pf::setCtrlId(this, 462);
    buildControls();
}

void CDownloadState::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text(kIntro, 1131, this));
    layout->addWidget(text("", 1054, this));

    layout->addWidget(caption("Auto Install Method", this));
    auto* grid = new QGridLayout;
    m_customer = new QLineEdit(this);
    pf::setCtrlId(m_customer, IdCustomer);
    m_customer->setMaxLength(8);
    m_password = new QLineEdit(this);
    pf::setCtrlId(m_password, IdPassword);
    m_password->setMaxLength(30);
    m_password->setEchoMode(QLineEdit::Password);
    m_state = new QComboBox(this);
    pf::setCtrlId(m_state, IdState);
    for (const std::string& code : InstallerStates())
        m_state->addItem(pf::toQt(StateNameFromCode(code)));
    m_state->setCurrentIndex(0);
    grid->addWidget(text("Customer ID:", 1055, this), 0, 0);
    grid->addWidget(m_customer, 0, 1);
    grid->addWidget(text("Password:", 1056, this), 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(text("State:", 1057, this), 2, 0);
    grid->addWidget(m_state, 2, 1);
    QPushButton* autoButton = button("Install", IdAutoInstall, this);
    // Enter after typing the Customer ID and password installs with them.
    autoButton->setDefault(true);
    grid->addWidget(autoButton, 3, 0);
    grid->addWidget(text("", 1052, this), 3, 1);
    layout->addLayout(grid);

    layout->addWidget(caption("Manual Install Method", this));
    auto* manual = new QGridLayout;
    QPushButton* download = button("Download", IdDownload, this);
    QPushButton* install = button("Install", IdManualInstall, this);
    manual->addWidget(download, 0, 0, Qt::AlignTop);
    manual->addWidget(text(kDownloadText, 1050, this), 0, 1);
    manual->addWidget(install, 1, 0, Qt::AlignTop);
    manual->addWidget(text(kInstallText, 1051, this), 1, 1);
    manual->setColumnStretch(1, 1);
    layout->addLayout(manual);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    QPushButton* close = button("Close", IdClose, this);
    closeRow->addWidget(close);
    layout->addLayout(closeRow);
    setFixedWidth(pf::dluToPixelsX(300));

    connect(autoButton, &QPushButton::clicked, this, [this] { autoInstall(); });
    connect(download, &QPushButton::clicked, this,
            [] { OpenUrl(settings::getString("Online", "DownloadLogin")); });
    connect(install, &QPushButton::clicked, this, [this] { manualInstall(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
}

void CDownloadState::autoInstall() {
    const std::string customer = pf::fromQt(m_customer->text());
    const std::string password = pf::fromQt(m_password->text());
    const std::string stateName = pf::fromQt(m_state->currentText().trimmed());
    if (customer.empty() || password.empty()) {
        pf::messageBox(kNoLogin, pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return;
    }
    if (stateName.empty()) {
        pf::messageBox(kNoState, pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return;
    }
    const std::string code = pf::upper(StateCodeFromName(stateName));
    CStateLookup lookup;
    if (!lookup.IsAvailable(customer, password, stateName))
        return;
    const COutsideProgram downloader = COutsideProgram::StateDownloader();
    if (downloader.Run(OutsideProgramParameters(code, code)) == COutsideProgram::NotFound)
        pf::messageBox("Unable to find file: " + downloader.path() +
                           ".\r\n\r\nPlease re-install Quorva.",
                       pf::MB_OK | pf::MB_ICONEXCLAMATION);
}

void CDownloadState::manualInstall() {
    CInstallDialog dialog(this);
    if (pf::execDialog(dialog) == QDialog::Accepted)
        done(IdManualInstall);
}

} // namespace qv
