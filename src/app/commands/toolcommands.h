#pragma once

#include <string>

class CTaxDoc;

namespace qv {

struct AppSeams;
class CMainFrame;

// File › Delete Return: refuses the open return, asks before deleting another. True when a
// file was deleted.
bool DeleteReturnCommand(const CTaxDoc& doc);
// View › Calculator: the maker's own calculator when it is installed, else DATA/CALCULATOR,
// asking for a program when that cannot be found. True when a calculator was started or
// brought to the front.
bool LaunchCalculator();
// Help › About: the product picture and the License, Credits and Close buttons.
void ShowAboutBox(CMainFrame& frame, AppSeams& seams);

// The commands of the File, View and Help menus that are not the return's own: printing,
// importing gains, the help topics, the calculator, the About box, the bars and Delete Return.
void RegisterToolCommands(CMainFrame& frame, CTaxDoc& doc, AppSeams& seams);

} // namespace qv
