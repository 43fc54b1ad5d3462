/*
 * Rebuilds the state sub-menus from the module list. Each menu is cleared and given one action per
 * active state, or only e-file states for the two e-file menus. Command ids count upward from the
 * menu's first id, and the command table then updates the menu.
 */
#include "app/commands/statemenus.h"

#include "app/frame/mainmenu.h"
#include "core/commandids.h"
#include "core/commandtable.h"
#include "modules/efilemodules.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/text.h"

#include <QAction>
#include <QMenu>

namespace qv {
namespace {

void refill(QMenu* menu, int firstId, bool efileOnly, const CModuleList& modules,
            CommandTable& commands) {
    if (!menu)
        return;
    menu->clear();
    int id = firstId;
    for (int n = 2; n <= modules.GetCount(); ++n) {
        CTaxModule* state = modules.GetByNumber(n);
        // Skipped states leave no gap in the ids, because id advances only when an item is added.
        // For example, with states 2 and 4 active and 3 inactive, they get firstId and firstId +
        // 1.
        if (!state->IsActive() || (efileOnly && !IsEfileModule(state->GetModuleName())))
            continue;
        // The title's first letter is its mnemonic (states sharing one take turns).
        const QString title = pf::toQt(state->GetModuleTitle()).replace('&', QStringLiteral("&&"));
        menu->addAction(QLatin1Char('&') + title)->setData(id++);
    }
    if (menu->actions().isEmpty())
        menu->addAction("&Select a state")->setData(int(cmd::SelectState));
    commands.update(menu);
}

} // namespace

void RebuildStateMenus(const MainMenus& menus, const CModuleList& modules, CommandTable& commands) {
    refill(menus.stateFilingInstructions, cmd::StateFilingInstructions, false, modules, commands);
    refill(menus.stateFilePaper, cmd::StateFilePaper, false, modules, commands);
    refill(menus.stateProgramUpdates, cmd::StateProgramUpdates, false, modules, commands);
    refill(menus.stateFileElectronically, cmd::StateFileElectronically, true, modules, commands);
    refill(menus.stateEFileChecklist, cmd::StateEFileChecklist, true, modules, commands);
}

} // namespace qv
