#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <utility>
#include <vector>

class QPainter;
class QStyle;
class QStyleOptionSlider;
class QWidget;

namespace qv {

// A vertical scroll bar in the base style's look whose groove and slider are composed
// pixel by pixel into an opaque image and drawn in one piece: the base style's gradients and
// translucent lines down a tall bar are fills the raster engine hands to the thread pool
// (see platform/bandfill.h). The arrow buttons are short and left to the base style. Only
// the base style's non-transient bar is drawn this way.
class TallScrollBar {
public:
    TallScrollBar(const QStyle& style, const QStyleOptionSlider& bar, const QWidget* widget);
    // The groove and the slider, as the bar's sub-controls ask.
    void draw(QPainter& painter);

private:
    // A horizontal linear gradient sampled at the centre of each pixel column.
    struct Ramp {
        int left = 0, right = 0;
        std::vector<std::pair<double, QColor>> stops;
        QColor at(int x) const;
    };

    void drawGroove();
    void drawSlider();
    Ramp sliderBrush() const;
    QColor grooveAt(int x) const;
    // `colour` laid over what the pixels under it hold, in bar coordinates; clipped to the bar.
    void lay(int x, int top, int bottom, const QColor& colour);
    void put(int x, int top, int bottom, const QColor& colour);
    // Calls f on each pixel of column x from row `top` to `bottom` that lies in the bar.
    template <typename F>
    void eachPixel(int x, int top, int bottom, F&& f);

    const QStyleOptionSlider& m_bar;
    QRect m_groove, m_slider;
    QColor m_button, m_outline;
    Ramp m_grooveRamp;
    QImage m_image;
    uchar* m_bits = nullptr;
};

} // namespace qv
