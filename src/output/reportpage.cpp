#include "output/reportpage.h"

#include "core/money.h"
#include "fields/daynumber.h"

namespace qv {

std::string ReportPage::Escape(const std::string& text) {
    if (text.empty())
        return "&nbsp;";
    std::string out;
    out.reserve(text.size());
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

std::string ReportPage::Money(std::int64_t cents) {
    std::string text = FormatMoney(0, cents);
    for (std::size_t at; (at = text.find(".00")) != std::string::npos;)
        text.erase(at, 3);
    return text;
}

std::string ReportPage::Link(const std::string& text, const std::string& form, int copy) {
    return "<A HREF=\"taxform:" + form + "," + std::to_string(copy) + "\">" + Escape(text) + "</A>";
}

void ReportPage::begin(const std::string& title, const std::string& heading) {
    m_text = "<HTML>\r\n<HEAD><TITLE>" + title + "</TITLE></HEAD>\r\n<BODY>\r\n<CENTER>\r\n";
    m_text += "<TABLE BORDER=0><TR><TD ALIGN=CENTER><H2><FONT COLOR=\"#000080\">" + heading +
              "</FONT></H2></TR><TR><TD>\r\n<FONT SIZE=2>\r\n";
}

void ReportPage::table(const std::string& heading, const std::vector<std::string>& columns) {
    if (!heading.empty())
        m_text += "<TABLE BORDER=0><TR><TD ALIGN=CENTER><H2><FONT COLOR=\"#000080\">" + heading +
                  "</FONT></H2></TR><TR><TD>\r\n";
    m_text += "<TABLE BORDER=1 CELLPADDING=2>\r\n<TR>";
    for (const std::string& column : columns)
        m_text += "<TH>" + column;
    m_text += "</TR>\r\n";
}

void ReportPage::endTable() {
    m_text += "</TABLE></TR>";
    m_text += "</TABLE>\r\n";
}

void ReportPage::end() {
    m_text += "</FONT>\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n";
}

void ReportPage::startRow(const char* firstCell) {
    m_text += firstCell;
}

void ReportPage::cell(const std::string& html) {
    m_text += "<TD>" + html;
}

void ReportPage::dateCell(std::int32_t day) {
    const std::string text = FormatDate(day);
    cell(text.empty() ? "&nbsp;" : text);
}

void ReportPage::moneyCell(std::int64_t cents) {
    m_text += "<TD ALIGN=RIGHT>" + Money(cents);
}

void ReportPage::endRow() {
    m_text += "</TR>\r\n";
}

void ReportPage::bannerRow(int columns, const std::string& html) {
    m_text += "<TR><TD COLSPAN=" + std::to_string(columns) + " ALIGN=CENTER>" + html + "</TR>\r\n";
}

void ReportPage::sumRow(const char* label, int span, const std::vector<std::int64_t>& amounts,
                        const char* trailer) {
    m_text += "<TR><TD COLSPAN=" + std::to_string(span) + " ALIGN=RIGHT><I><b>" + label +
              " &nbsp;</b></I>";
    for (std::int64_t amount : amounts)
        moneyCell(amount);
    m_text += trailer;
    m_text += "</TR>\r\n";
}

} // namespace qv
