/*
 * Draws the seven 16x16 explorer images in code once and hands them out as icons with a separate
 * selected state. setItemImages also stores the normal and selected indices on the tree item, so
 * that itemImage and itemSelectedImage can read them back later.
 */
#include "fields/explorerimages.h"

#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItem>

#include <array>

namespace qv {
namespace {

// A role of its own keeps the packed indices apart from the roles Qt uses for display.
constexpr int kImageRole = Qt::UserRole + 1;

void drawFolder(QPainter& p, bool open, const QColor& fill) {
    p.setPen(QColor(120, 90, 20));
    p.setBrush(fill.darker(115));
    p.drawRect(1, 3, 6, 3);
    p.drawRect(1, 4, 13, 10);
    if (open) {
        p.setBrush(fill);
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
    }
}

void drawPage(QPainter& p, int x, int y) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(x, y, 8, 11);
    p.setPen(QColor(60, 90, 160));
    for (int line = 0; line < 3; ++line)
        p.drawLine(x + 2, y + 3 + 2 * line, x + 6, y + 3 + 2 * line);
}

// Any index without its own case, and ImgFilledOpen in its open form, draws a folder with a page
// on it.
QPixmap drawImage(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor yellow(240, 200, 80);
    switch (image) {
    case ImgNewCopy:
        drawPage(p, 2, 2);
        p.setPen(QPen(QColor(0, 140, 0), 2));
        p.drawLine(11, 6, 11, 14);
        p.drawLine(7, 10, 15, 10);
        break;
    case ImgFolderOpen:
    case ImgFolderSelected:
        drawFolder(p, true, yellow);
        break;
    case ImgFolder:
        drawFolder(p, false, yellow);
        break;
    case ImgCopy:
        drawPage(p, 4, 2);
        break;
    case ImgFilledOpen:
        drawFolder(p, true, yellow);
        drawPage(p, 6, 1);
        break;
    default:
        drawFolder(p, false, yellow);
        drawPage(p, 6, 1);
        break;
    }
    return pixmap;
}

const QPixmap& image(int index) {
    // The array is built on the first call only, as a function-local static, and reused
    // afterwards.
    static const std::array<QPixmap, 7> images = [] {
        std::array<QPixmap, 7> all;
        for (int i = 0; i < 7; ++i)
            all[std::size_t(i)] = drawImage(i);
        return all;
    }();
    // An index outside 0..6 falls back to the ImgFolder image.
    return images[std::size_t(index < 0 || index > 6 ? ImgFolder : index)];
}

} // namespace

QIcon explorerIcon(int normal, int selected) {
    QIcon icon(image(normal));
    icon.addPixmap(image(selected), QIcon::Selected);
    return icon;
}

void setItemImages(QTreeWidgetItem* item, int normal, int selected) {
    item->setIcon(0, explorerIcon(normal, selected));
    // The pair is packed as normal * 16 + selected, so normal 3 and selected 5 store 53. The two
    // readers decode it with / 16 and % 16, which holds only for selected values of 0..15.
    item->setData(0, kImageRole, normal * 16 + selected);
}

int itemImage(const QTreeWidgetItem* item) {
    return item->data(0, kImageRole).toInt() / 16;
}

int itemSelectedImage(const QTreeWidgetItem* item) {
    return item->data(0, kImageRole).toInt() % 16;
}

} // namespace qv
