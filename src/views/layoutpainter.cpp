/*
 * Paints form-layout records onto a pf::Dc whose y axis points up. paint walks the records in
 * order: header records set the background, text colour and font, and text records select their
 * font whether or not they are drawn. Every other kind is drawn only when its bounds meet
 * options.area, its top is not below pageBottom and the optional filter accepts it. One Pass
 * carries the context, the options and the current text colour through a walk, with a method per
 * record kind. logFont turns a layout font descriptor into a LogFont, entryFont replays the same
 * selections to find the font in force at a record, and bounds widens boxes for leaders and for
 * the marks drawn left of options and boxed checks.
 */
#include "views/layoutpainter.h"

#include "fields/fieldformat.h"
#include "platform/dc.h"

#include <quorva/field.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {
namespace {

using pf::Rect;

constexpr pf::COLORREF kBlack = pf::RGB(0, 0, 0);
constexpr pf::COLORREF kWhite = pf::RGB(255, 255, 255);

// A layout box as a context rectangle: y up, so top is the larger y.
Rect rectOf(const LayoutBounds& b) {
    return {b.left, b.top, b.right, b.bottom};
}

// Grows the box by `by` on every side in y-up terms, and a negative `by` shrinks it: {0, 100, 100,
// 0} by 10 gives {-10, 110, 110, -10}.
Rect inflate(const LayoutBounds& b, int by) {
    return {b.left - by, b.top + by, b.right + by, b.bottom - by};
}

bool meets(const LayoutBounds& a, const LayoutBounds& b) {
    // Overlap test with inclusive edges, so boxes that only touch still meet.
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The square (or circle) of side `height` just left of a box.
LayoutBounds markBox(const LayoutBounds& b) {
    // The side is the box's height: a box from bottom 100 to top 300 gets a 200-unit square ending
    // at the box's left edge.
    const int side = b.top - b.bottom;
    return {b.left - side, b.top, b.left, b.bottom};
}

// Draws `text` into `rect` with DT_ flags; a vertically centred block of several lines is
// placed by measuring it first, as the word-broken labels need.
void boxText(pf::Dc& dc, const std::string& text, const Rect& rect, unsigned flags,
             bool centreBlock = false) {
    if (text.empty())
        return;
    Rect r = rect;
    if (centreBlock) {
        Rect calc = rect;
        // DT_CALCRECT only measures, giving the wrapped block's height without drawing it.
        const int height = dc.drawText(text, calc, flags | pf::DT_CALCRECT);
        const int boxHeight = rect.top - rect.bottom;
        // Only the top moves down, by half the spare height: a 600-unit box with 200 units of text
        // lowers the top by 200. Text taller than the box keeps the original top.
        r.top = rect.top - std::max(0, (boxHeight - height) / 2);
    }
    // DT_NOPREFIX makes '&' print as itself instead of marking a mnemonic.
    dc.drawText(text, r, flags | pf::DT_NOPREFIX);
}

// Align code 1 centres, 2 right-aligns, and any other value left-aligns.
unsigned alignFlags(std::uint8_t align) {
    switch (align) {
    case 1:
        return pf::DT_CENTER;
    case 2:
        return pf::DT_RIGHT;
    default:
        return pf::DT_LEFT;
    }
}

struct Pass {
    pf::Dc& dc;
    const LayoutPainter::Options& options;
    pf::COLORREF textColour = kBlack;

    // Only colours passed through here turn black for a printer. Background colours are set as
    // recorded.
    pf::COLORREF colour(pf::COLORREF c) const { return options.printer ? kBlack : c; }

    void header(const LayoutRecord& r) {
        dc.setBkColor(r.bgColor);
        textColour = colour(r.textColor);
        dc.setTextColor(textColour);
        dc.selectFont(LayoutPainter::logFont(r.font));
    }

    void text(const LayoutRecord& r, bool draw) {
        std::string shown = r.text;
        // The font stays selected for the entry boxes that follow, drawn or not, so that a
        // partial repaint draws them as a full one does.
        dc.selectFont(LayoutPainter::logFont(r.font, 0, &shown));
        // Unwanted or invisible text stops here, after its font has been selected.
        if (!draw || !r.visible)
            return;
        const LayoutBounds b = Normalize(r.box);
        dc.setTextColor(colour(r.textColor));
        dc.setBkColor(r.bgColor);
        if (r.frame)
            frame(b);
        if (r.opaque)
            dc.setBkMode(pf::OPAQUE);
        boxText(dc, shown, rectOf(b), alignFlags(r.align) | pf::DT_WORDBREAK);
        if (r.opaque)
            dc.setBkMode(pf::TRANSPARENT);
        // A leader is drawn only when its end lies right of the text box.
        if (r.leaderEnd > b.right)
            leader(r, b);
    }

    // " ." repeated between the text box and the leader end, ending 90 twips before it.
    void leader(const LayoutRecord& r, const LayoutBounds& b) {
        // The dots are drawn in the record's font at weight 700, and the previous font is restored
        // afterwards.
        const pf::LogFont saved = dc.selectFont(LayoutPainter::logFont(r.font, 700));
        const int unit = dc.textExtent(" .").cx;
        const int room = r.leaderEnd - b.right;
        if (unit > 0 && room > 0) {
            std::string dots;
            // The pair count comes from the full room: 1000 units of room with a 60-unit " ."
            // gives 16 pairs.
            for (int n = room / unit; n > 0; --n)
                dots += " .";
            // The area stops 90 units short of the leader end and the dots are right-aligned to
            // it. DT_NOCLIP lets a run sized on the full room reach past the area's left edge.
            Rect area{b.right, b.top, r.leaderEnd - 90, b.bottom};
            if (!dots.empty() && area.right > area.left)
                dc.drawText(dots, area, pf::DT_RIGHT | pf::DT_NOPREFIX | pf::DT_NOCLIP);
        }
        dc.selectFont(saved);
    }

    void frame(const LayoutBounds& b) {
        const pf::Brush old = dc.selectBrush(pf::Brush{true, 0});
        dc.rectangle(rectOf(b));
        dc.selectBrush(old);
    }

    void entry(const LayoutRecord& r, CField* field) {
        if (!r.visible)
            return;
        const LayoutBounds b = Normalize(r.box);
        dc.setBkColor(r.bgColor);
        // A bound field draws in its state colour, and an unbound box in the record's colour.
        dc.setTextColor(colour(field ? StateColor(field) : r.textColor));
        if (r.frame)
            frame(b);
        // An unbound entry box shows only its frame, if it has one.
        if (!field)
            return;
        const int type = field->GetType();
        const std::string value = FieldValueText(*field, r.layoutFlags, r.decimals);
        unsigned flags = 0;
        // Numeric types are right-aligned on one line. SSN, EIN, phone and date values may wrap,
        // and other types stay on one line with the record's alignment.
        switch (type) {
        case FT_MONEY:
        case FT_DECIMAL:
        case FT_INTEGER:
            flags = pf::DT_RIGHT | pf::DT_SINGLELINE;
            break;
        case FT_SSN:
        case FT_EIN:
        case FT_PHONE:
        case FT_DATE:
            flags = alignFlags(r.align) | pf::DT_WORDBREAK;
            break;
        default:
            flags = alignFlags(r.align) | pf::DT_SINGLELINE;
            break;
        }
        // Right-aligned values end inside the box, clear of its right frame line, where the
        // editor shows them too.
        Rect area = rectOf(b);
        if (flags & pf::DT_RIGHT)
            area.right -= LayoutPainter::kValueInset;
        boxText(dc, value, area, flags);
    }

    void line(const LayoutRecord& r) {
        const pf::Pen old = dc.selectPen(pf::Pen{pf::PS_SOLID, options.linePenWidth, kBlack});
        dc.moveTo(r.x1, r.y1);
        dc.lineTo(r.x2, r.y2);
        dc.selectPen(old);
    }

    // The focus mark (a 30-twip ring or square 10 twips outside) or, unfocused, the plain
    // outline 40 twips inside; `round` picks circle or square.
    void mark(const LayoutBounds& box, bool focused, bool round, pf::COLORREF penColour) {
        const pf::Brush oldBrush = dc.selectBrush(pf::Brush{true, 0});
        // The unfocused outline uses pen width 0, and the focus mark uses a 30-unit pen.
        const pf::Pen oldPen = focused ? dc.selectPen(pf::Pen{pf::PS_SOLID, 30, penColour})
                                       : dc.selectPen(pf::Pen{pf::PS_SOLID, 0, penColour});
        const Rect r = focused ? inflate(box, 10) : inflate(box, -40);
        if (round)
            dc.ellipse(r);
        else
            dc.rectangle(r);
        dc.selectPen(oldPen);
        dc.selectBrush(oldBrush);
    }

    void label(const LayoutRecord& r, const LayoutBounds& from, const LayoutBounds& b) {
        dc.selectFont(LayoutPainter::logFont(r.font));
        dc.setTextColor(colour(r.textColor));
        // The area starts at the mark's left edge rather than the box's, so the label block spans
        // the mark and the box and is centred vertically.
        const Rect area{from.left, b.top, b.right, b.bottom};
        boxText(dc, r.label, area, alignFlags(r.align) | pf::DT_WORDBREAK, true);
    }

    void option(const LayoutRecord& r, CField* field) {
        if (!r.visible)
            return;
        const LayoutBounds b = Normalize(r.box);
        const LayoutBounds circle = markBox(b);
        // The focus mark shows only on screen, for the control whose number matches
        // options.focusControl.
        const bool focused = !options.printer && r.controlNumber == options.focusControl;
        mark(circle, focused, true, colour(r.textColor));
        if (field && field->IsSet()) {
            // The dot: white rings, each 15 twips inside the last.
            const pf::Brush oldBrush = dc.selectBrush(pf::Brush{true, 0});
            const pf::Pen oldPen = dc.selectPen(pf::Pen{pf::PS_SOLID, 15, kWhite});
            // Rings start 55 inside and step by 15 while under the radius. A 240-unit circle
            // (radius 120) gets rings at 55, 70, 85, 100 and 115.
            const int radius = (circle.top - circle.bottom) / 2;
            for (int in = 55; in < radius; in += 15)
                dc.ellipse(inflate(circle, -in));
            dc.selectPen(oldPen);
            dc.selectBrush(oldBrush);
        }
        label(r, circle, b);
    }

    void check(const LayoutRecord& r, CField* field) {
        if (!r.visible)
            return;
        const LayoutBounds b = Normalize(r.box);
        // A boxed check draws its square left of the box. An unboxed one uses the box itself and
        // shows an outline only when focused.
        const LayoutBounds square = r.boxed ? markBox(b) : b;
        const bool focused = !options.printer && r.controlNumber == options.focusControl;
        if (r.boxed || focused)
            mark(square, focused, false, colour(r.textColor));
        if (field && field->IsSet()) {
            dc.selectFont(LayoutPainter::logFont(r.font));
            dc.setTextColor(colour(StateColor(field)));
            Rect area = rectOf(square);
            // The "X" is centred in the square, or in the whole box when unboxed, and may overflow
            // it.
            dc.drawText("X", area,
                        pf::DT_CENTER | pf::DT_VCENTER | pf::DT_SINGLELINE | pf::DT_NOPREFIX |
                            pf::DT_NOCLIP);
        }
        if (r.boxed)
            label(r, square, b);
    }

    void choice(const LayoutRecord& r, CField* field) {
        if (!r.visible || !field)
            return;
        dc.setBkColor(r.bgColor);
        dc.setTextColor(colour(StateColor(field)));
        // A negative index, meaning no choice, leaves nothing drawn after the colours are set.
        const int index = field->GetChoice();
        if (index < 0)
            return;
        char buffer[128] = {};
        field->GetChoiceLabel(index, buffer, sizeof buffer);
        // The last byte is forced to a terminator whatever GetChoiceLabel wrote.
        buffer[sizeof buffer - 1] = '\0';
        Rect area = rectOf(Normalize(r.box));
        dc.drawText(buffer, area,
                    pf::DT_CENTER | pf::DT_BOTTOM | pf::DT_SINGLELINE | pf::DT_NOPREFIX);
    }

    void shape(const LayoutRecord& r) {
        // Shape codes 0–1 draw a rectangle, 2–3 an ellipse and 4–5 a rounded rectangle. Higher
        // codes draw nothing.
        if (r.shape > 5)
            return;
        const Rect area = rectOf(Normalize(r.box));
        const pf::Pen oldPen =
            dc.selectPen(pf::Pen{r.penStyle, r.penWidth * 15, colour(r.penColor)});
        const pf::Brush oldBrush = dc.selectBrush(pf::Brush{false, r.fillColor});
        if (r.shape <= 1) {
            dc.rectangle(area);
        } else if (r.shape <= 3) {
            dc.ellipse(area);
        } else {
            const double u = options.unitsPerPixel;
            // The corner sizes are 40 and 60 pixels turned into layout units: at the default 15
            // units per pixel, 600 and 900.
            dc.roundRect(area, int(std::lround(40 * u)), int(std::lround(60 * u)));
        }
        dc.selectBrush(oldBrush);
        dc.selectPen(oldPen);
    }
};

} // namespace

LayoutBounds LayoutPainter::bounds(const LayoutRecord& r) {
    // A line's box comes from its end points, with the larger y as the top because y points up.
    if (r.kind == LK_LINE)
        return {std::min(r.x1, r.x2), std::max(r.y1, r.y2), std::max(r.x1, r.x2),
                std::min(r.y1, r.y2)};
    LayoutBounds b = Normalize(r.box);
    if (r.kind == LK_TEXT && r.leaderEnd > b.right)
        b.right = r.leaderEnd;
    if (r.kind == LK_OPTION || (r.kind == LK_CHECK && r.boxed))
        b.left -= b.top - b.bottom + 10;
    return b;
}

pf::LogFont LayoutPainter::logFont(const LayoutFont& font, int weight, std::string* text) {
    pf::LogFont lf;
    int points = font.points;
    switch (font.face) {
    case 0:
        lf.faceName = "Arial";
        break;
    case 1:
        lf.faceName = "Wingdings";
        lf.charSet = pf::SYMBOL_CHARSET;
        break;
    case 2:
        lf.faceName = "NelcoSymbols";
        lf.charSet = pf::SYMBOL_CHARSET;
        // A single-letter text in face 2 may be swapped for another letter and enlarged, and the
        // caller's string is changed. Longer texts are left as they are.
        if (text && text->size() == 1) {
            switch ((*text)[0]) {
            case 't':
                *text = "i";
                points += 2;
                break;
            case 'g':
                *text = "w";
                points += 2;
                break;
            case 'q':
                *text = "3";
                points += 4;
                break;
            case 'p':
                *text = "4";
                points += 4;
                break;
            case 'u':
                points += 2;
                break;
            default:
                break;
            }
        }
        break;
    case 4:
        lf.faceName = "NelcoSymbols";
        lf.charSet = pf::SYMBOL_CHARSET;
        break;
    default:
        lf.faceName = "MS Sans Serif";
        break;
    }
    // The height is -20 per point, so 10 points gives -200.
    lf.height = -20 * points;
    lf.underline = (font.style & 1) != 0;
    lf.italic = (font.style & 2) != 0;
    lf.strikeOut = (font.style & 4) != 0;
    // The weight is the descriptor's weight times 100. Face 2 is always 400, and a positive
    // `weight` argument overrides both.
    lf.weight = font.weight * 100;
    if (font.face == 2)
        lf.weight = 400;
    if (weight > 0)
        lf.weight = weight;
    return lf;
}

pf::LogFont LayoutPainter::entryFont(const std::vector<LayoutRecord>& records, std::size_t index) {
    // Starts from a default descriptor's font, which is the answer when no header or text record
    // comes before `index`.
    pf::LogFont font = logFont(LayoutFont{});
    for (std::size_t i = 0; i < index && i < records.size(); ++i) {
        const LayoutRecord& r = records[i];
        std::string shown = r.text;
        if (r.kind == LK_HEADER)
            font = logFont(r.font);
        else if (r.kind == LK_TEXT)
            font = logFont(r.font, 0, &shown); // as painting selects it, substitution and all
    }
    return font;
}

void LayoutPainter::paint(pf::Dc& dc, const std::vector<LayoutRecord>& records,
                          const std::vector<CField*>& fields, const Options& options) {
    // The pass starts with black text, and transparent background mode holds for the whole walk
    // except where opaque text switches it briefly.
    Pass pass{dc, options};
    dc.setBkMode(pf::TRANSPARENT);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LayoutRecord& r = records[i];
        // A field list shorter than the records leaves the remaining records unbound.
        CField* field = i < fields.size() ? fields[i] : nullptr;
        if (r.kind == LK_HEADER) {
            pass.header(r);
            continue;
        }
        // The area, page and filter tests use the widened bounds, so a leader or a mark alone
        // inside the area still draws its record.
        const LayoutBounds b = bounds(r);
        const bool wanted = meets(b, options.area) && b.top >= options.pageBottom &&
                            (!options.filter || options.filter(r));
        // Text records are visited even when unwanted so that later entry boxes inherit the same
        // font.
        if (r.kind == LK_TEXT) {
            pass.text(r, wanted);
            continue;
        }
        if (!wanted)
            continue;
        switch (r.kind) {
        case LK_ENTRY:
            pass.entry(r, field);
            break;
        case LK_LINE:
            pass.line(r);
            break;
        case LK_OPTION:
            pass.option(r, field);
            break;
        case LK_CHECK:
            pass.check(r, field);
            break;
        case LK_CHOICE:
            pass.choice(r, field);
            break;
        case LK_SHAPE:
            pass.shape(r);
            break;
        default: // hot spots are never drawn
            break;
        }
    }
}

} // namespace qv
