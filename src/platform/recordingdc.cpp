/*
 * Records each drawing call as a Record appended to m_records in call order, then passes the same
 * call to the base Dc implementation so measuring and any forwarded painting still happen. Each
 * override copies the call's arguments together with whichever pen, brush, font or colour state it
 * needs. The readers, texts() and joinedText(), read the text records back in the order they were
 * drawn.
 */
#include "platform/recordingdc.h"

namespace pf {

// The record's rect is the text's box in logical units. Its left edge comes from the extent and
// horizontal alignment, and its top from the metrics and vertical alignment, so tests can compare
// boxes whatever alignment was used.
void RecordingDc::textOut(int x, int y, const std::string& text) {
    Record r;
    r.kind = Text;
    r.x = x;
    r.y = y;
    r.text = text;
    r.font = font();
    r.colour = textColor();
    r.align = textAlign();
    const Extent e = textExtent(text);
    const TextMetrics tm = textMetrics();
    int left = x;
    // The centre alignment is tested as a whole mask before the right flag, because in GDI the
    // centre value includes the right bit. A bare bit test would take centred text for
    // right-aligned text.
    if ((r.align & TA_CENTER) == TA_CENTER)
        left = x - e.cx / 2;
    else if (r.align & TA_RIGHT)
        left = x - e.cx;
    int topY = y;
    // The baseline test also comes first because the baseline value includes the bottom bit. For
    // example, y 50 with ascent 12 and height 15 gives a top of 38 for baseline and 35 for bottom.
    if ((r.align & TA_BASELINE) == TA_BASELINE)
        topY = y - tm.ascent;
    else if (r.align & TA_BOTTOM)
        topY = y - tm.height;
    // Example: x 100, extent width 40, centred alignment gives left 80 and right 120. With a top
    // of 38 and height 15, the box is {80, 38, 120, 53}.
    r.rect = {left, topY, left + e.cx, topY + tm.height};
    m_records.push_back(std::move(r));
    Dc::textOut(x, y, text);
}

void RecordingDc::lineTo(int x, int y) {
    Record r;
    r.kind = Line;
    // The start point is read before Dc::lineTo runs, so the record holds the position the line
    // starts from.
    r.x = currentPosition().x;
    r.y = currentPosition().y;
    r.points = {currentPosition(), {x, y}};
    r.colour = pen().colour;
    r.penStyle = pen().style;
    Dc::lineTo(x, y);
    m_records.push_back(std::move(r));
}

void RecordingDc::rectangle(const Rect& rect) {
    Record r;
    r.kind = Rectangle;
    r.rect = rect;
    r.x = rect.left;
    r.y = rect.top;
    // A null brush is recorded as CLR_INVALID, which lets tests tell an unfilled shape from one
    // filled with any real colour.
    r.colour = brush().null ? CLR_INVALID : brush().colour;
    r.penStyle = pen().style;
    m_records.push_back(std::move(r));
    Dc::rectangle(rect);
}

void RecordingDc::fillRect(const Rect& rect, COLORREF colour) {
    Record r;
    r.kind = Fill;
    r.rect = rect;
    r.x = rect.left;
    r.y = rect.top;
    r.colour = colour;
    m_records.push_back(std::move(r));
    Dc::fillRect(rect, colour);
}

void RecordingDc::fillDeviceRect(const Rect& device, COLORREF colour) {
    Record r;
    r.kind = DeviceFill;
    r.rect = device;
    r.x = device.left;
    r.y = device.top;
    r.colour = colour;
    m_records.push_back(std::move(r));
    Dc::fillDeviceRect(device, colour);
}

void RecordingDc::ellipse(const Rect& rect) {
    Record r;
    r.kind = Ellipse;
    r.rect = rect;
    r.colour = brush().null ? CLR_INVALID : brush().colour;
    r.x = rect.left;
    r.y = rect.top;
    m_records.push_back(std::move(r));
    Dc::ellipse(rect);
}

void RecordingDc::polygon(const std::vector<Point>& points) {
    Record r;
    r.kind = Polygon;
    r.points = points;
    m_records.push_back(std::move(r));
    Dc::polygon(points);
}

// Only the rectangle is noted here; the corner sizes are not recorded, and x and y keep their
// defaults.
void RecordingDc::roundRect(const Rect& rect, int ew, int eh) {
    Record r;
    r.kind = RoundRect;
    r.rect = rect;
    m_records.push_back(std::move(r));
    Dc::roundRect(rect, ew, eh);
}

// The colour field holds the transparent colour passed in; the image's pixels are not recorded.
void RecordingDc::drawImage(const Rect& rect, const QImage& image, COLORREF transparent) {
    Record r;
    r.kind = Image;
    r.rect = rect;
    r.colour = transparent;
    r.x = rect.left;
    r.y = rect.top;
    m_records.push_back(std::move(r));
    Dc::drawImage(rect, image, transparent);
}

void RecordingDc::setPixel(int x, int y, COLORREF colour) {
    Record r;
    r.kind = Pixel;
    r.x = x;
    r.y = y;
    r.colour = colour;
    m_records.push_back(std::move(r));
    Dc::setPixel(x, y, colour);
}

std::vector<RecordingDc::Record> RecordingDc::texts() const {
    std::vector<Record> out;
    for (const Record& r : m_records) {
        if (r.kind == Text)
            out.push_back(r);
    }
    return out;
}

// Example: text records with tops 10, 10 and 30 holding "A", "B" and "C" give "AB\nC".
std::string RecordingDc::joinedText() const {
    std::string out;
    bool first = true;
    int lastY = 0;
    for (const Record& r : m_records) {
        if (r.kind != Text)
            continue;
        if (!first)
            out += r.rect.top == lastY ? "" : "\n";
        out += r.text;
        lastY = r.rect.top;
        first = false;
    }
    return out;
}

} // namespace pf
