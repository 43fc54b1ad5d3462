/*
 * State-code tables for electronic filing, and two case-insensitive tests built on them.
 * IsEfileModule accepts FEDERAL, a code from the private 42-state list, or the full name that
 * StateNameFromCode gives for one of those codes. IsPiggyBackState only checks codes against the
 * 36-state piggy-back table.
 */
#include "modules/efilemodules.h"

#include "core/statenames.h"
#include "platform/text.h"

#include <algorithm>

namespace {

// The same codes as kEfileSuffixStates without NH, so NH by itself never counts as an e-file
// module.
constexpr const char* kEfileStates[] = {
    "AL", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "GA", "HI", "ID", "IL", "IN", "IA",
    "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NJ", "NM",
    "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VT", "VA", "WV", "WI",
};

} // namespace

const std::array<const char*, 43> kEfileSuffixStates = {
    "AL", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "GA", "HI", "ID", "IL", "IN", "IA", "KS",
    "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NH", "NJ", "NM", "NY",
    "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VT", "VA", "WV", "WI",
};

const std::array<const char*, 36> kPiggyBackStates = {
    "AL", "AZ", "AR", "CO", "CT", "DE", "DC", "GA", "HI", "ID", "IN", "IA",
    "KS", "KY", "LA", "MI", "MD", "MO", "MS", "MT", "NE", "NJ", "NM", "NC",
    "ND", "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VT", "VA", "WV", "WI",
};

bool IsEfileModule(const std::string& moduleName) {
    const std::string name = pf::upper(moduleName);
    if (name == "FEDERAL")
        return true;
    // Both sides are upper-cased, so "ca", "CA" and the state's full name in any case all match.
    for (const char* code : kEfileStates) {
        if (name == code || name == pf::upper(StateNameFromCode(code)))
            return true;
    }
    return false;
}

bool IsPiggyBackState(const std::string& code) {
    // Only codes match here; a full state name gives false.
    const std::string upper = pf::upper(code);
    return std::any_of(kPiggyBackStates.begin(), kPiggyBackStates.end(),
                       [&](const char* c) { return upper == c; });
}
