/*
 * Loads the brokerage import library for a single import, asks its importer to read sales into the
 * federal form manager, then unloads it. On a nonzero result the return is marked modified, every
 * view is updated with an import hint and a success box is shown. Registration binds the same call
 * to both the command table and the importGains seam, so the menu and the interview's page command
 * run identical code.
 */
#include "app/commands/gainscommands.h"

#include "core/appseams.h"
#include "core/commandids.h"
#include "core/commandtable.h"
#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/library.h"
#include "platform/messagebox.h"
#include "platform/paths.h"

#include <quorva/tallyfeeder.h>

namespace qv {
namespace {

// Update hint passed to the views after a successful import.
constexpr long kHintGainsImported = 4;

} // namespace

int ImportGains(CTaxDoc& doc, const std::string& libraryPath) {
    CTaxModule* federal = doc.modules().federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    // Without a federal module or its form manager there is nowhere to import into, so nothing is
    // loaded.
    if (!fm)
        return 0;
    // An empty path falls back to the library in the program directory.
    pf::Library* library =
        pf::Library::load(libraryPath.empty() ? pf::progDir() + "tallyfeed.so" : libraryPath);
    if (!library)
        return 0;
    const auto get = reinterpret_cast<GetTallyfeederProc>(library->resolve("GetTallyfeeder"));
    CTallyfeeder* importer = get ? get() : nullptr;
    const int imported = importer ? importer->Import(fm) : 0;
    // Released whether or not the import succeeded; the importer is not touched after this point.
    library->release();
    if (imported) {
        doc.SetReturnModified(true);
        doc.updateAllViews(kHintGainsImported);
        pf::messageBox("Import Successful!", pf::MB_OK | pf::MB_ICONINFORMATION);
    }
    return imported;
}

void RegisterGainsCommands(CommandTable& commands, AppSeams& seams, CTaxDoc& doc) {
    seams.importGains = [&doc] { ImportGains(doc); };
    // A handler already in the table is kept; only the seam is always replaced.
    if (!commands.hasHandler(cmd::ImportGains))
        commands.setHandler(cmd::ImportGains, [&doc] { ImportGains(doc); });
}

} // namespace qv
