#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The text of a generated report page: the head, the bordered tables with their headings,
// rows of cells in the report's cell formats, and the end of the page.
class ReportPage final {
public:
    // "&", "<" and ">" escaped; an empty text is "&nbsp;".
    static std::string Escape(const std::string& text);
    // The money text with every ".00" removed: 1234.00 is "1,234", 1234.50 "1,234.50".
    static std::string Money(std::int64_t cents);
    // `<A HREF="taxform:FORM,COPY">` around the escaped text.
    static std::string Link(const std::string& text, const std::string& form, int copy);

    // "<HTML>" up to the first table's heading block.
    void begin(const std::string& title, const std::string& heading);
    // The heading block of a table (a centred heading over a bordered table) and its columns.
    void table(const std::string& heading, const std::vector<std::string>& columns);
    void endTable();
    void end();

    void startRow(const char* firstCell = "<TR><TD>");
    void cell(const std::string& html);
    void textCell(const std::string& text) { cell(Escape(text)); }
    void dateCell(std::int32_t day);
    void moneyCell(std::int64_t cents);
    void endRow();
    // A full-width row of its own (a group's business).
    void bannerRow(int columns, const std::string& html);
    // "SUBTOTALS" or "TOTALS" right-aligned across `span` columns, then one money cell each.
    void sumRow(const char* label, int span, const std::vector<std::int64_t>& amounts,
                const char* trailer = "");
    void raw(const std::string& html) { m_text += html; }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace qv
