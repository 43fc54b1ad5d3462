/*
 * Dialog that lists every state module with a check box, each box starting from the state's active
 * flag. When a new state was found, a note asks the user to check it. On OK, each active state
 * that was unchecked goes through the optional removal check first. A refusal is shown, that
 * state's box is checked again, and the whole dialog is rejected. Only when every removal passes
 * do the removed states drop their details, and then each listed state's active flag is set from
 * its box.
 */
#include "modules/selectstatedlg.h"

#include "core/dialoglook.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kStateList = 1017;
constexpr int kNewStateText = 1030;
constexpr const char* kNewStateMessage =
    "We have detected that you have installed a new state. "
    "If you would like to include this state into your return "
    "place a check mark beside the state you wish to include and click on OK";

} // namespace

CAddStates::CAddStates(CModuleList& modules, bool newStateFound, QWidget* parent)
    : QDialog(parent), m_modules(modules), m_list(new QListWidget(this)) {
    setWindowTitle("Selecting a State");
    auto* layout = new QVBoxLayout(this);
    if (newStateFound) {
        auto* text = new QLabel(kNewStateMessage, this);
        text->setWordWrap(true);
        pf::setCtrlId(text, kNewStateText);
        layout->addWidget(text);
    }
    pf::setCtrlId(m_list, kStateList);
    // Starting at 2 skips the federal module. m_states is filled in row order, so list row i
    // belongs to m_states[i].
    for (int n = 2; n <= modules.GetCount(); ++n) {
        CTaxModule* state = modules.GetByNumber(n);
        auto* item = new QListWidgetItem(pf::toQt(state->GetModuleTitle()), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(state->IsActive() ? Qt::Checked : Qt::Unchecked);
        m_states.push_back(state);
    }
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddStates::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddStates::reject);
    layout->addWidget(buttons);
    qv::applyDialogLook(*this);
}

void CAddStates::accept() {
    // The accept hook runs first, before any box is read or any state is changed.
    if (m_onAccept)
        m_onAccept();
    std::vector<bool> checked;
    for (int i = 0; i < m_list->count(); ++i)
        checked.push_back(m_list->item(i)->checkState() == Qt::Checked);
    // Every removal is checked before any state loses its details, so that a refusal really
    // leaves every state as it was.
    std::vector<CTaxModule*> removed;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        CTaxModule* state = m_states[i];
        // Only a state that was active and is now unchecked is a removal. Newly checked and
        // unchanged states need no check.
        if (!state->IsActive() || checked[i])
            continue;
        // A removal is allowed when there is no check function or the check returns an empty
        // string.
        const std::string refusal = m_removalCheck ? m_removalCheck(*state) : std::string();
        if (!refusal.empty()) {
            pf::messageBox(refusal, pf::MB_OK | pf::MB_ICONEXCLAMATION);
            m_list->item(int(i))->setCheckState(Qt::Checked);
            reject();
            return;
        }
        removed.push_back(state);
    }
    for (CTaxModule* state : removed)
        state->DropModuleDetails();
    // SetActive does nothing when the flag is unchanged, so only newly checked states are linked
    // and only unchecked ones are unlinked and cleared.
    for (std::size_t i = 0; i < m_states.size(); ++i)
        m_states[i]->SetActive(checked[i]);
    QDialog::accept();
}
