/*
 * Lays out a fixed gap of the document's scaled 14 units.
 */
#include "html/layout/paragraphspace.h"

#include "html/parser/htmldocument.h"

int CParagraphSpace::Layout(pf::Dc&, int top, qv::FloatMargins&) {
    m_top = top;
    m_height = m_doc->scaled(14);
    return m_height;
}
