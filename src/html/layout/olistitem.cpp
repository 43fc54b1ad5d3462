/*
 * Numbered list item: it reuses the bulleted item and formats its number as the marker. The marker
 * is drawn right-aligned just left of the first line.
 */
#include "html/layout/olistitem.h"

#include "platform/dc.h"

COListItem::COListItem(HtmlDocument* doc, int align, const qv::TextFormat& format,
                       const qv::LinkState& link, std::uint16_t style, int vpos, int depth,
                       int number, char type)
    : CUListItem(doc, align, format, link, style, vpos, depth), m_number(number), m_type(type) {
    // Set after the base constructor, so it replaces the kind that constructor chose.
    m_listKind = qv::kNumber;
}

std::string COListItem::markerText() const {
    static const char* const kRoman[] = {"I",    "II",  "III",  "IV",    "V",   "VI",   "VII",
                                         "VIII", "IX",  "X",    "XI",    "XII", "XIII", "XIV",
                                         "XV",   "XVI", "XVII", "XVIII", "XIX", "XX"};
    const int n = m_number;
    std::string s;
    if (m_type == 'A' || m_type == 'a') {
        // Letters cover only 1 to 26: 0 gives "A." and 27 gives "Z.".
        const int k = n < 1 ? 1 : (n > 26 ? 26 : n);
        s = std::string(1, char((m_type == 'A' ? 'A' : 'a') + k - 1));
    } else if (m_type == 'I' || m_type == 'i') {
        // Numerals cover only 1 to 20, so 25 gives "XX."; for type 'i', 3 gives "III" and then
        // "iii.".
        const int k = n < 1 ? 1 : (n > 20 ? 20 : n);
        s = kRoman[k - 1];
        if (m_type == 'i') {
            for (char& c : s)
                c = char(c - 'A' + 'a');
        }
    } else {
        // Any other type gives decimal, including for zero or negative numbers.
        s = std::to_string(n);
    }
    return s + ".";
}

void COListItem::drawMarker(pf::Dc& dc, int dx, int dy) {
    if (m_lines.empty())
        return;
    const Line& line = m_lines.front();
    selectFormat(dc, m_formats.front());
    dc.setTextAlign(pf::TA_RIGHT | pf::TA_BASELINE);
    // The text ends 5 pixels left of the first line's left edge, on its baseline.
    dc.textOut(line.left - 5 + dx, line.top + line.ascent + dy, markerText());
    // Restores left/top alignment for the text drawn after the marker.
    dc.setTextAlign(pf::TA_LEFT | pf::TA_TOP);
}
