/*
 * Turns "taxform:FORM,COPY" links into a module, form and copy reference, and hands every other
 * link to the seams' link opener.
 */
#include "app/hosts/taxformlink.h"

#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/appseams.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/text.h"

#include <quorva/formmanager.h>

#include <cstdlib>

namespace qv {

std::optional<FieldRef> TaxFormLinkTarget(const std::string& url, const CModuleList& modules) {
    constexpr std::size_t kPrefix = 8; // "taxform:"
    if (url.size() <= kPrefix || !pf::iequals(url.substr(0, kPrefix), "taxform:"))
        return std::nullopt;
    const std::string rest = pf::upper(url.substr(kPrefix));
    const std::size_t comma = rest.find(',');
    // A form name shorter than two letters is rejected, so the two-letter module code taken below
    // always exists.
    if (comma == std::string::npos || comma < 2)
        return std::nullopt;
    const std::string form = rest.substr(0, comma);
    const std::string digits = rest.substr(comma + 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Only digits are left here; a number too long for long saturates strtol and then fails the
    // range test, so the copy always fits 16 bits (1 to 65535).
    const long copy = std::strtol(digits.c_str(), nullptr, 10);
    if (copy <= 0 || copy > 0xFFFF)
        return std::nullopt;
    const std::string code = form.substr(0, 2);
    // Example: "taxform:usx1,3" gives form "USX1", copy 3 and code "US", so module 1. Module 1 is
    // taken even when it is not active; any other code must name an active module.
    const int number = code == "US" ? 1 : modules.IndexOf(code);
    CTaxModule* module = number > 0 ? modules.GetByNumber(number) : nullptr;
    if (!module || (number != 1 && !module->IsActive()) || !module->formManager())
        return std::nullopt;
    const int index = module->formManager()->FindForm(form.c_str());
    if (index == 0)
        return std::nullopt;
    return FieldRef{std::uint16_t(number), std::uint16_t(index), std::uint16_t(copy), 0};
}

void FollowPageLink(CTaxApp& app, const std::string& url) {
    if (const std::optional<FieldRef> target = TaxFormLinkTarget(url, app.modules())) {
        // A link that parses as a form link never reaches the link opener, even when there is no
        // form host.
        if (app.forms())
            app.forms()->OpenForm(*target);
        return;
    }
    if (app.seams().openLink)
        app.seams().openLink(url);
}

} // namespace qv
