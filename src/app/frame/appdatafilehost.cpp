/*
 * Writes the unclean-exit flag to the DATA/CLOSED setting and places auto-backups in the writable
 * program directory's Auto-Backup folder.
 */
#include "app/frame/appdatafilehost.h"

#include "core/appsettings.h"
#include "platform/paths.h"

namespace qv {

void AppDataFileHost::setClosed(int value) {
    settings::writeInt("DATA", "CLOSED", value);
}

std::string AppDataFileHost::autoBackupDir() const {
    return pf::writableProgDir() + "Auto-Backup/";
}

} // namespace qv
