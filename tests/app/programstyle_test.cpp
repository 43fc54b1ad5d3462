// Tall frames and vertical scroll bars are painted by the program's own fills, not the base
// style's; they must still look as the base style draws them, in every state a bar takes and
// over the interview's textured background as over a plain one.
#include "app/frame/programstyle.h"
#include "app/frame/tallscrollbar.h"
#include "testenv.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

QPalette plainPalette() {
    return QApplication::palette();
}

// The interview's pages inherit a tiled window brush.
QPalette tiledPalette() {
    QPixmap tile(8, 8);
    tile.fill(QColor(226, 218, 190));
    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::Window, QBrush(tile));
    return palette;
}

// Pixels further apart than rounding in any channel, with the first one found.
struct Difference {
    int count = 0;
    std::string first;
};

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            if (most > 3 && d.count++ == 0)
                d.first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    return d;
}

QImage canvas(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 190, 160));
    return image;
}

QStyleOptionSlider verticalBar(int height, int maximum, int pageStep, int value,
                               const QPalette& palette) {
    QStyleOptionSlider bar;
    bar.rect = QRect(0, 0, 16, height);
    bar.palette = palette;
    bar.state = QStyle::State_Enabled;
    bar.orientation = Qt::Vertical;
    bar.minimum = 0;
    bar.maximum = maximum;
    bar.pageStep = pageStep;
    bar.singleStep = 10;
    bar.sliderPosition = bar.sliderValue = value;
    bar.subControls = QStyle::SC_All;
    return bar;
}

TEST(ProgramStyle, TallScrollBarsLookAsTheBaseStyleDrawsThem) {
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    const struct {
        const char* name;
        int height, maximum, pageStep, value;
        QStyle::State state;
        bool tiled;
    } cases[] = {
        {"long page, top", 600, 2000, 500, 0, {}, false},
        {"long page, middle", 600, 2000, 500, 900, {}, true},
        {"short page, end", 130, 100, 400, 100, {}, false},
        {"slider under the mouse", 400, 1000, 300, 350, QStyle::State_MouseOver, true},
        {"slider held down", 400, 1000, 300, 700, QStyle::State_Sunken, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOptionSlider bar = verticalBar(c.height, c.maximum, c.pageStep, c.value,
                                             c.tiled ? tiledPalette() : plainPalette());
        bar.state |= c.state;
        if (c.state)
            bar.activeSubControls = QStyle::SC_ScrollBarSlider;

        QImage expected = canvas(bar.rect.size());
        {
            QPainter painter(&expected);
            base->drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
        }
        QImage drawn = canvas(bar.rect.size());
        {
            QPainter painter(&drawn);
            qv::TallScrollBar(*base, bar, nullptr).draw(painter);
            QStyleOptionSlider buttons = bar;
            buttons.subControls = QStyle::SC_ScrollBarSubLine | QStyle::SC_ScrollBarAddLine;
            base->drawComplexControl(QStyle::CC_ScrollBar, &buttons, &painter);
        }
        const Difference d = compare(expected, drawn);
        EXPECT_EQ(d.count, 0) << "first at " << d.first;
    }
}

TEST(ProgramStyle, TallFramesLookAsTheBaseStyleDrawsThem) {
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    qv::ProgramStyle program;
    for (const bool tiled : {false, true}) {
        for (const QSize size : {QSize(300, 40), QSize(300, 500)}) {
            SCOPED_TRACE(std::string(tiled ? "tiled " : "plain ") + std::to_string(size.height()));
            QStyleOption frame;
            frame.rect = QRect(QPoint(0, 0), size);
            frame.palette = tiled ? tiledPalette() : plainPalette();
            frame.state = QStyle::State_Enabled;
            QImage expected = canvas(size), drawn = canvas(size);
            {
                QPainter painter(&expected);
                base->drawPrimitive(QStyle::PE_Frame, &frame, &painter);
            }
            {
                QPainter painter(&drawn);
                program.drawPrimitive(QStyle::PE_Frame, &frame, &painter);
            }
            const Difference d = compare(expected, drawn);
            EXPECT_EQ(d.count, 0) << "first at " << d.first;
        }
    }
}

} // namespace
