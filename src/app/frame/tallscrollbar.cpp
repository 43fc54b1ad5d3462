/*
 * Builds a vertical scroll bar's groove and slider in a QImage the size of the bar, then draws
 * that image. The constructor takes the groove and slider rects from the style and the colours
 * from the palette. draw fills the image with the groove's gradient and paints the slider's fill
 * and lines over it through put and lay. It then hands the image to the painter in one piece or in
 * bands of pf::kFillBandRows rows. Every pixel write goes through eachPixel, which turns bar
 * coordinates into image coordinates and clips them to the image.
 */
#include "app/frame/tallscrollbar.h"

#include "app/frame/baselook.h"
#include "platform/bandfill.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace qv {
namespace {

// The base style's button colour: the palette's, lightened by how dark it is and a quarter
// less saturated.
QColor buttonColour(const QPalette& palette) {
    QColor colour = palette.button().color();
    // The darker the button, the more it is lightened: grey 120 is lightened by 10 percent, and
    // grey 175 or lighter by the minimum of 1 percent.
    colour = colour.lighter(100 + std::max(1, (180 - qGray(colour.rgb())) / 6));
    // Saturation is cut after lightening, keeping the lightened colour's hue and value.
    colour.setHsv(colour.hue(), int(colour.saturation() * 0.75), colour.value());
    return colour;
}

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Translucent `over` laid on opaque `under`.
QRgb mix(const QColor& over, QRgb under) {
    const int a = over.alpha();
    // Rounded integer blend: red 255 at alpha 180 over blue 255 gives red (255*180+127)/255=180
    // and blue (255*75+127)/255=75.
    const auto channel = [a](int o, int u) { return (o * a + u * (255 - a) + 127) / 255; };
    // qRgb makes the result opaque, whatever alpha `under` has.
    return qRgb(channel(over.red(), qRed(under)), channel(over.green(), qGreen(under)),
                channel(over.blue(), qBlue(under)));
}

// The base style's mix of two colours, `percent` of the first.
QColor merged(const QColor& a, const QColor& b, int percent) {
    const auto channel = [percent](int x, int y) {
        // Each term is truncated on its own: 40 percent of 255 mixed with 0 gives 102.
        return x * percent / 100 + y * (100 - percent) / 100;
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

// White at alpha 30, laid just inside the slider's edge.
const QColor kInnerContrast(255, 255, 255, 30);

} // namespace

QColor TallScrollBar::Ramp::at(int x) const {
    // Column x is sampled at its centre and scaled over right-left, with a span of at least 1: for
    // left 0 and right 10, column 0 gives t=0.05 and column 10 gives 1.05, which is clamped to 1.
    const double span = std::max(1, right - left);
    const double t = std::clamp((x + 0.5 - left) / span, 0.0, 1.0);
    const auto next =
        std::find_if(stops.begin(), stops.end(), [t](const auto& s) { return s.first >= t; });
    // A t at or before the first stop takes that stop's colour.
    if (next == stops.begin())
        return next->second;
    // A t past the last stop takes the last stop's colour.
    if (next == stops.end())
        return stops.back().second;
    const auto& [t0, c0] = *(next - 1);
    const auto& [t1, c1] = *next;
    // Two stops at the same t give the lower stop's colour instead of dividing by zero.
    const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 0.0;
    // Alpha is not interpolated, so the result is opaque.
    const auto channel = [f](int a, int b) { return int(a + (b - a) * f + 0.5); };
    return QColor(channel(c0.red(), c1.red()), channel(c0.green(), c1.green()),
                  channel(c0.blue(), c1.blue()));
}

TallScrollBar::TallScrollBar(const QStyle& style, const QStyleOptionSlider& bar,
                             const QWidget* widget)
    : m_bar(bar), m_groove(style.subControlRect(QStyle::CC_ScrollBar, &bar,
                                                QStyle::SC_ScrollBarGroove, widget)),
      m_slider(
          style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, widget)),
      m_button(buttonColour(bar.palette)), m_outline(withAlpha(baseOutline(bar.palette), 180)) {
    // The groove's ramp spans the whole bar's width, not the groove rect, and its edges (the outer
    // tenth on each side) are a shade darker than its middle.
    m_grooveRamp = {bar.rect.left(),
                    bar.rect.right(),
                    {{0.0, m_button.darker(107)},
                     {0.1, m_button.darker(105)},
                     {0.9, m_button.darker(105)},
                     {1.0, m_button.darker(107)}}};
}

void TallScrollBar::draw(QPainter& painter) {
    const bool groove = m_bar.subControls & QStyle::SC_ScrollBarGroove;
    // An empty slider rect draws no slider, even when the sub-controls ask for one.
    const bool slider = (m_bar.subControls & QStyle::SC_ScrollBarSlider) && !m_slider.isEmpty();
    if (!groove && !slider)
        return;
    // Without the groove the bar's background shows round the slider.
    m_image = QImage(m_bar.rect.size(),
                     groove ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // The transparent fill matters only when there is no groove; with the groove, drawGroove then
    // writes every pixel.
    m_image.fill(Qt::transparent);
    // The writable bits are taken once, after the image is made; every later pixel write goes
    // through this pointer.
    m_bits = m_image.bits();
    if (groove)
        drawGroove();
    if (slider)
        drawSlider();
    const QPoint at = m_bar.rect.topLeft();
    // When the painter fills directly, the image goes in a single call; otherwise it is drawn in
    // bands of kFillBandRows rows, each at its own vertical offset.
    if (pf::fillsDirectly(painter)) {
        painter.drawImage(at, m_image);
        return;
    }
    for (int top = 0; top < m_image.height(); top += pf::kFillBandRows)
        painter.drawImage(at + QPoint(0, top), m_image,
                          QRect(0, top, m_image.width(), pf::kFillBandRows));
}

// The groove's gradient with the outline down its left edge.
QColor TallScrollBar::grooveAt(int x) const {
    const QColor colour = m_grooveRamp.at(x);
    // Only the bar's first column gets the translucent outline blended in, and mix returns an
    // opaque colour.
    return x == m_bar.rect.left() ? QColor(mix(m_outline, colour.rgb())) : colour;
}

// Across the whole bar, then a faint edge down the groove's left and along its top.
void TallScrollBar::drawGroove() {
    const QRect& r = m_bar.rect;
    // One row's colours are worked out once and copied to every row, since the gradient changes
    // only across the bar.
    std::vector<QRgb> pattern;
    for (int x = r.left(); x <= r.right(); ++x)
        pattern.push_back(grooveAt(x).rgba());
    for (int y = 0; y < m_image.height(); ++y)
        std::copy(pattern.begin(), pattern.end(),
                  reinterpret_cast<QRgb*>(m_bits + qsizetype(y) * m_image.bytesPerLine()));
    // A groove narrower than 3 or shorter than 4 pixels gets the gradient only.
    if (m_groove.width() < 3 || m_groove.height() < 4)
        return;
    const QColor faint = withAlpha(m_outline, 40);
    const int x = m_groove.left() + 1;
    // A faint line runs down one column inside the groove's left edge, from its top to three rows
    // above its bottom, and then along its top row up to one column before its right edge.
    lay(x, m_groove.top(), m_groove.bottom() - 3, faint);
    for (int across = x + 1; across < m_groove.right(); ++across)
        lay(across, m_groove.top(), m_groove.top(), faint);
}

TallScrollBar::Ramp TallScrollBar::sliderBrush() const {
    // The sunken and hover looks apply only while the slider is the active sub-control, and sunken
    // wins over hover. The sunken look is flat: both stops are 40 percent of the lightened button
    // colour.
    const bool onSlider = m_bar.activeSubControls & QStyle::SC_ScrollBarSlider;
    const QColor start = m_button.lighter(118);
    if ((m_bar.state & QStyle::State_Sunken) && onSlider) {
        const QColor mid = merged(start, m_button, 40);
        return {m_slider.left(), m_slider.right(), {{0.0, mid}, {1.0, mid}}};
    }
    if ((m_bar.state & QStyle::State_MouseOver) && onSlider)
        return {m_slider.left(),
                m_slider.right(),
                {{0.0, start.darker(102)}, {1.0, m_button.lighter(102)}}};
    return {m_slider.left(), m_slider.right(), {{0.0, m_button.lighter(108)}, {1.0, m_button}}};
}

// The base style fills the slider one row higher and one column wider than it is, outlines
// that with a translucent line a pixel beyond it on the right and below, and draws a faint
// white line just inside the slider.
void TallScrollBar::drawSlider() {
    const Ramp brush = sliderBrush();
    // For a slider covering x 2..11 and y 40..99, the fill covers columns 2..12 and rows 39..99;
    // outline columns 2 and 13 run over rows 39..100, while columns 3..12 get rows 39 and 100.
    const int left = m_slider.left(), top = m_slider.top();
    const int right = m_slider.right() + 1, bottom = m_slider.bottom();
    for (int x = left; x <= right; ++x)
        put(x, top - 1, bottom, brush.at(x));
    for (int x = left; x <= right + 1; ++x) {
        const bool side = x == left || x == right + 1;
        lay(x, side ? top - 1 : bottom + 1, bottom + 1, m_outline);
        if (!side)
            lay(x, top - 1, top - 1, m_outline);
    }
    // The inner lines need a slider at least 3 pixels wide and 2 high.
    if (m_slider.width() < 3 || m_slider.height() < 2)
        return;
    const int innerRight = m_slider.right();
    // The inner white runs down columns left+1 and right over rows top..bottom, and across the top
    // and bottom rows between those columns.
    for (int x = left + 1; x <= innerRight; ++x) {
        const bool side = x == left + 1 || x == innerRight;
        lay(x, top, side ? bottom : top, kInnerContrast);
        if (!side)
            lay(x, bottom, bottom, kInnerContrast);
    }
}

// put overwrites the pixel, alpha included; lay blends over what is already there.
void TallScrollBar::put(int x, int top, int bottom, const QColor& colour) {
    const QRgb pixel = colour.rgba();
    eachPixel(x, top, bottom, [pixel](QRgb& p) { p = pixel; });
}

void TallScrollBar::lay(int x, int top, int bottom, const QColor& colour) {
    // The pixels under a line are mostly alike: each new one is mixed once.
    QRgb under = 0, mixed = 0;
    // `first` forces the first pixel to be mixed, because the initial `under` of 0 could also be a
    // real pixel value.
    bool first = true;
    eachPixel(x, top, bottom, [&](QRgb& p) {
        if (first || p != under) {
            under = p;
            mixed = mix(colour, p);
            first = false;
        }
        p = mixed;
    });
}

template <typename F>
void TallScrollBar::eachPixel(int x, int top, int bottom, F&& f) {
    // x is shifted and then only tested, while rows are clamped. A column outside the image writes
    // nothing, a span running past the top or bottom is cut to the image, and a span that ends
    // before it starts writes nothing.
    x -= m_bar.rect.left();
    top = std::max(top - m_bar.rect.top(), 0);
    bottom = std::min(bottom - m_bar.rect.top(), m_image.height() - 1);
    if (x < 0 || x >= m_image.width() || bottom < top)
        return;
    const qsizetype stride = m_image.bytesPerLine();
    // Rows are stepped by the image's own bytesPerLine, not by an assumed width.
    uchar* line = m_bits + qsizetype(top) * stride;
    for (int y = top; y <= bottom; ++y, line += stride)
        f(reinterpret_cast<QRgb*>(line)[x]);
}

} // namespace qv
