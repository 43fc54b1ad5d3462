#pragma once

#include "platform/dctypes.h"
#include "platform/pfexport.h"

#include <QFont>

namespace pf {

// The font a screen context draws `font` with, for windows that must show text in the same
// face and size as the page measured it.
PF_EXPORT QFont screenFont(const LogFont& font);

} // namespace pf
