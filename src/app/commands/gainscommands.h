#pragma once

#include <string>

class CTaxDoc;

namespace qv {

class CommandTable;
struct AppSeams;

// File > Import > GainsKeeper Data: the brokerage import library is loaded from the program
// directory for this one import and unloaded after it. A missing library or export does
// nothing. 1 when sales were imported (the return is then marked modified and the views
// re-read it).
int ImportGains(CTaxDoc& doc, const std::string& libraryPath = {});

// Registers command 3403 and the importGains entry the interview's page command uses.
void RegisterGainsCommands(CommandTable& commands, AppSeams& seams, CTaxDoc& doc);

} // namespace qv
