/*
 * Draws page buttons from vertical image strips, and supplies those strips. setStrip sets how many
 * images the strip holds and how high each one is. currentImage picks one image from the enabled,
 * pressed, hover and focus state, and image cuts it out of the strip, using the normal image when
 * the chosen one is absent. Radio and check kinds first have the page window paint what lies
 * behind them; the image and caption go on top. ButtonStrip draws and caches two strips in code,
 * loads others from files, and draws and caches a plain strip for each image count.
 */
#include "html/controls/dibbutton.h"

#include "html/window/htmlwindow.h"
#include "platform/dc.h"
#include "platform/focusframe.h"
#include "platform/messages.h"
#include "platform/text.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <map>

CDIBButton::CDIBButton(Kind kind, HtmlWindow* page, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_page(page) {
    // Strong focus lets both Tab and clicks focus the button, so its focus image or focus frame
    // can show.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void CDIBButton::setStrip(const QImage& strip, unsigned present) {
    m_strip = strip;
    // The normal image is always counted, so count is at least 1 and the division cannot be by
    // zero. A 52-pixel strip with four images present gives 13-pixel images.
    m_present = present | (1u << Normal);
    const int count = std::popcount(m_present);
    m_imageHeight = count > 0 && !strip.isNull() ? strip.height() / count : 0;
    updateGeometry();
    update();
}

void CDIBButton::setCaption(const std::string& caption) {
    m_caption = caption;
    setText(pf::toQt(caption));
}

QImage CDIBButton::image(Image which) const {
    // An image the strip lacks is replaced by the normal one. With normal, pressed, hover and
    // disabled present, Disabled has three present bits below it, so it is cut from rows 39 to 51
    // of a 13-pixel strip.
    if (!(m_present & (1u << which)))
        which = Normal;
    // The position in the strip counts only the images present before it.
    const int index = std::popcount(m_present & ((1u << which) - 1));
    if (m_strip.isNull() || m_imageHeight <= 0)
        return QImage();
    return m_strip.copy(0, index * m_imageHeight, m_strip.width(), m_imageHeight);
}

CDIBButton::Image CDIBButton::currentImage() const {
    // Earlier tests win: a disabled button shows the disabled image even when hovered, and a
    // checked button shows the pressed image.
    Image which = Normal;
    if (!isEnabled())
        which = Disabled;
    else if (isDown() || isChecked())
        which = Pressed;
    else if (m_hover)
        which = Hover;
    else if (hasFocus())
        which = Focus;
    // An absent image gives Normal; paintEvent relies on this to decide whether a focus frame is
    // needed.
    return m_present & (1u << which) ? which : Normal;
}

QSize CDIBButton::sizeHint() const {
    const QFontMetrics fm(m_font);
    int w = m_strip.width();
    // Radio and check captions sit right of the image, so their width and a gap are added. A push
    // button's caption is drawn over the image and adds nothing.
    if (m_kind != PushKind && !m_caption.empty())
        w += fm.horizontalAdvance(pf::toQt(m_caption)) + fm.averageCharWidth() + 4;
    // The height is the taller of the image and the caption line, and neither side is ever below 1
    // pixel.
    return {std::max(w, 1), std::max({m_imageHeight, fm.height(), 1})};
}

bool CDIBButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void CDIBButton::enterEvent(QEnterEvent* event) {
    // The hover flag chooses the hover image and caption colour; update repaints with it.
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CDIBButton::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CDIBButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only radio and check kinds paint the page behind them; the drawn radio and check strips are
    // transparent around their marks.
    if (m_kind != PushKind && m_page) {
        // The page behind the button, with the origin moved to the button's place.
        painter.save();
        // The page paints in its own coordinates, so shifting the origin by the button's position
        // lands that part of the page on the button. restore removes the shift before the image is
        // drawn.
        painter.translate(-pos());
        pf::Dc dc(&painter);
        pf::sendMessage(m_page, pf::UM_PAINT_PAGE, reinterpret_cast<pf::WPARAM>(&dc),
                        reinterpret_cast<pf::LPARAM>(static_cast<QWidget*>(this)));
        painter.restore();
    }
    const QImage img = image(currentImage());
    // The image is centred vertically. An image taller than the button is drawn from the top, not
    // cut at both ends.
    const int imageTop = (height() - img.height()) / 2;
    if (!img.isNull())
        painter.drawImage(m_kind == PushKind ? (width() - img.width()) / 2 : 0,
                          std::max(0, imageTop), img);
    if (m_caption.empty()) {
        // A bitmap with no focus image of its own shows the focus with the frame.
        if (hasFocus() && currentImage() != Focus)
            pf::drawFocusFrame(painter, rect(), faceColour(img));
        return;
    }
    painter.setFont(m_font);
    QColor colour = m_colour;
    if (!isEnabled())
        colour = QColor(192, 192, 192);
    else if (m_hover)
        colour = m_hoverColour;
    painter.setPen(colour);
    const QFontMetrics fm(m_font);
    QRect textRect;
    if (m_kind == PushKind) {
        textRect = rect();
        painter.drawText(textRect, Qt::AlignCenter, pf::toQt(m_caption));
        // The rectangle is narrowed to the caption's own extent, so the focus frame, 3 pixels out
        // on each side, hugs the text and not the whole button.
        const int tw = fm.horizontalAdvance(pf::toQt(m_caption));
        textRect = QRect((width() - tw) / 2, (height() - fm.height()) / 2, tw, fm.height());
    } else {
        // The gap of one average character matches sizeHint, so the caption starts just right of
        // the image.
        const int left = m_strip.width() + fm.averageCharWidth() + 2;
        textRect = QRect(left, 0, width() - left, height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, pf::toQt(m_caption));
        const int tw = fm.horizontalAdvance(pf::toQt(m_caption));
        textRect = QRect(left, (height() - fm.height()) / 2, tw, fm.height());
    }
    if (hasFocus()) {
        // A push button's caption sits on its bitmap; the others' on the page.
        const QColor behind = m_kind == PushKind ? faceColour(img) : pageColour();
        pf::drawFocusFrame(painter, textRect.adjusted(-3, -3, 3, 3), behind);
    }
}

QColor CDIBButton::faceColour(const QImage& img) const {
    if (img.isNull())
        return pageColour();
    // A little inside the corner: the face, not the border.
    const int inset = std::min({3, img.width() - 1, img.height() - 1});
    // The sample is taken at mid-height; for a 13-pixel image that is pixel (3, 6). A mostly
    // transparent pixel means the page shows through, so the page colour is used.
    const QColor face = img.pixelColor(inset, img.height() / 2);
    return face.alpha() < 128 ? pageColour() : face;
}

QColor CDIBButton::pageColour() const {
    if (!m_page)
        return palette().color(QPalette::Window);
    const qv::Colour c = m_page->backgroundColour();
    // The page colour holds red in the low byte, then green, then blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

namespace {

QImage radioStrip() {
    // Two 13-pixel images, normal and pressed. The half-pixel offsets put the 1-pixel outline on
    // whole pixels.
    QImage strip(13, 26, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        p.setPen(QColor(64, 64, 64));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0.5, 13 * i + 0.5, 12, 12));
        if (i == 1) {
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(3.5, 13 + 3.5, 6, 6));
        }
    }
    return strip;
}

QImage checkStrip() {
    // Four 13-pixel images in the order normal, pressed, hover, disabled. Pressed gets the tick,
    // hover another border colour, and disabled a grey border and fill.
    QImage strip(13, 52, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i < 4; ++i) {
        const int top = 13 * i;
        p.setPen(i == 3 ? QColor(160, 160, 160)
                        : (i == 2 ? QColor(128, 0, 0) : QColor(64, 64, 64)));
        p.setBrush(i == 3 ? QColor(224, 224, 224) : QColor(Qt::white));
        p.drawRect(0, top, 12, 12);
        if (i == 1) {
            QPen tick(Qt::black, 2);
            p.setPen(tick);
            p.drawLine(3, top + 6, 5, top + 9);
            p.drawLine(5, top + 9, 10, top + 3);
        }
    }
    return strip;
}

QImage plainStrip(int images) {
    // Each image is 80 by 22 pixels. Image 1 swaps the light and dark edges so it looks pressed
    // in; the others look raised.
    const int h = 22;
    QImage strip(80, h * images, QImage::Format_ARGB32);
    strip.fill(QColor(212, 208, 200));
    QPainter p(&strip);
    for (int i = 0; i < images; ++i) {
        const QRect r(0, i * h, 79, h - 1);
        p.setPen(i == 1 ? QColor(64, 64, 64) : QColor(255, 255, 255));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(i == 1 ? QColor(255, 255, 255) : QColor(64, 64, 64));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    return strip;
}

} // namespace

QImage qv::ButtonStrip(const std::string& name, const std::string& folder, int images) {
    // Only the two drawn names are compared without regard to case; file names are used as given.
    const std::string upper = pf::upper(name);
    // Drawn once: a page of choices has dozens of these buttons, and a shared image is free.
    if (upper == "IDB_TAXRADIO") {
        // Function-local statics are built once, on first use; each call returns a copy of that
        // one image.
        static const QImage radio = radioStrip();
        return radio;
    }
    if (upper == "475") {
        static const QImage check = checkStrip();
        return check;
    }
    if (!name.empty()) {
        // The folder is joined without a separator, so it must end with one. The bare name is
        // tried next as a path of its own.
        for (const std::string& path : {folder + name, name}) {
            QImage img;
            if (QFile::exists(pf::toQt(path)) && img.load(pf::toQt(path)))
                return img;
        }
    }
    // A page's plain buttons share one drawing per number of images.
    static std::map<int, QImage> plain;
    // Counts below 1 become 1, so the strip is never empty.
    const int count = std::max(images, 1);
    auto it = plain.find(count);
    if (it == plain.end())
        it = plain.emplace(count, plainStrip(count)).first;
    return it->second;
}
