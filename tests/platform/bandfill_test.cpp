// Fills kept short enough to stay on the painting thread must paint exactly what one fill
// would: a tiled background stays aligned to the widget across bands, strip pieces and the
// rectangles of a region, and nothing outside the region is touched.
#include "platform/bandfill.h"
#include "platform/tilesheet.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <gtest/gtest.h>

namespace {

// A tile whose every pixel differs, so that any misalignment shows.
QPixmap tile(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 13) % 256));
    return QPixmap::fromImage(image);
}

QImage blank(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

TEST(BandFill, TexturedFillsInBandsMatchOneFill) {
    const QBrush brush(tile(13, 11));
    const QRect area(3, 5, 190, 230);
    QImage expected = blank({200, 250}), drawn = blank({200, 250});
    {
        QPainter painter(&expected);
        painter.fillRect(area, brush);
    }
    {
        QPainter painter(&drawn);
        pf::fillInBands(painter, area, brush);
    }
    EXPECT_EQ(expected, drawn);
}

TEST(BandFill, TileSheetPaintsTheRegionAlignedToTheWidget) {
    const QSize size(300, 400);
    for (const QSize tileSize : {QSize(16, 16), QSize(13, 27)}) {
        SCOPED_TRACE(tileSize.height());
        const QBrush brush(tile(tileSize.width(), tileSize.height()));
        // A frame round a hole, as a page leaves of the view behind it, and a tall strip.
        const QRegion region =
            QRegion(0, 0, 300, 400) - QRegion(40, 30, 220, 300) + QRegion(100, 100, 20, 250);
        QImage expected = blank(size), drawn = blank(size);
        {
            QPainter painter(&expected);
            painter.setClipRegion(region);
            painter.fillRect(QRect(QPoint(0, 0), size), brush);
        }
        {
            QPainter painter(&drawn);
            pf::TileSheet sheet;
            sheet.paint(painter, region, size, brush);
            // A second paint of another part reuses the strip.
            sheet.paint(painter, QRegion(40, 30, 10, 10), size, brush);
            painter.setClipping(false);
        }
        {
            QPainter painter(&expected);
            painter.fillRect(QRect(40, 30, 10, 10), brush);
        }
        EXPECT_EQ(expected, drawn);
    }
}

} // namespace
