#pragma once

#include "platform/pfexport.h"

#include <string>

namespace pf {

// The computer's IPv4 address as dotted text: the first address of its host name (at most
// 80 characters); "" when the name or its address cannot be had.
PF_EXPORT std::string localHostAddress();

} // namespace pf
