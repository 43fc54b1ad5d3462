#pragma once

#include "core/historylist.h"

#include <optional>
#include <string>

class CModuleList;

namespace qv {

class CTaxApp;

// The copy a "taxform:FORM,COPY" link names: the federal module for a form whose name starts
// with "US", else the state named by the form's first two letters when it is in the return.
// Nothing for another scheme, an unknown form or module, or a copy that is not a non-zero
// number.
std::optional<FieldRef> TaxFormLinkTarget(const std::string& url, const CModuleList& modules);
// A link followed in a report or the HTML document dialog: a "taxform:" link opens its copy in
// the form view; every other link goes to the program's link dispatcher.
void FollowPageLink(CTaxApp& app, const std::string& url);

} // namespace qv
