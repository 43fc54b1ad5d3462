#include "tallyfeed/ofxrequest.h"

#include <array>
#include <string_view>

namespace tf {
namespace {

// Each line with its indentation in blanks.
constexpr std::array<std::pair<int, std::string_view>, 23> kTemplate = {{
    {0, R"(<?xml version="1.0" standalone="no"?>)"},
    {0, R"(<?OFX OFXHEADER="200" VERSION="200" SECURITY="NONE" OLDFILEUID="NONE" )"
        R"(NEWFILEUID="NONE" ?>)"},
    {0, "<OFX>"},
    {12, "<SIGNONMSGSRQV1>"},
    {24, "<SONRQ>"},
    {36, "<DTCLIENT>20020918103233</DTCLIENT>"},
    {36, "<USERID>$USERID$</USERID>"},
    {36, "<USERPASS>$USERPASS$</USERPASS>"},
    {36, "<LANGUAGE>ENG</LANGUAGE>"},
    {36, "<APPID>QUORVA</APPID>"},
    {36, "<APPVER>$TAXYEAR$</APPVER>"},
    {24, "</SONRQ>"},
    {12, "</SIGNONMSGSRQV1>"},
    {12, "<TAX1099MSGSRQV1>"},
    {24, "<TAX1099TRNRQ>"},
    {36, "<TRNUID>46FBF110-7816-1000-AB0B-F721F52470B1</TRNUID>"},
    {36, "<TAX1099RQ>"},
    {48, "<RECID>1</RECID>"},
    {48, "<TAXYEAR>$TAXYEAR$</TAXYEAR>"},
    {36, "</TAX1099RQ>"},
    {24, "</TAX1099TRNRQ>"},
    {12, "</TAX1099MSGSRQV1>"},
    {0, "</OFX>"},
}};

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One pass over the template text, so that a login text holding a placeholder stays as typed.
std::string substitute(std::string_view text, const std::string& loginId,
                       const std::string& password) {
    const std::array<std::pair<std::string_view, std::string>, 3> fills = {
        {{"$USERID$", escapeXml(loginId)},
         {"$USERPASS$", escapeXml(password)},
         {"$TAXYEAR$", kTaxYear}}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool filled = false;
        for (const auto& [placeholder, value] : fills) {
            if (text.substr(i, placeholder.size()) == placeholder) {
                out += value;
                i += placeholder.size();
                filled = true;
                break;
            }
        }
        if (!filled)
            out += text[i++];
    }
    return out;
}

} // namespace

std::string buildOfxRequest(const std::string& loginId, const std::string& password) {
    std::string body;
    for (const auto& [indent, text] : kTemplate) {
        body.append(std::size_t(indent), ' ');
        body += substitute(text, loginId, password);
        body += "\r\n";
    }
    return body;
}

} // namespace tf
