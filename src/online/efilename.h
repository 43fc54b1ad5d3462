#pragma once

#include <string>

struct CFormManager;

// The name of the e-file file: the first eight digits of the taxpayer's SSN, ".", the ninth,
// then the suffix ("ef", or a state code for a state-only return).
namespace qv::efile {

// "ef", unless the federal flag StateEFOnly is set: then the first state code (lower case)
// whose "Only<xx>" or "SO<xx>" check is set on copy 1 of USWEFWksht.
std::string Suffix(CFormManager& federal);

// From the TPSSN text as the form holds it ("123-45-6789"): characters 1-3, 5-6 and 8-10, ".",
// the last character, the suffix. Characters that could leave the EFiles folder (anything but
// letters and digits) are dropped.
std::string FileName(const std::string& ssn, const std::string& suffix);

// The name the browser upload page is given: the SSN's digits without dashes, the first eight,
// ".", the ninth, the suffix.
std::string UploadPageFileName(const std::string& ssn, const std::string& suffix);

// The federal text field `name`, "" when the module has none.
std::string FederalText(CFormManager& federal, const char* name);

} // namespace qv::efile
