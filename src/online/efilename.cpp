#include "online/efilename.h"

#include "modules/efilemodules.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <cctype>

namespace qv::efile {
namespace {

std::string part(const std::string& text, std::size_t from, std::size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string();
}

std::string safe(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
    }
    return out;
}

bool worksheetCheck(CFormManager& federal, int form, CFormCopy& copy, const std::string& name) {
    const int number = federal.FindField(form, name.c_str(), 0);
    CField* field = number ? copy.GetField(number) : nullptr;
    return field && field->IsSet();
}

} // namespace

std::string Suffix(CFormManager& federal) {
    if (!federal.GetFieldFlag("StateEFOnly"))
        return "ef";
    const int form = federal.FindForm("USWEFWksht");
    CFormCopy* copy = form ? federal.FindFormCopy(form, 1) : nullptr;
    if (!copy)
        return "ef";
    for (const char* code : kEfileSuffixStates) {
        const std::string xx = {char(std::tolower(code[0])), char(std::tolower(code[1]))};
        if (worksheetCheck(federal, form, *copy, "Only" + xx) ||
            worksheetCheck(federal, form, *copy, "SO" + xx))
            return xx;
    }
    return "ef";
}

std::string FileName(const std::string& ssn, const std::string& suffix) {
    const std::string last = ssn.empty() ? std::string() : ssn.substr(ssn.size() - 1);
    return safe(part(ssn, 0, 3) + part(ssn, 4, 2) + part(ssn, 7, 3)) + "." + safe(last) +
           safe(suffix);
}

std::string UploadPageFileName(const std::string& ssn, const std::string& suffix) {
    std::string digits;
    for (char c : ssn) {
        if (c != '-')
            digits += c;
    }
    return safe(part(digits, 0, 8)) + "." + safe(part(digits, 8, 1)) + safe(suffix);
}

std::string FederalText(CFormManager& federal, const char* name) {
    char buffer[256] = {};
    federal.GetFieldText(buffer, sizeof buffer, name);
    return buffer;
}

} // namespace qv::efile
