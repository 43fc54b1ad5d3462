/*
 * Asks the application frame to run a single help command, given by its number.
 */
#include "storage/dialoghelp.h"

#include "core/appcontext.h"

namespace qv {

void SendHelpCommand() {
    constexpr int kHelpCommand = 32951;
    executeFrameCommand(kHelpCommand);
}

} // namespace qv
