#pragma once

#include <string>

namespace tf {

// The body of the tax-1099 request: the fixed template with the login id, the password and
// the tax year put in, every line ended by CR LF. The login texts are escaped for XML, so a
// password holding '<' or '&' reaches the service as typed.
std::string buildOfxRequest(const std::string& loginId, const std::string& password);

inline constexpr const char* kTaxYear = "2002";

} // namespace tf
