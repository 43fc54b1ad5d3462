/*
 * Builds the dark bar of form command buttons, each carrying its command id, and lays out the
 * buttons, the caption and the refund indicator across its width. A click only reports the
 * button's id through onCommand. Enabling comes back from the frame through updateButtons, which
 * reads each button's id again. Messages either refresh the refund indicator, by asking the view
 * for its module, or set the caption; both re-run the layout.
 */
#include "views/formtoolbar.h"

#include "core/programbitmaps.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "views/refundindicator.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace qv {
namespace {

struct ButtonDef {
    int id;
    const char* bitmap;
    const char* tip;
};

// The ids are those of formcmd, from IdNewCopy to IdCloseForm, in left-to-right order. The close
// entry must stay last because layoutButtons pins the last button to the right edge.
constexpr ButtonDef kButtons[] = {
    {32822, "IDB_FTNEW", "Click to create a new copy of this form"},
    {32824, "IDB_FTPREV", "Click to view the previous copy of this form"},
    {32825, "IDB_FTNEXT", "Click to view the next copy of this form"},
    {32832, "IDB_FTDETAILS", "Click to add line item details to this field"},
    {32828, "IDB_FTSUPFORM", "Click to open a supporting form"},
    {32826, "IDB_FTPRINT", "Click to print this form"},
    {133, "IDB_XCLOSE", "Close current form"},
};

// The look of a disabled button: its picture in grey at 40 % opacity, so that it plainly
// differs from the enabled one on the dark bar (the style's own disabled look barely does).
QPixmap disabledLook(const QPixmap& normal) {
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    // Keeping the ratio lets the grey copy draw at the same logical size as the normal pixmap.
    image.setDevicePixelRatio(normal.devicePixelRatio());
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Averaging with white lightens every pixel: black becomes 127 and mid grey 128
            // becomes 191, while alpha 255 falls to 102.
            const int grey = (qGray(row[x]) + 255) / 2;
            row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) * 2 / 5);
        }
    }
    return QPixmap::fromImage(image);
}

constexpr int kGap = 5;
constexpr int kHeight = 36;

} // namespace

CFormToolbar::CFormToolbar(QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_refund(new CRefundIndicator(this)) {
    pf::setCtrlId(this, 59402);
    for (const ButtonDef& def : kButtons) {
        auto* b = new QToolButton(this);
        const QPixmap pm = programPixmap(def.bitmap, devicePixelRatioF());
        QIcon icon(pm);
        icon.addPixmap(disabledLook(pm), QIcon::Disabled);
        b->setIcon(icon);
        // Sizes are in device-independent pixels, so a high-density pixmap still gives its logical
        // size; the button adds 4 pixels to each dimension.
        const QSize size = pm.deviceIndependentSize().toSize();
        b->setIconSize(size);
        b->setAutoRaise(true);
        b->setToolTip(QString::fromLatin1(def.tip));
        b->resize(size.width() + 4, size.height() + 4);
        pf::setCtrlId(b, def.id);
        const int id = def.id;
        // Each lambda holds its own copy of the button's id.
        connect(b, &QToolButton::clicked, this, [this, id] {
            if (onCommand)
                onCommand(id);
        });
        m_buttons.push_back(b);
    }
    m_caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layoutButtons();
}

QSize CFormToolbar::sizeHint() const {
    return QSize(640, kHeight);
}

QToolButton* CFormToolbar::button(int id) const {
    for (QToolButton* b : m_buttons) {
        if (pf::ctrlId(b) == id)
            return b;
    }
    return nullptr;
}

QString CFormToolbar::caption() const {
    return m_caption->text();
}

void CFormToolbar::updateButtons(const std::function<bool(int)>& enabled) {
    for (QToolButton* b : m_buttons)
        b->setEnabled(enabled(pf::ctrlId(b)));
}

pf::LRESULT CFormToolbar::onMessage(unsigned msg, pf::WPARAM, pf::LPARAM lparam) {
    switch (msg) {
    case pf::UM_VALUE_STORED:
        if (m_view)
            m_refund->refresh(
                reinterpret_cast<CTaxModule*>(pf::sendMessage(m_view, pf::UM_GET_MODULE)));
        // The indicator's contents may have changed its width, so the layout is redone;
        // layoutButtons resizes the indicator to fit.
        layoutButtons();
        return 1;
    case pf::UM_SET_CAPTION:
        // A null lparam clears the caption; otherwise lparam is read as a C string.
        m_caption->setText(lparam ? pf::toQt(reinterpret_cast<const char*>(lparam)) : QString());
        layoutButtons();
        update();
        return 1;
    default:
        return 0;
    }
}

void CFormToolbar::layoutButtons() {
    int x = kGap;
    QToolButton* close = m_buttons.back();
    for (QToolButton* b : m_buttons) {
        if (b == close)
            continue;
        b->move(x, (height() - b->height()) / 2);
        x += b->width() + kGap;
    }
    // The close button sits 2 pixels in from the right edge, and the refund indicator sits one gap
    // to its left.
    close->move(width() - 2 - close->width(), (height() - close->height()) / 2);
    m_refund->adjustSize();
    const int refundX = close->x() - kGap - m_refund->width();
    m_refund->move(refundX, (height() - m_refund->height()) / 2);
    // The caption starts two gaps past the last left button and ends a gap before the indicator,
    // clamped to zero width on a narrow bar. With six 28-pixel buttons, x reaches 5 + 6 × 33 =
    // 203, so the caption starts at 213.
    const int captionX = x + 2 * kGap;
    m_caption->setGeometry(captionX, 0, std::max(0, refundX - kGap - captionX), height());
}

void CFormToolbar::resizeEvent(QResizeEvent*) {
    layoutButtons();
}

void CFormToolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background bitmap is tiled over the whole bar.
    p.drawTiledPixmap(rect(), programPixmap("IDB_DKGREEN2", devicePixelRatioF()));
}

} // namespace qv
