/*
 * A button painted from one image of a vertical strip, picked by state: disabled first, then
 * pressed or checked, then hover, then normal. setStrip stores the strip and resizes the button to
 * one image's logical size. Hover comes from the enter and leave events. When the button has the
 * focus, its focus frame takes its colour from the image's face.
 */
#include "app/frame/stripbutton.h"

#include "platform/focusframe.h"

#include <QPainter>

#include <algorithm>

namespace qv {

StripButton::StripButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void StripButton::setStrip(const QImage& strip, int images) {
    m_strip = strip;
    // There is always at least one image, so the divisions in sizeHint and paintEvent never divide
    // by zero.
    m_images = std::max(images, 1);
    updateGeometry();
    resize(sizeHint());
    update();
}

StripButton::Image StripButton::currentImage() const {
    if (!isEnabled())
        return Disabled;
    if (isDown() || isChecked())
        return Pressed;
    return m_hover ? Hover : Normal;
}

QSize StripButton::sizeHint() const {
    if (m_strip.isNull())
        return {16, 16};
    // The logical size divides out the device pixel ratio: a 32x128 strip at ratio 2 holding 4
    // images gives a 16x16 button.
    const QSizeF logical = m_strip.deviceIndependentSize();
    return {int(logical.width() + 0.5), int(logical.height() / m_images + 0.5)};
}

void StripButton::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StripButton::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void StripButton::paintEvent(QPaintEvent*) {
    if (m_strip.isNull())
        return;
    QPainter p(this);
    // A strip with fewer images than states falls back to its last image: with two images, both
    // hover and disabled draw image 1.
    const int index = std::min(int(currentImage()), m_images - 1);
    // The source rect is in the image's device pixels, while the target rect is the logical
    // sizeHint, so the image is scaled down by its pixel ratio.
    const int h = m_strip.height() / m_images; // device pixels
    const QRect source(0, index * h, m_strip.width(), h);
    p.drawImage(QRectF(QPointF(0, 0), sizeHint()), m_strip, source);
    if (hasFocus()) {
        // The frame sits on the button's own face: its colour is read a little inside the
        // image's corner, where the face is and the border is not.
        const int inset = std::min({3, m_strip.width() - 1, h - 1});
        const QColor face = m_strip.pixelColor(inset, index * h + inset);
        pf::drawFocusFrame(p, rect(), face);
    }
}

} // namespace qv
