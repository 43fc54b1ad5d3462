#pragma once

#include <QWidget>

#include <vector>

namespace qv {

class CommandTable;
class StripButton;

// The content of the main toolbar: thirteen bitmap buttons in one row on the tiled background,
// with the two pairs of separator lines after Forward and after Forms. A click runs the
// button's command through the command table; the buttons follow their commands' states.
class CMainToolbar final : public QWidget {
    Q_OBJECT
public:
    struct Button {
        int command;
        const char* bitmap;
        const char* tip;
    };
    static const std::vector<Button>& buttons();

    explicit CMainToolbar(CommandTable& commands, QWidget* parent = nullptr);
    StripButton* button(int command) const;
    // Asks each button's command whether it is enabled and repaints the ones that changed.
    void updateButtons();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadStrips();
    void layoutButtons();

    CommandTable& m_commands;
    std::vector<StripButton*> m_buttons;
};

} // namespace qv
