#include "app/frame/programstyle.h"

#include "app/frame/tallscrollbar.h"
#include "platform/bandfill.h"
#include "platform/focusframe.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>

namespace qv {
namespace {

// Shorter shapes never reach the thread pool (see platform/bandfill.h) and keep the base
// style's own drawing.
bool isTall(const QRect& rect) {
    return rect.height() >= 3 * pf::kFillBandRows;
}

// The base style's frame colour: its outline, a shade lighter; translucent black over a
// textured background, whose colour it cannot know.
QColor frameOutline(const QPalette& palette) {
    const QColor outline = palette.window().style() == Qt::TexturePattern
                               ? QColor(0, 0, 0, 160)
                               : palette.window().color().darker(140);
    return outline.lighter(108);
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
    QProxyStyle::drawPrimitive(element, option, painter, widget);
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
