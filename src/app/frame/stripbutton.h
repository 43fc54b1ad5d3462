#pragma once

#include <QAbstractButton>
#include <QImage>

namespace qv {

// A button drawn from a vertical strip of equal images: normal, pressed, hover, disabled. It
// is as wide as the strip and as high as one image. It takes no keyboard focus, as a bar's
// buttons do not; a dialog that gives it the focus sees the program's focus frame on it.
class StripButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum Image { Normal = 0, Pressed, Hover, Disabled };

    explicit StripButton(QWidget* parent = nullptr);
    // `strip` carries its device pixel ratio; `images` is how many images it holds.
    void setStrip(const QImage& strip, int images);
    Image currentImage() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage m_strip;
    int m_images = 1;
    bool m_hover = false;
};

} // namespace qv
