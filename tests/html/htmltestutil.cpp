/*
 * Helpers that parse HTML into a fresh document and flatten a laid-out section list, descending
 * into table cells. dump turns the list into compact text, one line per block, for string
 * comparison. sections returns the non-empty CSection blocks in the same walk order.
 */
#include "htmltestutil.h"

#include "html/layout/headingspace.h"
#include "html/layout/htmltable.h"
#include "html/layout/olistitem.h"
#include "html/layout/section.h"

#include <string_view>

namespace qvtest {

// A null host selects one shared static RecordingHost, so parser messages go where no test reads
// them. The parser fills both the document and its anchors.
std::unique_ptr<HtmlDocument> parse(const std::string& html, RecordingHost* host) {
    static RecordingHost quiet;
    auto doc = std::make_unique<HtmlDocument>();
    HtmlParser parser(host ? *host : quiet);
    parser.Parse(*doc, doc->anchors, html.data(), html.size());
    return doc;
}

namespace {

// Sections get a tag from their class name, and any other section class falls to OL. Ordered items
// add their marker, then "d" and the depth if nonzero, then c for alignment 2 or r for any value
// other than 1. Object markers print as '#'. Example: a centred section at depth 1 reading "Hi"
// gives "Sd1c:Hi". Empty sections and unknown block classes write nothing.
void dumpInto(const SectionList& list, std::string& out) {
    for (const auto& b : list) {
        const std::string_view name = b->className();
        if (const auto* t = dynamic_cast<const CHTMLTable*>(b.get())) {
            out += "T[";
            bool firstRow = true;
            for (const auto& row : t->rows()) {
                if (!firstRow)
                    out += " | ";
                firstRow = false;
                bool firstCell = true;
                for (const auto& cell : row.cells) {
                    if (!firstCell)
                        out += " ; ";
                    firstCell = false;
                    std::string inner;
                    dumpInto(cell.content, inner);
                    // A cell's own dump "S:a\nS:b\n" loses its trailing newlines and joins its
                    // lines with '/', giving "S:a/S:b" inside T[...].
                    while (!inner.empty() && inner.back() == '\n')
                        inner.pop_back();
                    for (char& c : inner) {
                        if (c == '\n')
                            c = '/';
                    }
                    out += inner;
                }
            }
            out += "]\n";
        } else if (const auto* s = dynamic_cast<const CSection*>(b.get())) {
            if (s->empty())
                continue;
            std::string tag = name == "CSection"       ? "S"
                              : name == "CPreformated" ? "PRE"
                              : name == "CUListItem"   ? "UL"
                              : name == "CDListItem"   ? "DL"
                                                       : "OL";
            if (const auto* o = dynamic_cast<const COListItem*>(s))
                tag += o->markerText();
            if (s->depth())
                tag += "d" + std::to_string(s->depth());
            if (s->alignment() != 1)
                tag += s->alignment() == 2 ? "c" : "r";
            std::string text;
            for (char c : s->text())
                text += c == CSection::kObjectMarker ? '#' : c;
            out += tag + ":" + text + "\n";
        } else if (const auto* h = dynamic_cast<const CHeadingSpace*>(b.get())) {
            out += "H" + std::to_string(h->level()) + "\n";
        } else if (name == "CParagraphSpace") {
            out += "P\n";
        } else if (name == "CHorzLine") {
            out += "HR\n";
        } else if (name == "CPage") {
            out += "PAGE\n";
        }
    }
}

// Walks table rows and their cells in order, keeping only non-empty sections.
void collect(const SectionList& list, std::vector<const CSection*>& out) {
    for (const auto& b : list) {
        if (const auto* t = dynamic_cast<const CHTMLTable*>(b.get())) {
            for (const auto& row : t->rows()) {
                for (const auto& cell : row.cells)
                    collect(cell.content, out);
            }
        } else if (const auto* s = dynamic_cast<const CSection*>(b.get())) {
            if (!s->empty())
                out.push_back(s);
        }
    }
}

} // namespace

std::string dump(const SectionList& list) {
    std::string out;
    dumpInto(list, out);
    return out;
}

std::vector<const CSection*> sections(const SectionList& list) {
    std::vector<const CSection*> out;
    collect(list, out);
    return out;
}

} // namespace qvtest
