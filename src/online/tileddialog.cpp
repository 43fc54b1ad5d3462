#include "online/tileddialog.h"

#include "app/programbitmaps.h"

#include <QPainter>

namespace qv {

CTiledDialog::CTiledDialog(QWidget* parent) : QDialog(parent) {}

void CTiledDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), programPixmap("IDB_GTILE3", devicePixelRatioF()));
}

} // namespace qv
