#pragma once

#include <QProxyStyle>

namespace qv {

// The program's look of the keyboard focus on the standard controls (tree items, list rows,
// buttons, check boxes): a solid two-pixel frame in the program's dark green where the
// background is light and in its amber where it is dark or selected, so that the focus shows
// on cream pages, white lists, green bars and selected rows alike. Everything else is the
// base style's.
class FocusStyle final : public QProxyStyle {
public:
    FocusStyle();
    // Makes it the application's style, once (a second start in the same process keeps it).
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // The frame's colour over a background: whichever of the two keeps the contrast.
    static QColor frameColour(const QColor& background);
};

} // namespace qv
