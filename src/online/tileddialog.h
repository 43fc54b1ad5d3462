#pragma once

#include <QDialog>

namespace qv {

// A dialog on the main window's background tile (the Install State Module dialog and the
// start-up update notice).
class CTiledDialog : public QDialog {
    Q_OBJECT
public:
    explicit CTiledDialog(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qv
