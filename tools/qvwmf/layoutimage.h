#pragma once

#include "views/formlayout.h"

#include <cstdint>
#include <string>
#include <vector>

// Turns a form layout into the official page images a print manager keeps: one placeable
// metafile per printed page, drawn in the coordinates of the printed page (1/300 inch from
// the paper's top-left corner, so the 2400 x 3200 frame starts at (75, 50)), and the places
// of the layout's fields on the character grid of that page.
//
// Mapping: a printed page of the layout is 9300 x 11200 layout units. Across, it is scaled
// by 2400/9300 so that its width fills the frame (x 75 to 2475). Down, the page's row pitch
// (the height most of its entry boxes share, 180 units or more) becomes the grid's row of 50
// (1/6 inch, as the paper forms are ruled), so at the usual pitch of 180 the 11200 units
// become 3111, starting between y = 50 and 99, above the time stamp at the frame's foot; a
// page ruled at 220 becomes 2545 units and its fonts shrink by the same share, so that every
// amount row holds one grid row of text. Within that range each page starts where most of its
// amount rows fall on the grid: the most common top of its 180-unit entry boxes (mod 180) is placed
// so that such a box lies exactly round one grid row of text. Rows off that rhythm (after a gap of
// another height) are then moved by up to 25 units onto the grid too, the space between
// two such rows stretched or squeezed evenly. Fonts scale with the width, so text keeps its
// proportions. Layout page p holds the records whose top lies in (-(p-1)*11200, -p*11200].
namespace qv {

inline constexpr int kLayoutPageWidth = 9300;
inline constexpr int kLayoutPageHeight = 11200;
inline constexpr int kImageLeft = 75;
inline constexpr int kImageTopMin = 50; // frame top; a page starts at most 49 below
inline constexpr int kLayoutRowPitch = 180;
inline constexpr int kImageUnitsPerInch = 300;
inline constexpr int kPaperWidth = 2550;
inline constexpr int kPaperHeight = 3300;

// A rectangle of the frame, y down.
struct PlacedBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PlacedBox&) const = default;
};

// Where a bound record's value goes on the grid. Besides the bound records a page has places
// the print manager fills itself: N the filer's names and S the SSN beside the captions that
// ask for them, and B the band below the page's last drawing reserved for barcodes.
struct GridPlacement {
    char kind = 'E'; // E entry box, C check box, O option button, H choice box; N, S, B
    int page = 1;
    int row = 0;
    int column = 0;
    int width = 1;       // columns
    int elementType = 1; // grid element type that fits the box height: 1, 8 or 6 (5: half column)
    std::uint8_t align = 0;
    std::uint16_t layoutFlags = 0;
    std::uint8_t decimals = 0;
    std::uint16_t element = 0;
    std::string field;
    PlacedBox box; // the record's box on the frame: the value must stay inside it
    bool operator==(const GridPlacement&) const = default;
};

// The vertical mapping of one layout page: linear from its top, with the amount rows moved
// onto the grid (see above).
class PageMap final {
public:
    PageMap(const std::vector<LayoutRecord>& records, int page);
    int top() const { return m_top; }
    int pitch() const { return m_pitch; }
    int y(std::int32_t layoutY) const; // frame y of a layout y on this page

private:
    int m_page;
    int m_pitch;
    int m_top;
    std::vector<std::pair<std::int64_t, int>> m_anchors; // (units down the page, offset)
};

struct LayoutImages {
    std::vector<std::string> pages; // metafile bytes, page 1 first
    std::vector<PageMap> maps;      // one per page
    std::vector<GridPlacement> placements;
};

// Frame coordinates of a layout point on layout page `page`, before rows are moved.
int ImageX(std::int32_t x);
int ImageY(std::int32_t y, int page, int pageTop, int pitch = kLayoutRowPitch);
// The layout page a record whose top is `top` prints on.
int LayoutPageOf(std::int32_t top);

// Fields shown on screen only (a "required" mark, an import note): neither their box nor the
// label beside it is printed.
struct RenderOptions {
    std::vector<std::string> screenOnly; // field names, any case
};

LayoutImages RenderLayout(const std::vector<LayoutRecord>& records,
                          const RenderOptions& options = {});

// The grid placements as text, one line each: kind page row column width type align flags
// decimals element name left top right bottom, tab-separated.
std::string PlacementText(const std::vector<GridPlacement>& placements);

} // namespace qv
