#pragma once

#include <QProxyStyle>

namespace qv {

// The program's look over the base style. The keyboard focus on the standard controls (tree
// items, list rows, buttons, check boxes) is a solid two-pixel frame in the program's dark
// green where the background is light and in its amber where it is dark or selected, so that
// the focus shows on cream pages, white lists, green bars and selected rows alike. Frames and
// vertical scroll bars taller than a few fill bands look as the base style draws them but are
// painted so that no fill is handed to other threads (see platform/bandfill.h), as are the
// main window's top tool bars, and edit-box frames are drawn once a size and kept: the
// interview repaints them all on every page. Everything else is the base style's.
class ProgramStyle final : public QProxyStyle {
public:
    ProgramStyle();
    // Makes it the application's style, once (a second start in the same process keeps it).
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

    // The frame's colour over a background: whichever of the two keeps the contrast.
    static QColor frameColour(const QColor& background);

private:
    void drawFocus(const QStyleOption* option, QPainter* painter) const;
    bool drawTallFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool drawCachedLineEditFrame(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const;
    bool drawTopToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool drawTallScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                           const QWidget* widget) const;
};

} // namespace qv
