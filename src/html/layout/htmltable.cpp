/*
 * Lays out an HTML TABLE. The parser feeds rows, cells and an optional caption through beginRow,
 * beginCell and beginCaption, and each cell holds its own section list. Layout runs placeCells to
 * give every cell a grid column and row around row spans, and measureCells to derive per-column
 * minimum and maximum widths. computeColumns then fits the columns to the target width by one of
 * several strategies. Layout next lays each cell's content out at a local origin to find row
 * heights, and finally offsets everything into place. Draw, HitTestLink, GetItemRect,
 * PlaceControls and Paginate walk the same cells afterwards.
 */
#include "html/layout/htmltable.h"

#include "html/layout/floatmargins.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmltokens.h"
#include "platform/dc.h"
#include "platform/text.h"

#include <algorithm>
#include <numeric>

namespace {

// 1, 2 or 3 for the first, second or third keyword an attribute names, ignoring case.
int keywordOf(const qv::AttributeList& attrs, int attribute, const char* const (&words)[3],
              int def) {
    if (const qv::HtmlAttribute* a = qv::findAttribute(attrs, attribute)) {
        // The value is lowered before comparing, so 'CENTER' and 'Center' both match 'center'; an
        // absent attribute or an unknown word gives `def`.
        const std::string v = pf::lower(a->text);
        for (int i = 0; i < 3; ++i) {
            if (v == words[i])
                return i + 1;
        }
    }
    return def;
}

int alignOf(const qv::AttributeList& attrs, int def) {
    static const char* const words[3] = {"left", "center", "right"};
    return keywordOf(attrs, qv::att::ALIGN, words, def);
}

int valignOf(const qv::AttributeList& attrs, int def) {
    static const char* const words[3] = {"top", "middle", "bottom"};
    return keywordOf(attrs, qv::att::VALIGN, words, def);
}

bool isPercent(const qv::HtmlAttribute& a) {
    return !a.text.empty() && a.text.back() == '%';
}

// Summed as long long so many wide columns cannot overflow an int; callers keep from + count
// within the vector.
long long sum(const std::vector<int>& v, int from, int count) {
    long long s = 0;
    for (int i = from; i < from + count; ++i)
        s += v[std::size_t(i)];
    return s;
}

} // namespace

CHTMLTable::CHTMLTable(HtmlDocument* doc, const qv::AttributeList& attrs, int depth, int align)
    : CSectionBase(doc), m_depth(depth), m_align(align) {
    // -1 marks an attribute that was not given, so the defaults below apply only in that case.
    int padding = -1, spacing = -1;
    for (const qv::HtmlAttribute& a : attrs) {
        switch (a.id) {
        case qv::att::ALIGN: {
            // CENTER centres the table; LEFT and RIGHT make it float and leave m_align as passed
            // in.
            const std::string v = pf::upper(a.text);
            if (v == "CENTER")
                m_align = 2;
            else if (v == "LEFT")
                m_float = 1;
            else if (v == "RIGHT")
                m_float = 2;
            break;
        }
        case qv::att::BORDER:
            m_border = std::clamp(a.num, 0, 20);
            break;
        case qv::att::CELLPADDING:
            if (a.num >= 0)
                padding = std::min(a.num, 100) + 1;
            break;
        case qv::att::CELLSPACING:
            if (a.num >= 0)
                spacing = std::min(a.num + 1, 40);
            break;
        case qv::att::WIDTH:
            if (isPercent(a)) {
                if (a.num >= 1 && a.num <= 100) {
                    m_widthAttr = a.num;
                    m_widthPercent = true;
                }
            } else if (a.num > 0) {
                m_widthAttr = std::min(a.num, 30000);
            }
            break;
        case qv::att::HSPACE:
            // Negative values count by their size, so HSPACE=-5 gives 5; the result stays within 0
            // to 20.
            m_hspace = std::min(std::abs(std::max(a.num, -20)), 20);
            break;
        case qv::att::BGCOLOR:
            m_bg = qv::parseColour(a.text);
            break;
        case qv::att::BORDERCOLOR:
            m_borderColour = qv::parseColour(a.text);
            break;
        default:
            break;
        }
    }
    m_padding = padding < 0 ? 2 : padding;
    if (m_border == 0)
        m_padding -= 1;
    m_padding = std::clamp(m_padding, 0, 50);
    m_spacing = spacing < 0 ? 3 : spacing;
}

void CHTMLTable::beginRow(const qv::AttributeList& attrs) {
    Row row;
    if (const qv::HtmlAttribute* a = qv::findAttribute(attrs, qv::att::BGCOLOR))
        row.bg = qv::parseColour(a->text);
    // 0 means the row gave no alignment, so each cell falls back to its own defaults.
    row.align = alignOf(attrs, 0);
    row.valign = valignOf(attrs, 0);
    m_rows.push_back(std::move(row));
}

CHTMLTable::Cell& CHTMLTable::beginCell(bool header, const qv::AttributeList& attrs) {
    // A cell that comes before any TR gets an implied row.
    if (m_rows.empty())
        m_rows.emplace_back();
    Row& row = m_rows.back();
    Cell cell;
    cell.header = header;
    // Precedence is the cell's ALIGN, then the row's, then left for data cells and centre for
    // header cells; vertical alignment defaults to middle.
    cell.align = alignOf(attrs, row.align ? row.align : (header ? 2 : 1));
    cell.valign = valignOf(attrs, row.valign ? row.valign : 2);
    cell.bg = row.bg;
    for (const qv::HtmlAttribute& a : attrs) {
        switch (a.id) {
        case qv::att::COLSPAN:
            if (a.num > 1)
                cell.colspan = std::min(a.num, kMaxColumns);
            break;
        case qv::att::ROWSPAN:
            if (a.num > 1)
                cell.rowspan = std::min(a.num, kMaxRowSpan);
            break;
        case qv::att::WIDTH:
            cell.widthPercent = isPercent(a);
            // A percentage outside 1 to 100 leaves the width unset.
            if (!cell.widthPercent || (a.num >= 1 && a.num <= 100))
                cell.width = std::clamp(a.num, 0, 30000);
            break;
        case qv::att::HEIGHT:
            cell.height = std::clamp(a.num, 0, 30000);
            break;
        case qv::att::BGCOLOR: {
            const qv::Colour c = qv::parseColour(a.text);
            if (c != qv::kNoColour)
                cell.bg = c;
            break;
        }
        default:
            break;
        }
    }
    // A cell with no colour of its own or from its row takes the table's BGCOLOR.
    if (cell.bg == qv::kNoColour)
        cell.bg = m_bg;
    row.cells.push_back(std::move(cell));
    // The returned reference points into row.cells, so adding another cell to the same row can
    // invalidate it.
    return row.cells.back();
}

SectionList& CHTMLTable::beginCaption(const qv::AttributeList& attrs) {
    m_hasCaption = true;
    if (const qv::HtmlAttribute* a = qv::findAttribute(attrs, qv::att::ALIGN))
        m_captionBottom = pf::lower(a->text) == "bottom";
    // A second CAPTION replaces the first one's content.
    m_caption.clear();
    return m_caption;
}

void CHTMLTable::SetDocument(HtmlDocument* doc) {
    m_doc = doc;
    for (Row& r : m_rows) {
        for (Cell& c : r.cells) {
            for (auto& b : c.content)
                b->SetDocument(doc);
        }
    }
    for (auto& b : m_caption)
        b->SetDocument(doc);
}

void CHTMLTable::placeCells() {
    // Columns of every cell, skipping places taken by row spans from above.
    m_cols = 0;
    m_rowCount = int(m_rows.size());
    std::vector<std::vector<int>> spanLeft(1, std::vector<int>(kMaxColumns, 0));
    std::vector<int> busy(kMaxColumns, 0); // rows still covered by a span above
    for (int r = 0; r < m_rowCount; ++r) {
        int col = 0;
        for (Cell& c : m_rows[std::size_t(r)].cells) {
            // Columns still held by a ROWSPAN from a row above are skipped.
            while (col < kMaxColumns && busy[std::size_t(col)] > 0)
                ++col;
            if (col >= kMaxColumns) {
                c.colspan = 0; // beyond the last column: not shown
                continue;
            }
            c.col = col;
            c.row = r;
            // Spans are cut to the grid: a COLSPAN past the last column or a ROWSPAN past the last
            // row is shortened.
            c.colspan = std::min(std::max(c.colspan, 1), kMaxColumns - col);
            c.rowspan = std::min(std::max(c.rowspan, 1), m_rowCount - r);
            for (int k = col; k < col + c.colspan; ++k)
                busy[std::size_t(k)] = std::max(busy[std::size_t(k)], c.rowspan);
            col += c.colspan;
            m_cols = std::max(m_cols, col);
        }
        // Each finished row uses up one row of every span, so a cell with ROWSPAN=3 keeps its
        // columns busy for the next two rows.
        for (int& b : busy) {
            if (b > 0)
                --b;
        }
    }
}

void CHTMLTable::measureCells(pf::Dc& dc) {
    placeCells();
    // The space a cell needs beyond its content: one spacing plus padding on both sides, less one.
    const int extra = m_spacing + 2 * m_padding - 1;
    m_colMin.assign(std::size_t(m_cols), 0);
    m_colMax.assign(std::size_t(m_cols), 0);
    int maxSpan = 1;
    for (Row& r : m_rows) {
        for (Cell& c : r.cells) {
            if (c.colspan == 0)
                continue;
            int mn = 0, mx = 0;
            qv::minMaxOfList(c.content, dc, mn, mx);
            c.minWidth = mn + extra;
            c.maxWidth = std::max(mx, mn) + extra;
            maxSpan = std::max(maxSpan, c.colspan);
        }
    }
    // Spans are handled from narrowest to widest, so a wide cell sees the widths its narrower
    // neighbours already set.
    for (int span = 1; span <= maxSpan; ++span) {
        for (Row& r : m_rows) {
            for (Cell& c : r.cells) {
                if (c.colspan != span)
                    continue;
                if (span == 1) {
                    m_colMin[std::size_t(c.col)] =
                        std::max(m_colMin[std::size_t(c.col)], c.minWidth);
                    m_colMax[std::size_t(c.col)] =
                        std::max(m_colMax[std::size_t(c.col)], c.maxWidth);
                    continue;
                }
                for (auto* v : {&m_colMin, &m_colMax}) {
                    const int want = v == &m_colMin ? c.minWidth : c.maxWidth;
                    const long long have = sum(*v, c.col, span);
                    if (want <= have)
                        continue;
                    // The excess is shared by the columns' current widths. For example, a cell
                    // over columns of 40 and 60 that wants 150 adds 20 and 30, giving 60 and 90.
                    // The integer-division remainder goes to the last column.
                    const long long excess = want - have;
                    long long given = 0;
                    for (int k = c.col; k < c.col + span; ++k) {
                        // Columns that are all still at 0 share the excess equally.
                        const long long share =
                            have > 0 ? excess * (*v)[std::size_t(k)] / have : excess / span;
                        (*v)[std::size_t(k)] += int(share);
                        given += share;
                    }
                    (*v)[std::size_t(c.col + span - 1)] += int(excess - given);
                }
            }
        }
    }
    // Spans can raise a column's minimum past its maximum, so the maximum is lifted back to it.
    for (int k = 0; k < m_cols; ++k)
        m_colMax[std::size_t(k)] = std::max(m_colMax[std::size_t(k)], m_colMin[std::size_t(k)]);
}

void CHTMLTable::GetMinMaxWidth(pf::Dc& dc, int& minimum, int& maximum) {
    measureCells(dc);
    // Each column width already holds the spacing on its left, so one more spacing closes the
    // right side.
    minimum = int(sum(m_colMin, 0, m_cols)) + m_spacing;
    maximum = int(sum(m_colMax, 0, m_cols)) + m_spacing;
    if (m_hasCaption) {
        int mn = 0, mx = 0;
        qv::minMaxOfList(m_caption, dc, mn, mx);
        minimum = std::max(minimum, mn);
        maximum = std::max(maximum, mx);
    }
    // A pixel WIDTH sets the maximum, never below the minimum; a percentage WIDTH is not applied
    // here.
    if (m_widthAttr > 0 && !m_widthPercent)
        maximum = std::max(minimum, m_widthAttr);
    maximum = std::max(maximum, minimum);
    // The indentation depth, and for a floating table HSPACE plus one, are added to both figures.
    const int indent = m_depth * qv::FloatMargins::kIndent;
    minimum += indent + (m_float ? m_hspace + 1 : 0);
    maximum += indent + (m_float ? m_hspace + 1 : 0);
}

// Widths of the columns for the target width, from their minimums, maximums and percentages.
void CHTMLTable::computeColumns(int target) {
    const int n = m_cols;
    std::vector<int>& w = m_colWidths;
    w.assign(std::size_t(n), 0);
    if (n == 0)
        return;
    std::vector<int> mn = m_colMin, mx = m_colMax;
    bool pixelCell = false;
    // Runs first for its side effects as well: it fills m_colPct, which the fitting functions
    // read, and sets pixelCell.
    const long long sumP = columnPercentages(target, pixelCell);
    // Chosen in order: every column at its minimum when even that does not fit; interpolation when
    // a cell gave a pixel WIDTH and the table has none; fitting to the table's WIDTH; percentage
    // fitting; otherwise interpolation between minimums and maximums.
    if (sum(mn, 0, n) >= target)
        w = mn;
    else if (pixelCell && m_widthAttr == 0)
        interpolateWidths(mn, mx, target);
    else if (m_widthAttr > 0)
        fitToTableWidth(target);
    else if (sumP > 0)
        fitPercentages(target, sumP);
    else
        interpolateWidths(mn, mx, target);
}

// A cell's WIDTH as a percentage of the table; pixel widths set `pixelCell`.
int CHTMLTable::cellPercentage(const Cell& c, int target, bool& pixelCell) const {
    if (c.width <= 0)
        return 0;
    // In a table with a percentage WIDTH, a cell's WIDTH counts as a percentage even without the
    // sign.
    if (m_widthPercent || c.widthPercent)
        return std::min(c.width, 100);
    pixelCell = true;
    // A 150-pixel cell in a table with WIDTH=600 asks for 150 * 100 / 600 = 25 percent; without a
    // table width, the target is the base.
    const int base = m_widthAttr > 0 ? m_widthAttr : target;
    return int(std::min<long long>(100, (long long)c.width * 100 / std::max(base, 1)));
}

// Fills m_colPct: single-column cells first, then spanning cells share what they ask beyond
// their columns. Returns the sum, scaled down to 100 when it was larger.
long long CHTMLTable::columnPercentages(int target, bool& pixelCell) {
    const int n = m_cols;
    std::vector<int>& pct = m_colPct;
    pct.assign(std::size_t(n), 0);
    for (const Row& r : m_rows) {
        for (const Cell& c : r.cells) {
            if (c.colspan == 1)
                pct[std::size_t(c.col)] =
                    std::max(pct[std::size_t(c.col)], cellPercentage(c, target, pixelCell));
        }
    }
    for (const Row& r : m_rows) {
        for (const Cell& c : r.cells) {
            if (c.colspan <= 1)
                continue;
            const int p = cellPercentage(c, target, pixelCell);
            if (p <= 0)
                continue;
            const long long have = sum(pct, c.col, c.colspan);
            int without = 0;
            for (int k = c.col; k < c.col + c.colspan; ++k)
                without += pct[std::size_t(k)] == 0;
            // Columns without a percentage share what the spanning cell asks beyond the ones that
            // have one: 60 percent over columns at 20 and 0 gives the second 40.
            if (without > 0 && p > have) {
                for (int k = c.col; k < c.col + c.colspan; ++k) {
                    if (pct[std::size_t(k)] == 0)
                        pct[std::size_t(k)] = int((p - have) / without);
                }
            } else if (without == 0 && p > have && have > 0) {
                for (int k = c.col; k < c.col + c.colspan; ++k)
                    pct[std::size_t(k)] = int(pct[std::size_t(k)] * p / have);
            }
        }
    }
    long long sumP = sum(pct, 0, n);
    // Columns at 70 and 50 sum to 120 and become 58 and 41, so the new sum can fall just short of
    // 100.
    if (sumP > 100) {
        for (int& p : pct)
            p = int(p * 100 / sumP);
        sumP = sum(pct, 0, n);
    }
    return sumP;
}

// Each column between its `lo` and `hi` in proportion to its range, so that the sum is the
// target; every column at `hi` when that already fits.
void CHTMLTable::interpolateWidths(const std::vector<int>& lo, const std::vector<int>& hi,
                                   int target) {
    const int n = m_cols;
    std::vector<int>& w = m_colWidths;
    const long long sLo = sum(lo, 0, n), sHi = sum(hi, 0, n);
    // Requiring sHi > sLo also keeps the divisor below above zero.
    if (sHi > target && sHi > sLo) {
        long long total = 0;
        for (int k = 0; k < n; ++k) {
            // For lo of 50 and 100, hi of 150 and 300 and a target of 300, each column gets half
            // its range: 100 and 200.
            w[std::size_t(k)] =
                int(lo[std::size_t(k)] + (long long)(hi[std::size_t(k)] - lo[std::size_t(k)]) *
                                             (target - sLo) / (sHi - sLo));
            total += w[std::size_t(k)];
        }
        // The last column absorbs the rounding, so the widths sum to target exactly.
        w[std::size_t(n - 1)] += int(target - total);
    } else {
        // When the maximums fit, or there is no range to interpolate over, every column takes its
        // maximum.
        w = hi;
    }
}

// A table with WIDTH: percentage columns take their share (never below their minimum, then
// fixed), the others their minimum; the difference to the target is then shared out.
void CHTMLTable::fitToTableWidth(int target) {
    const int n = m_cols;
    std::vector<int>& w = m_colWidths;
    std::vector<bool> fixed(std::size_t(n), false);
    for (int k = 0; k < n; ++k) {
        const int p = m_colPct[std::size_t(k)];
        const int least = m_colMin[std::size_t(k)];
        // A 30 percent column with a target of 500 gets 150. If its minimum is 180 it takes 180
        // and is marked fixed, so later steps leave it there.
        w[std::size_t(k)] = p == 0 ? least : int((long long)target * p / 100);
        if (p != 0 && w[std::size_t(k)] < least) {
            w[std::size_t(k)] = least;
            fixed[std::size_t(k)] = true;
        }
    }
    const long long total = sum(w, 0, n);
    if (total < target)
        spreadSurplus(target - total, fixed);
    else if (total > target)
        shrinkPercentColumns(target, fixed);
    // Runs after either branch to clear what integer division left over.
    settleDifference(target, fixed);
}

// The surplus goes to the columns without a percentage (by their range, or equally), or
// when all have one, to the unfixed ones by their percentage.
void CHTMLTable::spreadSurplus(long long diff, const std::vector<bool>& fixed) {
    const int n = m_cols;
    const std::vector<int>& pct = m_colPct;
    const std::vector<int>&mn = m_colMin, &mx = m_colMax;
    long long spread = 0, free = 0;
    int withoutPct = 0;
    for (int k = 0; k < n; ++k) {
        if (pct[std::size_t(k)] == 0) {
            ++withoutPct;
            spread += mx[std::size_t(k)] - mn[std::size_t(k)];
        } else if (!fixed[std::size_t(k)]) {
            free += pct[std::size_t(k)];
        }
    }
    for (int k = 0; k < n; ++k) {
        // A surplus of 100 over two columns without a percentage, whose ranges are 30 and 10,
        // gives them 75 and 25.
        if (withoutPct > 0) {
            if (pct[std::size_t(k)] == 0)
                m_colWidths[std::size_t(k)] +=
                    int(spread > 0 ? diff * (mx[std::size_t(k)] - mn[std::size_t(k)]) / spread
                                   : diff / withoutPct);
        } else if (free > 0 && !fixed[std::size_t(k)]) {
            m_colWidths[std::size_t(k)] += int(diff * pct[std::size_t(k)] / free);
        }
    }
}

// The unfixed percentage columns give up the excess by their percentage; one that would go
// below its minimum is fixed there, and the rest is shared again, at most four times.
void CHTMLTable::shrinkPercentColumns(int target, std::vector<bool>& fixed) {
    const int n = m_cols;
    const std::vector<int>& pct = m_colPct;
    std::vector<int>& w = m_colWidths;
    long long total = sum(w, 0, n);
    // At most four rounds. A column clamped at its minimum in one round leaves the part it could
    // not give up to the next round.
    for (int round = 0; round < 4 && total > target; ++round) {
        long long free = 0;
        for (int k = 0; k < n; ++k) {
            if (pct[std::size_t(k)] > 0 && !fixed[std::size_t(k)])
                free += pct[std::size_t(k)];
        }
        // With no unfixed percentage column left, the rest of the excess is left for
        // settleDifference.
        if (free == 0)
            break;
        const long long excess = total - target;
        for (int k = 0; k < n; ++k) {
            if (pct[std::size_t(k)] == 0 || fixed[std::size_t(k)])
                continue;
            w[std::size_t(k)] -= int(excess * pct[std::size_t(k)] / free);
            if (w[std::size_t(k)] < m_colMin[std::size_t(k)]) {
                w[std::size_t(k)] = m_colMin[std::size_t(k)];
                fixed[std::size_t(k)] = true;
            }
        }
        total = sum(w, 0, n);
    }
}

// What rounding leaves: a surplus on the first column, an excess off the first unfixed one.
void CHTMLTable::settleDifference(int target, const std::vector<bool>& fixed) {
    const int n = m_cols;
    std::vector<int>& w = m_colWidths;
    const long long total = sum(w, 0, n);
    if (total < target) {
        // w[0] exists here because computeColumns returns before this for a table with no columns.
        w[0] += int(target - total);
    } else if (total > target) {
        for (int k = 0; k < n; ++k) {
            if (!fixed[std::size_t(k)]) {
                // Only one column gives ground, and never below its minimum, so the sum can still
                // exceed target.
                w[std::size_t(k)] =
                    std::max(m_colMin[std::size_t(k)], int(w[std::size_t(k)] - (total - target)));
                break;
            }
        }
    }
}

// A table without WIDTH whose columns ask for percentages summing to `sumP`.
void CHTMLTable::fitPercentages(int target, long long sumP) {
    const int n = m_cols;
    const long long implied = impliedWidth(sumP);
    // When every column can have its percentage and its maximum within the target, the table takes
    // that narrower implied width.
    if (implied <= target) {
        useImpliedWidth(implied);
        return;
    }
    std::vector<int>& pct = m_colPct;
    std::vector<int> mn = m_colMin, mx = m_colMax;
    for (int round = 0; round < 32; ++round) {
        long long pctWidth = 0, othersMin = 0;
        for (int k = 0; k < n; ++k) {
            // A column whose percentage share is below its minimum drops its percentage and is
            // treated like the others.
            if (pct[std::size_t(k)] > 0 &&
                (long long)target * pct[std::size_t(k)] / 100 - 1 < mn[std::size_t(k)])
                pct[std::size_t(k)] = 0;
            if (pct[std::size_t(k)] > 0)
                pctWidth += (long long)target * pct[std::size_t(k)] / 100;
            else
                othersMin += mn[std::size_t(k)];
        }
        // Stops when the percentage shares plus the other columns' minimums fit, or no percentage
        // is left. Otherwise the percentages are scaled into the room the others leave and checked
        // again, at most 32 times.
        if (pctWidth + othersMin <= target || pctWidth == 0)
            break;
        const long long room = std::max<long long>(0, target - othersMin);
        // With a target of 400, other minimums of 100 and shares of 360, the room is 300, so 50
        // percent becomes 50 * 300 / 360 = 41.
        for (int& p : pct)
            p = int(p * room / pctWidth);
    }
    for (int k = 0; k < n; ++k) {
        if (pct[std::size_t(k)] > 0) {
            const int share = int((long long)target * pct[std::size_t(k)] / 100);
            // Percentage columns are pinned at their share by making minimum and maximum equal, so
            // interpolation only moves the other columns.
            mn[std::size_t(k)] = mx[std::size_t(k)] = std::max(share, mn[std::size_t(k)]);
        }
    }
    interpolateWidths(mn, mx, target);
}

// The table width at which every column gets its percentage and its maximum.
long long CHTMLTable::impliedWidth(long long sumP) const {
    long long othersMax = 0;
    int others = 0;
    for (int k = 0; k < m_cols; ++k) {
        if (m_colPct[std::size_t(k)] == 0) {
            othersMax += m_colMax[std::size_t(k)];
            ++others;
        }
    }
    // If the other columns' maximums sum to 300 and the percentages sum to 25, they need 300 * 100
    // / 75 = 400. With 100 percent or more already taken, the width is set to 30000.
    long long implied = others == 0 ? 0 : (sumP >= 100 ? 30000 : othersMax * 100 / (100 - sumP));
    for (int k = 0; k < m_cols; ++k) {
        // A percentage column with a maximum of 120 at 20 percent needs a table of 600.
        if (m_colPct[std::size_t(k)] > 0)
            implied = std::max(implied, (long long)m_colMax[std::size_t(k)] * 100 /
                                            m_colPct[std::size_t(k)]);
    }
    return implied;
}

// Percentage columns take their share of the implied width, the others the rest by their
// maximums; none below its minimum.
void CHTMLTable::useImpliedWidth(long long implied) {
    const int n = m_cols;
    const std::vector<int>& pct = m_colPct;
    std::vector<int>& w = m_colWidths;
    long long used = 0, othersMax = 0;
    int others = 0;
    for (int k = 0; k < n; ++k) {
        if (pct[std::size_t(k)] > 0) {
            w[std::size_t(k)] = int(implied * pct[std::size_t(k)] / 100);
            used += w[std::size_t(k)];
        } else {
            othersMax += m_colMax[std::size_t(k)];
            ++others;
        }
    }
    // What the percentage columns leave is shared among the rest by their maximums, or equally
    // when those all are 0.
    const long long rest = implied - used;
    for (int k = 0; k < n; ++k) {
        if (pct[std::size_t(k)] == 0)
            w[std::size_t(k)] =
                int(othersMax > 0 ? rest * m_colMax[std::size_t(k)] / othersMax : rest / others);
    }
    // Raising columns to their minimums can push the sum above the implied width.
    for (int k = 0; k < n; ++k)
        w[std::size_t(k)] = std::max(w[std::size_t(k)], m_colMin[std::size_t(k)]);
}

int CHTMLTable::Layout(pf::Dc& dc, int top, qv::FloatMargins& margins) {
    m_top = top;
    // The margins take the table's indentation depth before its edges are read.
    margins.setDepth(m_depth, top);
    measureCells(dc);
    const int leftEdge = margins.leftAt(top);
    const int available = margins.rightAt(top) - leftEdge - (m_float ? m_hspace + 1 : 0);
    // With 600 available and WIDTH=50% the target is 300; after one spacing of 3 is taken off, the
    // columns share 297, never less than 20.
    int target = m_widthAttr > 0 ? (m_widthPercent ? available * m_widthAttr / 100 : m_widthAttr)
                                 : available;
    target = std::max(20, target - m_spacing);
    computeColumns(target);
    m_width = int(sum(m_colWidths, 0, m_cols)) + m_spacing;
    int captionMin = 0, captionMax = 0;
    if (m_hasCaption) {
        qv::minMaxOfList(m_caption, dc, captionMin, captionMax);
        // A caption wider than the grid widens the table, while the columns keep their widths.
        m_width = std::max(m_width, captionMin);
    }

    // Content first, at x; rows are measured and everything moved down afterwards.
    std::vector<int> colX(std::size_t(m_cols) + 1, m_spacing);
    // colX[k] is column k's left edge relative to the table; the first column starts one spacing
    // in.
    for (int k = 0; k < m_cols; ++k)
        colX[std::size_t(k) + 1] = colX[std::size_t(k)] + m_colWidths[std::size_t(k)];
    const int extra = m_spacing + 2 * m_padding - 1;
    m_rowHeights.assign(std::size_t(m_rowCount), 0);
    for (Row& r : m_rows) {
        for (Cell& c : r.cells) {
            if (c.colspan == 0)
                continue;
            c.x = colX[std::size_t(c.col)];
            c.w = colX[std::size_t(c.col + c.colspan)] - c.x - m_spacing;
            // The content width is the cell less padding on both sides, plus one, and at least 1.
            const int cw = std::max(1, c.w - 2 * m_padding + 1);
            // Laid out at origin 0,0; the offset pass below moves the content into place once row
            // heights are known.
            c.contentHeight = qv::layoutList(c.content, dc, 0, 0, cw, nullptr);
            // A HEIGHT attribute can make a row taller than its content needs, never shorter.
            const int need =
                std::max(c.contentHeight + extra, c.height > 0 ? c.height + m_spacing : 0);
            if (c.rowspan == 1)
                m_rowHeights[std::size_t(c.row)] = std::max(m_rowHeights[std::size_t(c.row)], need);
        }
    }
    // Spanning cells are handled second, so they add only what their rows lack: a need of 30
    // beyond two rows adds 15 to each, and any odd pixel goes to the last row.
    for (Row& r : m_rows) {
        for (Cell& c : r.cells) {
            if (c.colspan == 0 || c.rowspan <= 1)
                continue;
            const int need =
                std::max(c.contentHeight + extra, c.height > 0 ? c.height + m_spacing : 0);
            const long long have = sum(m_rowHeights, c.row, c.rowspan);
            if (need > have) {
                const int diff = int(need - have);
                for (int k = c.row; k < c.row + c.rowspan; ++k)
                    m_rowHeights[std::size_t(k)] += diff / c.rowspan;
                m_rowHeights[std::size_t(c.row + c.rowspan - 1)] += diff % c.rowspan;
            }
        }
    }
    int captionHeight = 0;
    if (m_hasCaption)
        captionHeight = qv::layoutList(m_caption, dc, 0, 0, m_width, nullptr);
    m_captionHeight = captionHeight;
    const int gridHeight = int(sum(m_rowHeights, 0, m_rowCount)) + m_spacing;
    m_height = gridHeight + captionHeight;

    // Horizontal place.
    if (m_float == 1) {
        // A left float reserves its width plus HSPACE and one, and the table sits at the float's
        // left edge.
        m_left = margins.addLeft(top, m_width + m_hspace + 1, m_height);
    } else if (m_float == 2) {
        // For a right float the gap is on the table's left, so the table starts HSPACE plus one
        // past the float's x.
        m_left = margins.addRight(top, m_width + m_hspace + 1, m_height) + m_hspace + 1;
    } else {
        // A non-floating table is placed by m_align: 2 centres it in the free room, 3 puts it at
        // the right, anything else at the left.
        const int room = std::max(0, margins.rightAt(top) - leftEdge - m_width);
        m_left = leftEdge + (m_align == 2 ? room / 2 : m_align == 3 ? room : 0);
    }
    m_right = m_left + m_width;
    // A caption above the grid pushes the grid down by the caption's height.
    m_gridTop = top + (m_captionBottom ? 0 : captionHeight);
    std::vector<int> rowY(std::size_t(m_rowCount) + 1, m_spacing);
    for (int k = 0; k < m_rowCount; ++k)
        rowY[std::size_t(k) + 1] = rowY[std::size_t(k)] + m_rowHeights[std::size_t(k)];
    for (Row& r : m_rows) {
        for (Cell& c : r.cells) {
            if (c.colspan == 0)
                continue;
            c.y = rowY[std::size_t(c.row)];
            c.h = rowY[std::size_t(c.row + c.rowspan)] - c.y - m_spacing;
            const int free = std::max(0, c.h - 2 * m_padding - c.contentHeight);
            // valign 1 is top, 3 is bottom and anything else is middle, so 20 free pixels give a
            // shift of 10.
            const int shift = c.valign == 1 ? 0 : c.valign == 3 ? free : free / 2;
            const int ox = m_left + c.x + m_padding;
            const int oy = m_gridTop + c.y + m_padding + shift;
            for (auto& b : c.content)
                b->Offset(ox, oy);
        }
    }
    if (m_hasCaption) {
        const int cy = m_captionBottom ? top + gridHeight : top;
        for (auto& b : m_caption)
            b->Offset(m_left, cy);
    }
    // A floating table returns a height of 0 so the following sections flow beside it, while its
    // float in the margins keeps the space.
    return m_float ? 0 : m_height;
}

void CHTMLTable::Offset(int dx, int dy) {
    // Content and caption hold absolute positions from Layout, so they move with the table.
    CSectionBase::Offset(dx, dy);
    m_left += dx;
    m_gridTop += dy;
    for (Row& r : m_rows) {
        for (Cell& c : r.cells) {
            for (auto& b : c.content)
                b->Offset(dx, dy);
        }
    }
    for (auto& b : m_caption)
        b->Offset(dx, dy);
}

int CHTMLTable::Draw(pf::Dc& dc, const pf::Rect& visible, int dx, int dy) {
    const pf::Rect area{m_left, m_top, m_left + m_width, bottom()};
    if (!area.intersects(visible))
        return bottom();
    if (m_hasCaption && !m_captionBottom) {
        for (auto& b : m_caption)
            b->Draw(dc, visible, dx, dy);
    }
    // The border colour is painted under the whole grid and shows through the spacing between
    // cells.
    const int gridBottom = m_gridTop + int(sum(m_rowHeights, 0, m_rowCount)) + m_spacing;
    if (m_borderColour != qv::kNoColour)
        dc.fillRect({m_left + dx, m_gridTop + dy, m_left + m_width + dx, gridBottom + dy},
                    m_borderColour & 0xFFFFFF);
    for (const Row& r : m_rows) {
        for (const Cell& c : r.cells) {
            if (c.colspan == 0)
                continue;
            const pf::Rect box{m_left + c.x, m_gridTop + c.y, m_left + c.x + c.w,
                               m_gridTop + c.y + c.h};
            // Cells entirely above or below the visible area are skipped.
            if (box.top > visible.bottom || box.bottom < visible.top)
                continue;
            const pf::Rect shown{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
            qv::Colour bg = c.bg;
            // A cell with no colour, in a table with no colour, takes the colour of the enclosing
            // table's cell, except when printing.
            if (bg == qv::kNoColour && m_bg == qv::kNoColour && !m_doc->printing())
                bg = m_inherited;
            if (bg != qv::kNoColour)
                dc.fillRect(shown, bg & 0xFFFFFF);
            else if (m_borderColour != qv::kNoColour)
                dc.fillRect(shown, m_doc->backgroundColour & 0xFFFFFF);
            for (const auto& b : c.content) {
                // Nested tables get this cell's colour before they draw, since their own cells may
                // inherit it.
                if (auto* nested = dynamic_cast<CHTMLTable*>(b.get()))
                    nested->setInheritedColour(bg);
                b->Draw(dc, visible, dx, dy);
            }
            if (m_border > 0)
                m_doc->drawFrame(dc, shown, true);
        }
    }
    if (m_border > 0)
        m_doc->drawFrame(dc, {m_left + dx, m_gridTop + dy, m_left + m_width + dx, gridBottom + dy},
                         false);
    if (m_hasCaption && m_captionBottom) {
        for (auto& b : m_caption)
            b->Draw(dc, visible, dx, dy);
    }
    return bottom();
}

int CHTMLTable::HitTestLink(int x, int y, pf::Point* where) const {
    for (const Row& r : m_rows) {
        for (const Cell& c : r.cells) {
            if (c.colspan == 0)
                continue;
            const pf::Rect box{m_left + c.x, m_gridTop + c.y, m_left + c.x + c.w,
                               m_gridTop + c.y + c.h};
            // Only the cell under the point is asked; the first link above 0 wins, and -1 means no
            // link.
            if (!box.contains(x, y))
                continue;
            for (const auto& b : c.content) {
                const int link = b->HitTestLink(x, y, where);
                if (link > 0)
                    return link;
            }
        }
    }
    for (const auto& b : m_caption) {
        const int link = b->HitTestLink(x, y, where);
        if (link > 0)
            return link;
    }
    return -1;
}

// Cells are searched before the caption, and the first section that knows the item wins.
bool CHTMLTable::GetItemRect(int number, pf::Rect& rect) const {
    for (const Row& r : m_rows) {
        for (const Cell& c : r.cells) {
            for (const auto& b : c.content) {
                if (b->GetItemRect(number, rect))
                    return true;
            }
        }
    }
    for (const auto& b : m_caption) {
        if (b->GetItemRect(number, rect))
            return true;
    }
    return false;
}

void CHTMLTable::PlaceControls(int dx, int dy) {
    for (Row& r : m_rows) {
        for (Cell& c : r.cells) {
            for (auto& b : c.content)
                b->PlaceControls(dx, dy);
        }
    }
    for (auto& b : m_caption)
        b->PlaceControls(dx, dy);
}

void CHTMLTable::Paginate(int pageTop, int& pageEnd) const {
    const int page = pageEnd - pageTop;
    // Nothing is done when the table starts at or below the page end, or ends within the page.
    if (m_top >= pageEnd || bottom() <= pageEnd)
        return;
    // A table that starts in the lower half of the page and fits on one page moves whole to the
    // next, so the page ends at its top.
    if (m_top > pageTop + page / 2 && m_height < page) {
        pageEnd = m_top;
        return;
    }
    // The table stays: the page ends above the first row that would be cut.
    int y = m_gridTop + m_spacing;
    for (int k = 0; k < m_rowCount; ++k) {
        const int h = m_rowHeights[std::size_t(k)];
        // Otherwise the page ends at the top of the first row that crosses the page end. A row
        // starting at or above the page top, or as tall as a page, is cut instead.
        if (y > pageTop && y < pageEnd && y + h > pageEnd && h < page) {
            pageEnd = y;
            return;
        }
        y += h;
    }
}
