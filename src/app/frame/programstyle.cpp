#include "app/frame/programstyle.h"

#include "app/frame/baselook.h"
#include "app/frame/tallscrollbar.h"
#include "platform/bandfill.h"
#include "platform/focusframe.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QStyleOptionToolBar>

namespace qv {
namespace {

// Shorter shapes never reach the thread pool (see platform/bandfill.h) and keep the base
// style's own drawing. A one-pixel outline is two spans on each row, so a frame or a scroll
// bar's groove half as high as a fill gets there.
bool isTall(const QRect& rect) {
    return 2 * rect.height() >= 3 * pf::kFillBandRows;
}

// The base style's frame colour: its outline, a shade lighter.
QColor frameOutline(const QPalette& palette) {
    return baseOutline(palette).lighter(108);
}

} // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::install() {
    if (!dynamic_cast<ProgramStyle*>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
}

QColor ProgramStyle::frameColour(const QColor& background) {
    return pf::focusFrameColour(background);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect)
        return drawFocus(option, painter);
    if (element == PE_Frame && drawTallFrame(option, painter, widget))
        return;
    if (element == PE_FrameLineEdit && drawCachedLineEditFrame(option, painter, widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element == CE_ToolBar && drawTopToolBar(option, painter, widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    if (control == CC_ScrollBar && drawTallScrollBar(option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void ProgramStyle::drawFocus(const QStyleOption* option, QPainter* painter) const {
    QColor background = option->palette.color(QPalette::Window);
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        focus && focus->backgroundColor.isValid())
        background = focus->backgroundColor;
    pf::drawFocusFrame(*painter, option->rect, background);
}

// A combo box's drop-down container draws its frame as a menu panel: left to the base style.
bool ProgramStyle::drawTallFrame(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (!isTall(option->rect) || (widget && widget->inherits("QComboBoxPrivateContainer")))
        return false;
    pf::outlineInBands(*painter, option->rect, frameOutline(option->palette));
    return true;
}

// A page holds many edit boxes of a few sizes, and the base style strokes each frame's rounded
// outline with antialiasing on every paint: each frame is drawn once a size, state and set of
// colours, into a picture kept in the pixmap cache.
bool ProgramStyle::drawCachedLineEditFrame(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const {
    const QPaintDevice* device = painter->device();
    if (!device || device->devicePixelRatioF() != 1.0 || option->rect.isEmpty() ||
        painter->transform().type() > QTransform::TxTranslate)
        return false;
    const QPalette& palette = option->palette;
    const QString key = QStringLiteral("qv-edit-frame-%1x%2-%3-%4-%5-%6")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(int(option->state & State_HasFocus))
                            .arg(int(palette.window().style()))
                            .arg(palette.window().color().rgba())
                            .arg(palette.highlight().color().rgba());
    QPixmap frame;
    if (!QPixmapCache::find(key, &frame)) {
        QImage image(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter imagePainter(&image);
            QStyleOption at = *option;
            at.rect.moveTo(0, 0);
            QProxyStyle::drawPrimitive(PE_FrameLineEdit, &at, &imagePainter, widget);
        }
        frame = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, frame);
    }
    painter->drawPixmap(option->rect.topLeft(), frame);
    return true;
}

// A main window's top tool bar as the base style draws it: a light gradient between a light
// line at the top and a dark (or dark over light) line at the bottom. The base style strokes
// the lines, a span a pixel along the window's width, which reaches the thread pool; here
// they are one-row fills.
bool ProgramStyle::drawTopToolBar(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
    if (!bar || !widget || !qobject_cast<const QMainWindow*>(widget->parentWidget()) ||
        bar->toolBarArea != Qt::TopToolBarArea || !(bar->state & State_Horizontal))
        return false;
    const QRect& r = bar->rect;
    const QColor window = bar->palette.window().color();
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, window.lighter(104));
    gradient.setColorAt(1, window);
    painter->fillRect(r, gradient);
    const QColor light(255, 255, 255, 90), shadow(0, 0, 0, 60);
    const auto line = [&](int y, const QColor& colour) {
        painter->fillRect(QRect(r.left(), y, r.width(), 1), colour);
    };
    if (bar->positionOfLine == QStyleOptionToolBar::End ||
        bar->positionOfLine == QStyleOptionToolBar::OnlyOne) {
        line(r.bottom(), light);
        line(r.bottom() - 1, shadow);
    } else {
        line(r.bottom(), shadow);
    }
    line(r.top(), light);
    return true;
}

// The groove and slider from fills of opaque colour; the short arrow buttons by the base style.
bool ProgramStyle::drawTallScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // The bar is composed at one image pixel a screen pixel.
    const bool scaled = painter->device() && painter->device()->devicePixelRatioF() != 1.0;
    if (!bar || bar->orientation != Qt::Vertical || !isTall(bar->rect) || scaled ||
        styleHint(SH_ScrollBar_Transient, option, widget))
        return false;
    TallScrollBar(*this, *bar, widget).draw(*painter);
    QStyleOptionSlider buttons = *bar;
    buttons.subControls &= SC_ScrollBarSubLine | SC_ScrollBarAddLine;
    if (buttons.subControls)
        QProxyStyle::drawComplexControl(CC_ScrollBar, &buttons, painter, widget);
    return true;
}

} // namespace qv
