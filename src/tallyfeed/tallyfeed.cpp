#include "tallyfeed/gainsimporter.h"

#include <quorva/export.h>
#include <quorva/tallyfeeder.h>

namespace {

// Made when the library is loaded and freed when it is unloaded: every import starts empty.
tf::CGainsImporter g_importer;

} // namespace

QUORVA_EXPORT CTallyfeeder* GetTallyfeeder() {
    return &g_importer;
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(1, 0, 0, 0);
}
