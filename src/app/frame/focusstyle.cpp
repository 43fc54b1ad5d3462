/*
 * Wraps the Fusion style and replaces only the focus-rectangle primitive, choosing the frame's
 * colour from the background beneath it.
 */
#include "app/frame/focusstyle.h"

#include "platform/focusframe.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>

namespace qv {

FocusStyle::FocusStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FocusStyle::install() {
    // The check keeps a second install from stacking another FocusStyle; setStyle takes ownership
    // of the new one.
    if (!dynamic_cast<FocusStyle*>(QApplication::style()))
        QApplication::setStyle(new FocusStyle);
}

QColor FocusStyle::frameColour(const QColor& background) {
    return pf::focusFrameColour(background);
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // Every other primitive is drawn by the Fusion base unchanged.
    if (element != PE_FrameFocusRect)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // The palette's window colour is the fallback; a focus option that carries a valid
    // backgroundColor overrides it.
    QColor background = option->palette.color(QPalette::Window);
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        focus && focus->backgroundColor.isValid())
        background = focus->backgroundColor;
    pf::drawFocusFrame(*painter, option->rect, background);
}

} // namespace qv
