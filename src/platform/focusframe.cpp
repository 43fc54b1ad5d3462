#include "platform/focusframe.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

const QColor kDarkGreen(31, 74, 28);
const QColor kAmber(255, 204, 51);

// Relative luminance of a colour as contrast measures use it (sRGB weights, linear light).
double luminance(const QColor& c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor focusFrameColour(const QColor& background) {
    return contrast(kDarkGreen, background) >= contrast(kAmber, background) ? kDarkGreen : kAmber;
}

void drawFocusFrame(QPainter& painter, const QRect& rect, const QColor& background) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(focusFrameColour(background), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

} // namespace pf
