#include "core/dialoglook.h"

#include "core/programbitmaps.h"

#include <QDialog>
#include <QPalette>
#include <QString>

namespace qv {

const QString& skinnedButtonStyle() {
    static const QString style = QStringLiteral(
        "QPushButton { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #5f8f5a, stop:1 #2f5a2c); border: 1px solid rgb(230,228,220); border-radius: 3px;"
        " padding: 4px 12px; } QPushButton:disabled { color: rgb(150,170,146); } QPushButton:focus "
        "{ border: 1px solid white; }");
    return style;
}

void applyDialogLook(QDialog& dialog) {
    QPalette look = dialog.palette();
    look.setBrush(QPalette::Window,
                  QBrush(programPixmap("IDB_GTILE3", dialog.devicePixelRatioF())));
    // Texts drawn on the tile (labels, group titles, check box captions) are light.
    look.setColor(QPalette::WindowText, Qt::white);
    dialog.setPalette(look);
    dialog.setAutoFillBackground(true);
    // The style sheet's own rules decide the colours of the widgets it polishes.
    dialog.setStyleSheet(skinnedButtonStyle() +
                         QStringLiteral(" QLabel, QGroupBox, QCheckBox, QRadioButton { color: "
                                        "white; }"));
}

} // namespace qv
