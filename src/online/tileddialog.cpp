#include "online/tileddialog.h"

#include "core/programbitmaps.h"

#include <QPainter>

namespace qv {

CTiledDialog::CTiledDialog(QWidget* parent) : QDialog(parent) {
    // The tile is dark: texts on it are light.
    QPalette light = palette();
    light.setColor(QPalette::WindowText, Qt::white);
    setPalette(light);
}

void CTiledDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), programPixmap("IDB_GTILE3", devicePixelRatioF()));
}

} // namespace qv
