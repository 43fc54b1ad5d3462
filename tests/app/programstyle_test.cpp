// Tall frames, vertical scroll bars, edit-box frames and the main window's tool bars are
// painted by the program's own means, not the base style's; they must still look as the base
// style draws them, in every state they take and over the interview's textured background as
// over a plain one.
#include "app/frame/programstyle.h"
#include "app/frame/tallscrollbar.h"
#include "testenv.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QStyleOptionToolBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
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

// Draws with the base style and with the program's on two like canvases and compares them.
void expectSameAsBase(const QSize& size,
                      const std::function<void(const QStyle&, QPainter&)>& draw) {
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    qv::ProgramStyle program;
    QImage expected = canvas(size), drawn = canvas(size);
    {
        QPainter painter(&expected);
        draw(*base, painter);
    }
    {
        QPainter painter(&drawn);
        draw(program, painter);
    }
    const Difference d = compare(expected, drawn);
    EXPECT_EQ(d.count, 0) << "first at " << d.first;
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
        {"a short list's bar", 70, 12, 4, 5, {}, false},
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
    for (const bool tiled : {false, true}) {
        for (const QSize size : {QSize(300, 40), QSize(300, 74), QSize(300, 500)}) {
            SCOPED_TRACE(std::string(tiled ? "tiled " : "plain ") + std::to_string(size.height()));
            QStyleOption frame;
            frame.rect = QRect(QPoint(0, 0), size);
            frame.palette = tiled ? tiledPalette() : plainPalette();
            frame.state = QStyle::State_Enabled;
            expectSameAsBase(size, [&](const QStyle& style, QPainter& painter) {
                style.drawPrimitive(QStyle::PE_Frame, &frame, &painter);
            });
        }
    }
}

// Edit-box frames come from a kept picture: each size, focus and set of colours its own.
TEST(ProgramStyle, KeptEditBoxFramesMatchTheBaseStylesForEveryState) {
    const struct {
        const char* name;
        QSize size;
        bool focus, tiled;
    } cases[] = {
        {"plain", {120, 22}, false, false},
        {"focused", {120, 22}, true, false},
        {"plain again after focused", {120, 22}, false, false},
        {"on the interview's tile", {120, 22}, false, true},
        {"another size", {64, 30}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOptionFrame frame;
        frame.rect = QRect(QPoint(5, 3), c.size);
        frame.palette = c.tiled ? tiledPalette() : plainPalette();
        frame.state = QStyle::State_Enabled | (c.focus ? QStyle::State_HasFocus : QStyle::State());
        frame.lineWidth = 1;
        expectSameAsBase(c.size + QSize(10, 6), [&](const QStyle& style, QPainter& painter) {
            style.drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter);
        });
    }
}

TEST(ProgramStyle, MainWindowToolBarsLookAsTheBaseStyleDrawsThem) {
    QMainWindow window;
    auto* bar = window.addToolBar(QStringLiteral("Main"));
    const struct {
        QStyleOptionToolBar::ToolBarPosition line;
        QColor window;
    } cases[] = {
        {QStyleOptionToolBar::OnlyOne, QApplication::palette().window().color()},
        {QStyleOptionToolBar::Beginning, QColor(90, 110, 100)},
        {QStyleOptionToolBar::End, QColor(90, 110, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.line));
        QStyleOptionToolBar option;
        option.initFrom(bar);
        option.palette.setColor(QPalette::Window, c.window);
        option.rect = QRect(0, 0, 640, 32);
        option.state |= QStyle::State_Horizontal;
        option.toolBarArea = Qt::TopToolBarArea;
        option.positionOfLine = c.line;
        expectSameAsBase(option.rect.size(), [&](const QStyle& style, QPainter& painter) {
            style.drawControl(QStyle::CE_ToolBar, &option, &painter, bar);
        });
    }
}

} // namespace
