#include "online/stateproducts.h"

#include "platform/text.h"

#include <algorithm>

namespace qv {
namespace {

struct Region {
    const char* code;
    std::vector<std::string> states;
};

const std::vector<Region>& regions() {
    static const std::vector<Region> table{
        {"0001", {"CA", "HI", "AK", "WA", "OR", "ID", "NV", "AZ", "UT", "MT", "WY", "CO", "NM"}},
        {"0002", {"SD", "NE", "KS", "OK", "MN", "IA", "MO", "AR", "LA", "ND", "TX"}},
        {"0003",
         {"WI", "IL", "MI", "IN", "KY", "TN", "MS", "AL", "GA", "FL", "OH", "NC", "WV", "SC"}},
    };
    return table;
}

} // namespace

const std::vector<std::string>& InstallerStates() {
    static const std::vector<std::string> states{
        "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "GA", "HI", "IA", "ID", "IL", "IN", "KS",
        "KY", "LA", "MD", "MA", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ",
        "NM", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VA", "VT", "WI", "WV"};
    return states;
}

std::string InstallerFileName(const std::string& code) {
    return "qv02" + pf::lower(code) + ".exe";
}

bool IsStateInstallerName(const std::string& fileName) {
    const std::string name = pf::lower(fileName);
    const auto& states = InstallerStates();
    return std::any_of(states.begin(), states.end(), [&name](const std::string& code) {
        return InstallerFileName(code) == name;
    });
}

std::string RegionCode(const std::string& code) {
    const std::string upper = pf::upper(code);
    for (const Region& region : regions()) {
        if (std::find(region.states.begin(), region.states.end(), upper) != region.states.end())
            return region.code;
    }
    return "0004";
}

std::string OutsideProgramParameters(const std::string& regionOf, const std::string& tail) {
    return "1040,CONS," + RegionCode(regionOf) + "," + tail;
}

} // namespace qv
