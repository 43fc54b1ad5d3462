/*
 * Sizes a heading spacer by level: 16 pixels at level 1 down to 4 at level 6, or 8 otherwise,
 * scaled by the document.
 */
#include "html/layout/headingspace.h"

#include "html/parser/htmldocument.h"

int CHeadingSpace::Layout(pf::Dc&, int top, qv::FloatMargins&) {
    static const int kSpace[] = {16, 12, 10, 8, 6, 4};
    m_top = top;
    m_height = m_doc->scaled(m_level >= 1 && m_level <= 6 ? kSpace[m_level - 1] : 8);
    return m_height;
}
