#include "online/installdialog.h"

#include "online/pathstatusline.h"
#include "platform/dialogs.h"
#include "platform/drives.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "platform/signedpackage.h"
#include "platform/text.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr const char* kNothingFound = "No install files have been found.\n\nIf an install file "
                                      "exists, use the Browse Method to browse for the "
                                      "appropriate filename.";
constexpr const char* kNoInstaller = "An install file has not been specified.\n\nUse either the "
                                     "Easy Find or Browse Method to identify an install file.";

QPushButton* button(const char* caption, int id, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    pf::setCtrlId(b, id);
    b->setAutoDefault(false);
    return b;
}

} // namespace

CInstallDialog::CInstallDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Install"));
    pf::setCtrlId(this, 1545);
    buildControls();
    m_search.onFolder = [this](const std::string& folder) { m_status->setText(pf::toQt(folder)); };
    m_search.onFound = [this](const std::string& path) { addFound(path); };
}

CInstallDialog::~CInstallDialog() {
    m_search.Stop();
}

void CInstallDialog::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* easy = new QGroupBox(QStringLiteral("Method 1 - Easy Find"), this);
    auto* easyLayout = new QVBoxLayout(easy);
    auto* findRow = new QHBoxLayout;
    m_findButton = button("&Easy Find", IdEasyFind, easy);
    m_status = new CPathStatusLine(easy);
    pf::setCtrlId(m_status, IdStatus);
    findRow->addWidget(m_findButton);
    findRow->addWidget(m_status, 1);
    easyLayout->addLayout(findRow);
    m_list = new QListWidget(easy);
    pf::setCtrlId(m_list, IdList);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    easyLayout->addWidget(m_list);
    layout->addWidget(easy);

    auto* browseBox = new QGroupBox(QStringLiteral("Method 2 - Browse"), this);
    auto* browseLayout = new QHBoxLayout(browseBox);
    m_path = new QLineEdit(browseBox);
    pf::setCtrlId(m_path, IdPath);
    browseLayout->addWidget(m_path, 1);
    browseLayout->addWidget(button("B&rowse...", IdBrowse, browseBox));
    layout->addWidget(browseBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* install = button("&Install", QDialog::Accepted, this);
    install->setDefault(true);
    buttons->addWidget(install);
    buttons->addWidget(button("&Cancel", 2, this));
    // The help archives carry no topic for this dialog yet.
    QPushButton* help = button("&Help", IdHelp, this);
    help->setEnabled(false);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    resize(pf::dluToPixelsX(280), pf::dluToPixelsY(190));

    connect(m_findButton, &QPushButton::clicked, this, [this] { easyFind(); });
    connect(pf::dlgItemAs<QPushButton>(this, IdBrowse), &QPushButton::clicked, this,
            [this] { browse(); });
    connect(install, &QPushButton::clicked, this, [this] { accept(); });
    connect(pf::dlgItemAs<QPushButton>(this, 2), &QPushButton::clicked, this, [this] { reject(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        stopSearch();
        runInstaller(pf::fromQt(item->text()));
    });
}

void CInstallDialog::easyFind() {
    // The button is Stop while a search runs.
    if (m_search.searching()) {
        stopSearch();
        return;
    }
    m_findButton->setText(QStringLiteral("&Stop"));
    m_list->clear();
    const bool whole = m_search.Run(pf::fixedDrives());
    m_findButton->setText(QStringLiteral("&Find"));
    m_status->setText({});
    if (whole && m_list->count() == 0)
        pf::messageBox(kNothingFound, pf::MB_OK);
}

void CInstallDialog::addFound(const std::string& path) {
    // The list scrolls sideways as far as its longest path.
    m_list->addItem(pf::toQt(path));
}

void CInstallDialog::browse() {
    stopSearch();
    pf::FileDialogSpec spec;
    spec.title = "Browse";
    spec.filter = "Quorva Install Files (*.exe)|*.exe||";
    spec.mustExist = true;
    const std::string path = pf::fileDialog(spec);
    if (path.empty())
        return;
    m_path->setText(pf::toQt(path));
    m_fromBrowse = true;
}

void CInstallDialog::accept() {
    stopSearch();
    std::string installer;
    if (m_fromBrowse)
        installer = pf::fromQt(m_path->text().trimmed());
    else if (QListWidgetItem* item = m_list->currentItem())
        installer = pf::fromQt(item->text());
    if (installer.empty()) {
        pf::messageBox(kNoInstaller, pf::MB_OK | pf::MB_ICONINFORMATION);
        return;
    }
    runInstaller(installer);
}

void CInstallDialog::reject() {
    stopSearch();
    QDialog::reject();
}

void CInstallDialog::runInstaller(const std::string& path) {
    // A file found on disk or chosen by hand runs only when it is an installer we signed.
    pf::SignedPackage package;
    if (!package.open(path)) {
        pf::messageBox("The install file " + path + " was not run: " + package.error() + ".",
                       pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return;
    }
    // An installer that cannot be started says nothing; the dialog has done its part.
    pf::startProgram(path, {});
    done(QDialog::Accepted);
}

} // namespace qv
