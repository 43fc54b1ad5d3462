/*
 * Tracks the one font selected into a device, so repeated requests for the same font are not
 * reselected. Also builds logical font requests sized at 300 units per inch.
 */
#include "formcast/formfont.h"

#include "platform/dc.h"
#include "platform/text.h"

#include <QFontDatabase>

namespace qv::formcast {

bool FormFont::DeviceHasFace(const std::string& face) {
    return QFontDatabase::hasFamily(pf::toQt(pf::substituteFace(face)));
}

pf::LogFont FormFont::Request(const std::string& face, int points, bool bold, bool italic) {
    pf::LogFont lf;
    // Example: 12 points gives -12 * 300 / 72 = -50, and 10 points truncates to -41.
    lf.height = -points * 300 / 72;
    lf.weight = bold ? pf::FW_BOLD : pf::FW_NORMAL;
    lf.italic = italic;
    lf.faceName = face;
    if (DeviceHasFace(face))
        lf.charSet = pf::ANSI_CHARSET; // the installed faces are text faces
    else
        lf.charSet = face == "OCR-A BT" ? pf::SYMBOL_CHARSET : pf::DEFAULT_CHARSET;
    return lf;
}

void FormFont::select(pf::Dc& dc, const pf::LogFont& font) {
    // The character set is not compared, so requests that differ only in it keep the current font.
    if (m_current && m_current->faceName == font.faceName && m_current->height == font.height &&
        m_current->weight == font.weight && m_current->italic == font.italic)
        return;
    release(dc);
    m_replaced = dc.selectFont(font);
    m_current = font;
    ++m_made;
    // Drawing state is reset only when a new font is made.
    dc.setBkMode(pf::TRANSPARENT);
    dc.setTextColor(pf::RGB(0, 0, 0));
    dc.setTextAlign(pf::TA_BASELINE);
}

void FormFont::release(pf::Dc& dc) {
    if (!m_current)
        return;
    dc.selectFont(m_replaced);
    m_current.reset();
}

} // namespace qv::formcast
