#pragma once

#include "platform/pfexport.h"

#include <functional>

namespace pf {

// The keyboard's lock keys, as the status bar shows them.
enum class LockKey { Caps, Num, Scroll };

// Whether a lock key is on now. On X11 the keyboard's indicators are asked; where the host
// cannot tell (no X server, another platform) every lock reads as off.
PF_EXPORT bool lockKeyOn(LockKey key);
// Tests put their own source in place; an empty one restores the system's.
PF_EXPORT void setLockKeySource(std::function<bool(LockKey)> source);

} // namespace pf
