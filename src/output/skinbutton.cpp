#include "output/skinbutton.h"

#include "core/programbitmaps.h"
#include "html/controls/dibbutton.h"
#include "platform/dialogs.h"

#include <QPainter>

namespace qv {
namespace {

// One image of the strip widened: both rounded ends kept, the middle stretched.
void drawWidened(QPainter& p, const QImage& face, int top, int width) {
    const int end = std::min(face.height() / 2 + 1, face.width() / 2);
    const int h = face.height();
    p.drawImage(QRect(0, top, end, h), face, QRect(0, 0, end, h));
    p.drawImage(QRect(end, top, width - 2 * end, h), face,
                QRect(end, 0, face.width() - 2 * end, h));
    p.drawImage(QRect(width - end, top, end, h), face, QRect(face.width() - end, 0, end, h));
}

QImage widenedStrip(int width, qreal dpr) {
    QImage strip = programButtonStrip("IDB_SLTBTN", dpr);
    if (strip.isNull())
        return strip;
    strip.setDevicePixelRatio(1.0);
    const int h = strip.height() / kButtonStripImages;
    const int w = int(width * dpr + 0.5);
    QImage out(w, strip.height(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    for (int i = 0; i < kButtonStripImages; ++i)
        drawWidened(p, strip.copy(0, i * h, strip.width(), h), i * h, w);
    p.end();
    out.setDevicePixelRatio(dpr);
    return out;
}

} // namespace

CDIBButton* MakeSkinButton(QWidget* parent, const std::string& caption, int id, int width) {
    auto* button = new CDIBButton(CDIBButton::PushKind, nullptr, parent);
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
    button->setStrip(widenedStrip(width, dpr),
                     (1u << CDIBButton::Normal) | (1u << CDIBButton::Pressed) |
                         (1u << CDIBButton::Hover) | (1u << CDIBButton::Disabled));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setBold(true);
    button->setCaptionFont(font);
    button->setCaptionColours(QColor(255, 255, 255), QColor(255, 255, 160));
    button->setCaption(caption);
    pf::setCtrlId(button, id);
    button->resize(width, button->sizeHint().height());
    return button;
}

} // namespace qv
