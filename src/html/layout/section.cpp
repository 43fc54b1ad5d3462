/*
 * Holds one block of flowing text as a character buffer plus three side lists sorted by offset:
 * format runs, link runs, and objects (images or form controls), each standing at one marker
 * character. The building calls only append at the buffer's end, which keeps those lists in order
 * for the binary searches in formatAt, linkAt and objectAt. Layout measures fonts and objects,
 * places floating images in the shared FloatMargins and fills the line list. Draw, hit testing,
 * GetItemRect, PlaceControls and Paginate read that line list and the cached font metrics, so
 * Layout must come first. GetMinMaxWidth measures on its own.
 */
#include "html/layout/section.h"

#include "html/controls/formcontrol.h"
#include "html/layout/floatmargins.h"
#include "html/layout/imagemap.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmltokens.h"
#include "platform/dc.h"
#include "platform/focusframe.h"
#include "platform/text.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <iterator>

namespace {

// Maps the format's style bits one by one onto the platform font description, using the format's
// own height and face.
pf::LogFont logFontOf(const qv::TextFormat& f) {
    pf::LogFont lf;
    lf.height = f.fontHeight();
    lf.weight = (f.style & qv::kBold) ? pf::FW_BOLD : pf::FW_NORMAL;
    lf.italic = (f.style & qv::kItalic) != 0;
    lf.underline = (f.style & qv::kUnderline) != 0;
    lf.strikeOut = (f.style & qv::kStrike) != 0;
    lf.faceName = f.face;
    return lf;
}

// Wrapping may break at any of these, so a line can end before or after an inline image or
// control.
bool isBreak(char c) {
    return c == ' ' || c == CSection::kObjectMarker || c == CSection::kBreakMarker;
}

// Used both when sizing and when drawing the box of an image that is not loaded, so the measured
// and drawn alt text agree.
const pf::LogFont kPlaceholderFont{-11,   pf::FW_NORMAL,       false,  false,
                                   false, pf::DEFAULT_CHARSET, "Arial"};

} // namespace

// The opening format always becomes the run at offset 0. A link number of 0 means no link, so no
// link run is opened then.
CSection::CSection(HtmlDocument* doc, int align, const qv::TextFormat& format,
                   const qv::LinkState& link, std::uint16_t style, int vpos)
    : CSectionBase(doc), m_align(align) {
    markFormat(format, style, vpos);
    if (link.number)
        m_links.push_back({0, link});
}

void CSection::AddText(const std::string& text) {
    // Text beyond kMaxText is dropped silently, and a piece that crosses the limit is cut at it.
    if (m_text.size() >= kMaxText)
        return;
    const std::size_t room = kMaxText - m_text.size();
    std::string add = text.substr(0, room);
    // Marker characters belong to objects; text never carries them.
    for (char& c : add) {
        // A stray marker byte would be taken for an object by objectAt and by wrapping.
        if (c == kObjectMarker || c == kBreakMarker)
            c = ' ';
    }
    m_text += add;
}

// The extra style bits are ORed onto the format's own.
void CSection::markFormat(const qv::TextFormat& format, std::uint16_t style, int vpos) {
    FormatRun run;
    run.start = int(m_text.size());
    run.format = format;
    run.format.style = std::uint16_t(format.style | style);
    run.vpos = vpos;
    // No text since the last mark, so the new format replaces it. Example: marking bold and then
    // italic at the same offset leaves one italic run there.
    if (!m_formats.empty() && m_formats.back().start == run.start) {
        m_formats.back() = std::move(run);
        return;
    }
    // An unchanged format and vpos add no run, so runs mark only real changes.
    if (!m_formats.empty() && m_formats.back().format == run.format &&
        m_formats.back().vpos == run.vpos)
        return;
    m_formats.push_back(std::move(run));
}

// Same rule as markFormat: a link marked twice at one offset keeps only the later one.
void CSection::markLink(const qv::LinkState& link) {
    const int pos = int(m_text.size());
    if (!m_links.empty() && m_links.back().start == pos)
        m_links.back().link = link;
    else
        m_links.push_back({pos, link});
}

// Images share the text limit because each takes a marker byte.
void CSection::addImage(const qv::AttributeList& attrs, int link) {
    if (m_text.size() >= kMaxText)
        return;
    auto img = std::make_unique<Image>();
    img->link = link;
    for (const qv::HtmlAttribute& a : attrs) {
        switch (a.id) {
        case qv::att::SRC:
            img->src = a.text;
            break;
        case qv::att::ALT:
            img->alt = a.text;
            break;
        case qv::att::TEXT:
            img->caption = a.text;
            break;
        case qv::att::ALIGN: {
            const std::string v = pf::upper(a.text);
            // An ALIGN value other than these leaves the image's default alignment.
            if (v == "TOP")
                img->align = kImgTop;
            else if (v == "MIDDLE" || v == "ABSMIDDLE")
                img->align = kImgMiddle;
            else if (v == "LEFT")
                img->align = kImgLeft;
            else if (v == "RIGHT")
                img->align = kImgRight;
            break;
        }
        case qv::att::WIDTH:
            // Negative values become 0, and huge ones stop at 4000.
            img->width = std::clamp(a.num, 0, 4000);
            break;
        case qv::att::HEIGHT:
            img->height = std::clamp(a.num, 0, 4000);
            break;
        case qv::att::HSPACE:
            // The magnitude is kept and capped at 20. Example: -7 gives 7, -35 gives 20 and 50
            // gives 20.
            img->hspace = std::min(20, a.num < 0 ? -std::max(a.num, -20) : a.num);
            break;
        case qv::att::TRANSP:
            img->transparent = a.num != 0;
            break;
        case qv::att::TRANSPCOLOR: {
            const qv::Colour c = qv::parseColour(a.text);
            // A valid colour alone turns transparency on, even without TRANSP.
            if (c != qv::kNoColour) {
                img->transpColour = c;
                img->transparent = true;
            }
            break;
        }
        // Upper-cased and trimmed, with a leading '#' dropped only if something follows it.
        // Example: " #map " gives "MAP", while "#" stays "#".
        case qv::att::USEMAP: {
            std::string m = pf::upper(a.text);
            while (!m.empty() && m.front() == ' ')
                m.erase(m.begin());
            while (!m.empty() && m.back() == ' ')
                m.pop_back();
            if (m.size() > 1 && m.front() == '#')
                m.erase(m.begin());
            img->map = m;
            break;
        }
        case qv::att::ISMAP:
            img->ismap = true;
            break;
        default:
            break;
        }
    }
    // pos is the offset of the marker appended below. Appending keeps m_objects sorted by pos for
    // objectAt.
    Object obj;
    obj.pos = int(m_text.size());
    obj.image = std::move(img);
    m_objects.push_back(std::move(obj));
    m_text += kObjectMarker;
}

void CSection::addControl(CFormControl* control) {
    if (m_text.size() >= kMaxText)
        return;
    Object obj;
    obj.pos = int(m_text.size());
    obj.control = control;
    m_objects.push_back(std::move(obj));
    m_text += kObjectMarker;
}

// Returns the index of the last run starting at or before pos. Example: with runs at 0, 5 and 9,
// pos 7 makes upper_bound land on index 2, so index 1 is returned. The constructor's run at 0
// means the begin case only guards the empty list.
int CSection::formatAt(int pos) const {
    auto it = std::upper_bound(m_formats.begin(), m_formats.end(), pos,
                               [](int p, const FormatRun& r) { return p < r.start; });
    return it == m_formats.begin() ? 0 : int(it - m_formats.begin()) - 1;
}

int CSection::linkAt(int pos) const {
    // Link runs are in buffer order; the last one starting at or before pos decides.
    auto it = std::upper_bound(m_links.begin(), m_links.end(), pos,
                               [](int p, const LinkRun& r) { return p < r.start; });
    // Returns 0 where no run covers pos, which callers treat as no link.
    return it == m_links.begin() ? 0 : std::prev(it)->link.number;
}

// Only an object standing exactly at pos is returned; any other offset gives nullptr.
const CSection::Object* CSection::objectAt(int pos) const {
    auto it = std::lower_bound(m_objects.begin(), m_objects.end(), pos,
                               [](const Object& o, int p) { return o.pos < p; });
    return it != m_objects.end() && it->pos == pos ? &*it : nullptr;
}

void CSection::selectFormat(pf::Dc& dc, const FormatRun& run) const {
    dc.selectFont(logFontOf(run.format));
    // Only the low 24 bits of the colour are passed on.
    dc.setTextColor(run.format.colour & 0xFFFFFF);
    dc.setBkMode(pf::TRANSPARENT);
}

// Metrics are cached per run: a run already measured keeps its metrics, and charWidth relies on
// them being present.
void CSection::measureFormats(pf::Dc& dc) {
    for (FormatRun& run : m_formats) {
        if (!run.metrics) {
            dc.selectFont(logFontOf(run.format));
            run.metrics = dc.fontMetrics();
        }
    }
}

// A control sizes itself to the font. An image takes, in this order, its loaded picture's size,
// then WIDTH and HEIGHT if both are positive, and otherwise a placeholder box. That box is 24 wide
// with no alt text, or the alt text's width plus 26, and at least 24 high. Example: alt text
// measuring 60 by 14 gives 86 by 24.
void CSection::measureObjects(pf::Dc& dc) {
    for (Object& o : m_objects) {
        if (o.control) {
            o.control->SizeToFont(dc);
            o.w = o.control->width();
            o.h = o.control->height();
            continue;
        }
        Image& img = *o.image;
        const QImage* picture = m_doc ? m_doc->image(img.src) : nullptr;
        o.loaded = picture != nullptr;
        if (picture) {
            o.w = picture->width();
            o.h = picture->height();
        } else if (img.width > 0 && img.height > 0) {
            o.w = img.width;
            o.h = img.height;
        } else {
            dc.selectFont(kPlaceholderFont);
            const pf::Extent e = dc.textExtent(img.alt);
            o.w = img.alt.empty() ? 24 : e.cx + 26;
            o.h = std::max(24, e.cy);
        }
    }
}

// The width is read back because a control may not shrink all the way to lineWidth.
void CSection::fitControls(int lineWidth) {
    for (Object& o : m_objects) {
        if (o.control && o.w > lineWidth) {
            o.control->fitWidth(lineWidth);
            o.w = o.control->width();
        }
    }
}

// Used for the least width of a block: a control of nonzero width counts only its minimumWidth,
// and any other character counts its full width.
int CSection::leastWidth(int pos, int width) const {
    if (m_text[std::size_t(pos)] != kObjectMarker)
        return width;
    const Object* o = objectAt(pos);
    return o && o->control && width > 0 ? o->control->minimumWidth() : width;
}

// Floating images and break markers take no room in the line. A marker without an object also
// gives 0.
int CSection::charWidth(int pos, int run) const {
    const char c = m_text[std::size_t(pos)];
    if (c == kObjectMarker) {
        const Object* o = objectAt(pos);
        if (!o || (o->image && (o->image->align == kImgLeft || o->image->align == kImgRight)))
            return 0;
        return o->w;
    }
    if (c == kBreakMarker)
        return 0;
    return m_formats[std::size_t(run)].metrics->width(static_cast<unsigned char>(c));
}

int CSection::Layout(pf::Dc& dc, int top, qv::FloatMargins& margins) {
    m_top = top;
    m_lines.clear();
    m_right = 0;
    // Sets the margins' depth before any left or right edge is read below.
    margins.setDepth(m_depth, top);
    measureFormats(dc);
    measureObjects(dc);
    // Controls are fitted to the width available at the block's top, before any line is built.
    fitControls(margins.rightAt(top) - margins.leftAt(top));

    // Each left or right image is registered in the margins at the block's top. A right image's x
    // is moved by hspace so the gap lies on its inner side. floatBottom keeps the lowest float
    // bottom so that the height covers every float.
    int floatBottom = top;
    for (Object& o : m_objects) {
        if (!o.image || (o.image->align != kImgLeft && o.image->align != kImgRight))
            continue;
        const int w = o.w + o.image->hspace;
        if (o.image->align == kImgLeft) {
            o.x = margins.addLeft(top, w, o.h);
        } else {
            o.x = margins.addRight(top, w, o.h) + o.image->hspace;
        }
        o.y = top;
        m_right = std::max(m_right, o.x + o.w);
        floatBottom = std::max(floatBottom, top + o.h);
    }

    int y = top;
    if (m_clear)
        y = std::max(y, margins.clearBelow(m_clear));

    const int n = int(m_text.size());
    int pos = 0;
    while (pos < n) {
        int left = margins.leftAt(y);
        int right = margins.rightAt(y);
        // Text that never wraps gets 32000, so in practice all of it goes on one line.
        int avail = wraps() ? right - left : 32000;
        // Measure what fits.
        int run = formatAt(pos);
        int w = 0;
        int cut = pos;
        while (cut < n) {
            while (run + 1 < int(m_formats.size()) && m_formats[std::size_t(run) + 1].start <= cut)
                ++run;
            const int cw = charWidth(cut, run);
            // At least one character is always taken once the line has any.
            if (w + cw > avail && cut > pos)
                break;
            // Nothing fits at the line's start while wrapping: cut stays at pos, and the code
            // below decides.
            if (w + cw > avail && cut == pos && wraps()) {
                break;
            }
            w += cw;
            ++cut;
        }
        // The text overflowed this line, so a break point is chosen.
        if (cut < n) {
            // Floats leave too little room for the next word: go below the nearest one.
            int wordEnd = pos;
            while (wordEnd < n && !isBreak(m_text[std::size_t(wordEnd)]))
                ++wordEnd;
            // The line's first word is wider than the room left by floats, so y moves to the
            // nearest float bottom and the line is retried there. The below > y test makes sure
            // each retry moves down.
            if (wordEnd > cut &&
                (left > margins.baseLeft() + margins.depth() * qv::FloatMargins::kIndent ||
                 right < margins.baseRight())) {
                const int below = margins.nextBottom(y);
                if (below > y) {
                    y = below;
                    continue;
                }
            }
            const char before = cut > pos ? m_text[std::size_t(cut) - 1] : 0;
            const char at = m_text[std::size_t(cut)];
            // The break falls at a space, so the spaces stay on this line. Example: in "ab cd"
            // with room for "ab c", cut is 4 and falls inside "cd". Its character before is not a
            // space, so the else branch moves back to 3 and the line is "ab ".
            if (before == ' ' || at == ' ') {
                while (cut < n && m_text[std::size_t(cut)] == ' ')
                    ++cut;
            } else if (at == kObjectMarker || at == kBreakMarker) {
                // the line ends before the object
            } else {
                // Moves back to the start of the word cut into.
                int back = cut;
                while (back > pos && !isBreak(m_text[std::size_t(back) - 1]))
                    --back;
                if (back > pos) {
                    cut = back;
                } else {
                    // One long word: it overflows instead of being split.
                    while (cut < n && !isBreak(m_text[std::size_t(cut)]))
                        ++cut;
                    while (cut < n && m_text[std::size_t(cut)] == ' ')
                        ++cut;
                }
            }
            // Each pass consumes at least one character, so the loop always ends.
            if (cut == pos)
                ++cut;
        }
        // The line's metrics.
        Line line;
        line.start = pos;
        line.length = cut - pos;
        int ascent = 0, descent = 0, lineHeight = 0;
        int textAscent = 0;
        run = formatAt(pos);
        // Ascent, descent and line height are the largest of every run that overlaps the line.
        for (int r = run; r < int(m_formats.size()) && m_formats[std::size_t(r)].start < cut; ++r) {
            const pf::FontMetrics& m = *m_formats[std::size_t(r)].metrics;
            ascent = std::max(ascent, m.ascent);
            textAscent = std::max(textAscent, m.ascent);
            descent = std::max(descent, m.descent);
            lineHeight = std::max(lineHeight, m.height + m.externalLeading);
        }
        // A TOP image hangs from the line top and can only deepen the descent. A MIDDLE image is
        // centred on the text's ascent: height 40 with ascent 12 gives up 26 and a descent of at
        // least 14. All other images and controls stand on the baseline and can raise the ascent
        // to their height.
        for (const Object& o : m_objects) {
            if (o.pos < pos || o.pos >= cut ||
                (o.image && (o.image->align == kImgLeft || o.image->align == kImgRight)))
                continue;
            const int align = o.image ? o.image->align : kImgBottom;
            if (align == kImgTop) {
                descent = std::max(descent, o.h - ascent);
            } else if (align == kImgMiddle) {
                const int up = (o.h + textAscent) / 2;
                ascent = std::max(ascent, up);
                descent = std::max(descent, o.h - up);
            } else {
                ascent = std::max(ascent, o.h);
            }
        }
        line.ascent = ascent;
        // The height is the larger of the fonts' own line height and the extent of text plus
        // objects.
        line.height = std::max(lineHeight, ascent + descent);
        // Width without the spaces that end the line, for alignment.
        int width = 0, trimmed = 0;
        run = formatAt(pos);
        for (int i = pos; i < cut; ++i) {
            while (run + 1 < int(m_formats.size()) && m_formats[std::size_t(run) + 1].start <= i)
                ++run;
            width += charWidth(i, run);
            if (m_text[std::size_t(i)] != ' ')
                trimmed = width;
        }
        // Read again over the line's full height now that it is known.
        left = margins.leftAt(y, line.height);
        right = margins.rightAt(y, line.height);
        // Non-wrapping text gets no free space, so it stays left aligned. Example: with 500 of
        // room and trimmed 300, centring adds 100 and right alignment adds 200.
        const int free = wraps() ? std::max(0, right - left - trimmed) : 0;
        line.left = left + (m_align == qv::kAlignCenter  ? free / 2
                            : m_align == qv::kAlignRight ? free
                                                         : 0);
        line.width = trimmed;
        line.top = y;
        // Inline objects.
        int x = line.left;
        run = formatAt(pos);
        for (int i = pos; i < cut; ++i) {
            while (run + 1 < int(m_formats.size()) && m_formats[std::size_t(run) + 1].start <= i)
                ++run;
            if (m_text[std::size_t(i)] == kObjectMarker) {
                auto it = std::lower_bound(m_objects.begin(), m_objects.end(), i,
                                           [](const Object& o, int p) { return o.pos < p; });
                if (it != m_objects.end() && it->pos == i &&
                    !(it->image &&
                      (it->image->align == kImgLeft || it->image->align == kImgRight))) {
                    const int align = it->image ? it->image->align : kImgBottom;
                    it->x = x;
                    // The same offsets as in the ascent step above: a TOP image sits at the line
                    // top, a MIDDLE image at half its height plus the text ascent above the
                    // baseline, and the others on the baseline.
                    it->y = align == kImgTop      ? y
                            : align == kImgMiddle ? y + line.ascent - (it->h + textAscent) / 2
                                                  : y + line.ascent - it->h;
                }
            }
            x += charWidth(i, run);
        }
        m_lines.push_back(line);
        // m_right tracks the rightmost extent of lines and floats.
        m_right = std::max(m_right, line.left + std::max(line.width, 0));
        y += line.height;
        pos = cut;
    }
    // The height also reaches down to the bottom of every float and of every control's box.
    m_height = std::max(y, floatBottom) - top;
    for (const Object& o : m_objects) {
        if (o.control)
            m_height = std::max(m_height, o.y + o.h - top);
    }
    return m_height;
}

// The minimum is the widest unbreakable piece or floating image, and the maximum is the whole text
// on one line without trailing spaces, plus all floats. Text that does not wrap has the full line
// as its minimum. Both widths add the depth indent.
void CSection::GetMinMaxWidth(pf::Dc& dc, int& minimum, int& maximum) {
    measureFormats(dc);
    measureObjects(dc);
    minimum = maximum = 0;
    int word = 0, line = 0, floats = 0;
    int run = 0;
    const int n = int(m_text.size());
    for (int i = 0; i < n; ++i) {
        while (run + 1 < int(m_formats.size()) && m_formats[std::size_t(run) + 1].start <= i)
            ++run;
        const char c = m_text[std::size_t(i)];
        const int cw = charWidth(i, run);
        const int least = leastWidth(i, cw);
        // A floating image adds to the one-line width and is also at least the minimum.
        if (c == kObjectMarker) {
            const Object* o = objectAt(i);
            if (o && o->image && (o->image->align == kImgLeft || o->image->align == kImgRight)) {
                floats += o->w + o->image->hspace;
                minimum = std::max(minimum, o->w + o->image->hspace);
            }
        }
        // A space ends a word without counting in it. A marker ends the word too, but its own
        // least width counts, so an inline image or control is a word of its own.
        if (c == ' ' && wraps()) {
            minimum = std::max(minimum, word);
            word = 0;
        } else if (isBreak(c) && wraps()) {
            minimum = std::max(minimum, std::max(word, least));
            word = 0;
        } else {
            word += least;
        }
        line += cw;
    }
    // Spaces at the end of the text take no room.
    int trailing = 0;
    // Measured with each trailing space's own run, matching what Layout leaves out of its trimmed
    // width.
    for (int i = n - 1; i >= 0 && m_text[std::size_t(i)] == ' '; --i)
        trailing += m_formats[std::size_t(formatAt(i))].metrics->width(' ');
    minimum = std::max(minimum, wraps() ? word : line - trailing);
    maximum = std::max(minimum, line - trailing + floats);
    const int indent = m_depth * qv::FloatMargins::kIndent;
    minimum += indent;
    maximum += indent;
}

// Text of one format run from `from`, `count` characters, its baseline at (x, y). On paper
// the fonts are the printer's, whose widths differ from the screen widths the page was laid
// out with; over a long run the difference eats the spaces. So each word is placed where the
// layout put it, and a word the printer's font makes wider than its place is set character
// by character. Underlined and struck runs draw their spaces so that the line stays whole.
void CSection::drawRun(pf::Dc& dc, int x, int y, int from, int count,
                       const FormatRun& format) const {
    const std::string text = m_text.substr(std::size_t(from), std::size_t(count));
    // On screen the fonts are the ones used for layout, so the run is drawn in one call.
    if (!m_doc || !m_doc->printing()) {
        dc.textOut(x, y, text);
        return;
    }
    const bool lined = (format.format.style & (qv::kUnderline | qv::kStrike)) != 0;
    const int run = formatAt(from);
    std::size_t i = 0;
    int offset = 0;
    while (i < text.size()) {
        std::size_t end = i;
        int width = 0;
        // Groups characters into alternating pieces of spaces and non-spaces, summing the widths
        // the layout gave them.
        while (end < text.size() && (text[end] != ' ') == (text[i] != ' '))
            width += charWidth(from + int(end++), run);
        const std::string piece = text.substr(i, end - i);
        if (text[i] != ' ' || lined) {
            // The piece fits its place and is drawn whole. Otherwise each character is set at its
            // layout offset.
            if (dc.textExtent(piece).cx <= width) {
                dc.textOut(x + offset, y, piece);
            } else {
                int at = offset;
                for (std::size_t k = i; k < end; ++k) {
                    dc.textOut(x + at, y, text.substr(k, 1));
                    at += charWidth(from + int(k), run);
                }
            }
        }
        offset += width;
        i = end;
    }
}

int CSection::Draw(pf::Dc& dc, const pf::Rect& visible, int dx, int dy) {
    // Nothing has been laid out, or the block is empty.
    if (m_lines.empty() && m_objects.empty())
        return bottom();
    // The rectangle spans the full horizontal range, so only the vertical overlap decides. Blocks
    // with objects go on, since their objects are tested one by one.
    if (!pf::Rect{-100000, m_top, 100000, bottom()}.intersects(visible) && m_objects.empty())
        return bottom();
    bool markerDrawn = false;
    const int focused = m_doc ? m_doc->focusedLink() : 0;
    for (const Line& line : m_lines) {
        if (line.top >= visible.bottom || line.top + line.height <= visible.top)
            continue;
        if (&line == &m_lines.front()) {
            drawMarker(dc, dx, dy);
            markerDrawn = true;
        }
        int x = line.left;
        const int end = line.start + line.length;
        int i = line.start;
        pf::Rect focusRect{0, 0, 0, 0};
        while (i < end) {
            const int run = formatAt(i);
            const int link = linkAt(i);
            int j = i;
            int w = 0;
            std::string segment;
            // A segment ends where the format or link changes, or at any marker, because markers
            // are drawn as objects.
            while (j < end && formatAt(j) == run && linkAt(j) == link &&
                   m_text[std::size_t(j)] != kObjectMarker &&
                   m_text[std::size_t(j)] != kBreakMarker) {
                segment += m_text[std::size_t(j)];
                w += charWidth(j, run);
                ++j;
            }
            if (j == i) {
                // An object marker (its object is drawn below) or a break marker.
                const int cw = charWidth(i, run);
                // A focused link's frame also spans the markers inside it.
                if (link && link == focused)
                    focusRect =
                        focusRect.empty()
                            ? pf::Rect{x, line.top, x + cw, line.top + line.height}
                            : pf::Rect{focusRect.left, line.top, x + cw, line.top + line.height};
                x += cw;
                ++i;
                continue;
            }
            const FormatRun& f = m_formats[std::size_t(run)];
            selectFormat(dc, f);
            dc.setTextAlign(pf::TA_LEFT | pf::TA_BASELINE);
            int baseline = line.top + line.ascent;
            // Sub- and superscript move the baseline by a third of the run's ascent: an ascent of
            // 12 shifts it by 4.
            if (f.vpos == qv::kSubscript)
                baseline += f.metrics->ascent / 3;
            else if (f.vpos == qv::kSuperscript)
                baseline -= f.metrics->ascent / 3;
            // Spaces that end a line are not drawn, so underlines stop at the last word.
            std::string shown = segment;
            // Only the line's last segment loses its trailing spaces.
            if (j == end) {
                while (!shown.empty() && shown.back() == ' ')
                    shown.pop_back();
            }
            if (!shown.empty())
                drawRun(dc, x + dx, baseline + dy, i, int(shown.size()), f);
            if (link && link == focused) {
                const pf::Rect r{x, line.top, x + w, line.top + line.height};
                focusRect =
                    focusRect.empty() ? r : pf::Rect{focusRect.left, r.top, r.right, r.bottom};
            }
            x += w;
            i = j;
        }
        // The focus frame is drawn on screen only, never on paper.
        if (!focusRect.empty() && !(m_doc && m_doc->printing())) {
            // The program's focus frame, in whichever of its colours shows on the page.
            qv::Colour page = m_doc ? m_doc->backgroundColour : qv::kNoColour;
            if (page == qv::kNoColour)
                page = qv::paletteRgb(255, 255, 255);
            const QColor frame = pf::focusFrameColour(
                QColor(int(page & 0xFF), int((page >> 8) & 0xFF), int((page >> 16) & 0xFF)));
            dc.selectPen({pf::PS_SOLID, 2, pf::RGB(frame.red(), frame.green(), frame.blue())});
            dc.selectBrush({true, 0});
            // The frame reaches 2 beyond the link on each side.
            dc.rectangle({focusRect.left - 2 + dx, focusRect.top + dy, focusRect.right + 2 + dx,
                          focusRect.bottom + dy});
        }
    }
    (void)markerDrawn;
    dc.setTextAlign(pf::TA_LEFT | pf::TA_TOP);
    for (const Object& o : m_objects) {
        const pf::Rect box{o.x, o.y, o.x + o.w, o.y + o.h};
        // Objects outside the visible area, or with an empty box, are skipped.
        if (!box.intersects(visible) || box.empty())
            continue;
        const pf::Rect r{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
        if (o.control) {
            // On screen a control with a window draws itself.
            if (!o.control->window() || (m_doc && m_doc->printing()))
                o.control->Print(dc, r.left, r.top);
            continue;
        }
        const Image& img = *o.image;
        const QImage* picture = o.loaded && m_doc ? m_doc->image(img.src) : nullptr;
        if (picture) {
            dc.drawImage(r, *picture,
                         img.transparent ? (img.transpColour & 0xFFFFFF) : pf::CLR_INVALID);
        } else {
            // The placeholder frame and alt text start 24 in from the left, matching the room
            // measureObjects added to the text width.
            m_doc->drawFrame(dc, r, true);
            if (!img.alt.empty()) {
                dc.selectFont(kPlaceholderFont);
                dc.setTextColor(pf::RGB(0, 0, 0));
                dc.setBkMode(pf::TRANSPARENT);
                pf::Rect t{r.left + 24, r.top + 4, r.right, r.bottom};
                dc.drawText(img.alt, t, pf::DT_WORDBREAK | pf::DT_NOPREFIX);
            }
        }
        // The caption is centred on the image, inset 4 in a placeholder. It is drawn twice: a
        // white copy one pixel down and to the right, then the coloured text over it.
        if (!img.caption.empty()) {
            const FormatRun& f = m_formats[std::size_t(formatAt(o.pos))];
            selectFormat(dc, f);
            dc.setBkMode(pf::TRANSPARENT);
            const pf::Extent e = dc.textExtent(img.caption);
            const pf::Extent xh = dc.textExtent("X");
            const int off = picture ? 0 : 4;
            const int tx = r.left + off + (o.w - off - e.cx) / 2;
            const int ty = r.top + off + (o.h - off - xh.cy) / 2;
            dc.setTextColor(pf::RGB(255, 255, 255));
            dc.textOut(tx + 1, ty + 1, img.caption);
            dc.setTextColor(pf::RGB(49, 107, 107));
            dc.textOut(tx, ty, img.caption);
        }
    }
    return bottom();
}

// Returns the link under the point, or -1. An image map on the image decides alone, through its
// area link or -1. An ISMAP image writes the point relative to the image into where. A click on an
// inline image's line but outside the image's own height gives -1.
int CSection::HitTestLink(int px, int py, pf::Point* where) const {
    for (const Line& line : m_lines) {
        if (py < line.top || py >= line.top + line.height)
            continue;
        int x = line.left;
        const int end = line.start + line.length;
        for (int i = line.start; i < end; ++i) {
            const int cw = charWidth(i, formatAt(i));
            if (px >= x && px < x + cw) {
                if (m_text[std::size_t(i)] == kObjectMarker) {
                    const Object* o = objectAt(i);
                    if (o && o->image) {
                        if (py < o->y || py >= o->y + o->h)
                            return -1;
                        if (!o->image->map.empty() && m_doc) {
                            if (const ImageMap* map = m_doc->findMap(o->image->map)) {
                                const ImageMap::Area* area = map->hit(px - o->x, py - o->y);
                                return area ? area->link : -1;
                            }
                        }
                        if (where && o->image->ismap)
                            *where = {px - o->x, py - o->y};
                    }
                }
                const int link = linkAt(i);
                return link ? link : -1;
            }
            x += cw;
        }
    }
    // Floating images stand outside the lines.
    for (const Object& o : m_objects) {
        if (!o.image || (o.image->align != kImgLeft && o.image->align != kImgRight))
            continue;
        // Floats lie outside the lines, so their boxes are tested directly, and the link is the
        // one at their marker.
        if (px >= o.x && px < o.x + o.w && py >= o.y && py < o.y + o.h) {
            if (!o.image->map.empty() && m_doc) {
                if (const ImageMap* map = m_doc->findMap(o.image->map)) {
                    const ImageMap::Area* area = map->hit(px - o.x, py - o.y);
                    return area ? area->link : -1;
                }
            }
            if (where && o.image->ismap)
                *where = {px - o.x, py - o.y};
            const int link = linkAt(o.pos);
            return link ? link : -1;
        }
    }
    return -1;
}

// Unites the boxes of every non-space character carrying the link, across all lines. rect is left
// untouched when none is found.
bool CSection::GetItemRect(int number, pf::Rect& rect) const {
    bool found = false;
    for (const Line& line : m_lines) {
        int x = line.left;
        const int end = line.start + line.length;
        for (int i = line.start; i < end; ++i) {
            const int cw = charWidth(i, formatAt(i));
            if (linkAt(i) == number && m_text[std::size_t(i)] != ' ') {
                const pf::Rect r{x, line.top, x + cw, line.top + line.height};
                if (!found)
                    rect = r;
                else
                    rect = {std::min(rect.left, r.left), std::min(rect.top, r.top),
                            std::max(rect.right, r.right), std::max(rect.bottom, r.bottom)};
                found = true;
            }
            x += cw;
        }
    }
    return found;
}

// Moves each control to its laid-out place, shifted by the offset given.
void CSection::PlaceControls(int dx, int dy) {
    for (Object& o : m_objects) {
        if (o.control)
            o.control->setPlace(o.x + dx, o.y + dy);
    }
}

// A line that crosses pageEnd moves the end up to its top. Lines starting at pageTop are left
// alone, as are lines at least a page tall, which could never fit. Example: with the page from 0
// to 1000, a line at 980 of height 30 moves the end to 980, while one of height 20 ends exactly at
// 1000 and changes nothing.
void CSection::Paginate(int pageTop, int& pageEnd) const {
    const int page = pageEnd - pageTop;
    for (const Line& line : m_lines) {
        if (line.top > pageTop && line.top < pageEnd && line.top + line.height > pageEnd &&
            line.height < page)
            pageEnd = line.top;
    }
}

// Lines and objects move with the block, since drawing, hit testing and control placement all read
// their coordinates.
void CSection::Offset(int dx, int dy) {
    CSectionBase::Offset(dx, dy);
    for (Line& l : m_lines) {
        l.top += dy;
        l.left += dx;
    }
    for (Object& o : m_objects) {
        o.x += dx;
        o.y += dy;
    }
}
