#include "online/updatemodulesdlg.h"

#include "core/statenames.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

CUpdateModulesDlg::CUpdateModulesDlg(const CModuleList& modules, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Update Modules"));
    pf::setCtrlId(this, 695);
    pf::setCtrlId(m_list, IdModules);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Modules attached to this return"), this));
    for (int n = 1; n <= modules.GetActiveCount(); ++n) {
        if (CTaxModule* module = modules.GetActive(n))
            m_list->addItem(pf::toQt(module->GetModuleTitle()));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto* check = new QPushButton(QStringLiteral("&Check for Updates"), this);
    pf::setCtrlId(check, QDialog::Accepted);
    check->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("C&lose"), this);
    pf::setCtrlId(close, 2);
    buttons->addStretch(1);
    buttons->addWidget(check);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(check, &QPushButton::clicked, this, [this] { accept(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
}

std::string CUpdateModulesDlg::ModuleCode(const std::string& title) {
    if (pf::iequals(title, "Federal"))
        return "FED";
    return StateCodeFromName(title);
}

void CUpdateModulesDlg::accept() {
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        pf::messageBox(
            "If checking for Quorva updates, you must select a module from the list provided.",
            pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return;
    }
    m_result = ModuleCode(pf::fromQt(item->text()));
    QDialog::accept();
}

} // namespace qv
