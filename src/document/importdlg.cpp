/*
 * Paints the dialog that offers to import last year's return. A generated sage tile fills the
 * background, and the heading and body text are each drawn twice for a raised look. Two
 * custom-painted buttons close the dialog: Import with Accepted, Cancel with Rejected. The dialog
 * has a fixed 520 × 330 size and resizeEvent places the buttons, so the constructor only creates
 * and wires them.
 */
#include "document/importdlg.h"

#include "platform/dialogs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 330;
// The dark colour of the raised text; drawRaisedText draws it over the white pass.
const QColor kShadow(33, 82, 82); // PALETTERGB(33,82,82)

// The main window's background tile: a sage weave of 32 × 32 pixels.
QPixmap tilePixmap() {
    // Rebuilt on every call, and paintEvent calls it on each repaint.
    QPixmap tile(32, 32);
    tile.fill(QColor(206, 219, 206));
    QPainter p(&tile);
    p.setPen(QColor(189, 206, 189));
    // A darker grid every 4 pixels (at 0, 4, …, 28) in both directions.
    for (int i = 0; i < 32; i += 4) {
        p.drawLine(i, 0, i, 31);
        p.drawLine(0, i, 31, i);
    }
    // Lighter horizontal lines at 2, 10, 18 and 26 are drawn after the grid, between its rows.
    p.setPen(QColor(222, 231, 222));
    for (int i = 2; i < 32; i += 8)
        p.drawLine(0, i, 31, i);
    return tile;
}

// A button drawn from a bitmap: a raised slate plate with its caption in Arial.
class SlateButton final : public QPushButton {
public:
    // Fixed at 96 × 30; the dialog's resizeEvent centres each button by this width.
    SlateButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setFixedSize(96, 30);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel outline on pixel centres, so the antialiased edge
        // is not clipped at the widget border.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        // Pressed, the gradient runs dark at the top instead of light, so the plate looks sunk.
        const bool down = isDown();
        fill.setColorAt(0, down ? QColor(33, 82, 82) : QColor(82, 140, 140));
        fill.setColorAt(1, down ? QColor(66, 115, 115) : QColor(33, 82, 82));
        QPainterPath plate;
        plate.addRoundedRect(r, 6, 6);
        p.fillPath(plate, fill);
        p.setPen(QPen(QColor(16, 49, 49), 1));
        p.drawPath(plate);
        QFont font("Arial");
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        // The caption moves 1 pixel right and down while pressed, along with the sunk plate.
        p.drawText(rect().translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, text());
        // This paintEvent replaces the style's drawing, so focus is shown by a dotted ring 3
        // pixels inside the outline.
        if (hasFocus()) {
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 4, 4);
        }
    }
};

// Text first in white, then in the shadow colour one pixel up and to the left.
void drawRaisedText(QPainter& p, const QRect& rect, int flags, const QString& text) {
    // The shadow pass covers most of the white one; only a 1-pixel white edge below and to the
    // right stays visible as the highlight.
    p.setPen(Qt::white);
    p.drawText(rect, flags, text);
    p.setPen(kShadow);
    p.drawText(rect.translated(-1, -1), flags, text);
}

} // namespace

// The buttons are only created and wired here; their position comes from resizeEvent.
CImportDlg::CImportDlg(QWidget* parent)
    : QDialog(parent), m_import(new SlateButton("Import", this)),
      m_cancel(new SlateButton("Cancel", this)) {
    setWindowTitle("Import Quorva 2001 Return");
    setFixedSize(kWidth, kHeight);
    pf::setCtrlId(m_import, kImport);
    pf::setCtrlId(m_cancel, kCancel);
    m_import->setDefault(true);
    // OfferPriorYearImport goes on only on Accepted, so Import leads to the file dialog and Cancel
    // to nothing.
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

const char* CImportDlg::heading() {
    return "Import your 2001 return...";
}

QString CImportDlg::body() {
    return QStringLiteral(
        "STOP!  When it comes to time savers, this is the big one! Quorva 2002 includes import "
        "capabilities from your Quorva 2001 return.  Don't worry about re-keying important "
        "data.  And when you import from last year and review the Prior Year's Comparison "
        "Report you can decrease the chances that you've forgotten important tax data for this "
        "year's return!"
        "\n\nTo import last year's return, click the Import button below and select your 2001 "
        "return from the file selection dialog.");
}

void CImportDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Each button is centred in its half, 45 pixels above the bottom. At 520 × 330 this gives half
    // 260 and y 285, with Import at x (260 − 96) / 2 = 82 and Cancel at 260 + 82 = 342.
    const int half = width() / 2;
    const int y = height() - 45;
    m_import->move((half - m_import->width()) / 2, y);
    m_cancel->move(half + (half - m_cancel->width()) / 2, y);
}

void CImportDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A pixmap brush repeats the 32 × 32 tile across the whole dialog.
    p.fillRect(rect(), QBrush(tilePixmap()));
    p.setBackgroundMode(Qt::TransparentMode);
    QFont headingFont("Arial");
    headingFont.setPointSize(20);
    headingFont.setWeight(QFont::Black);
    p.setFont(headingFont);
    // A QRect built from two corners includes both, so this box is 440 × 80 from (20, 10); the
    // text is single-line, so a long heading is not wrapped.
    drawRaisedText(p, QRect(QPoint(20, 10), QPoint(459, 89)), Qt::AlignLeft | Qt::TextSingleLine,
                   heading());
    QFont bodyFont("Arial");
    bodyFont.setPointSize(12);
    bodyFont.setWeight(QFont::ExtraBold);
    p.setFont(bodyFont);
    // The body box starts at y 60, inside the heading's box, and stops 41 pixels from the right
    // and 61 from the bottom. At 520 × 330 it runs to (479, 269), which is 460 × 210 and above the
    // buttons at y 285.
    drawRaisedText(p, QRect(QPoint(20, 60), QPoint(width() - 41, height() - 61)),
                   Qt::AlignLeft | Qt::TextWordWrap, body());
}
