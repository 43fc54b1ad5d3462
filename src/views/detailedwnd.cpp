/*
 * Draws and edits a fixed grid of kRows detail rows, kVisibleRows at a time, with a single
 * CFieldEdit moved over the current cell. The rows live in m_rows. load() copies the caller's
 * items and keeps m_loaded, while clearAll() empties the rows and marks the grid cleared. Every
 * move between cells first passes storeCell(), which parses the edit's text into the row. A
 * refused date or amount beeps, shows a balloon by the cell and keeps the editor where it is. The
 * scroll bar's value and m_top are kept equal through setTop and scrollContentsBy.
 */
#include "views/detailedwnd.h"

#include "core/money.h"
#include "fields/daynumber.h"
#include "fields/fieldedit.h"
#include "fields/fieldformat.h"
#include "fields/messageballoon.h"
#include "platform/misc.h"
#include "platform/text.h"

#include <quorva/detailsstore.h>
#include <quorva/field.h>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

namespace qv {
namespace {

constexpr int kRowHeight = 20;
constexpr int kDateWidth = 92;
constexpr int kAmountWidth = 120;
// The balloon starts this far left of the cell's right end.
constexpr int kBalloonOffset = 230;

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // Example: for "  3/4 " the first non-blank is at 2 and the last at 4, so substr(2, 3) gives
    // "3/4".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads up to length digits starting at from, stopping at the first non-digit or at the end of the
// text; no digit gives 0. Example: "12/3" read from 0 with length 2 gives 12.
int leadingNumber(const std::string& text, std::size_t from, std::size_t length) {
    int value = 0;
    for (std::size_t i = from; i < text.size() && i < from + length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            break;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int daysInMonth(int month, int year) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return days[month - 1];
}

// Which entry error a refused date text is.
int dateErrorKind(const std::string& text) {
    // Classifies by how much was typed, reading the month, day and year from the mask's positions
    // 0, 3 and 6. Exactly two characters with a month outside 1 to 12 is a bad month, and up to
    // four characters is a general error.
    const int month = leadingNumber(text, 0, 2);
    if (text.size() == 2 && (month < 1 || month > 12))
        return EE_BAD_MONTH;
    if (text.size() <= 4)
        return EE_GENERAL;
    // Example: "02/30/2024" reads month 2, day 30 and year 2024. That February has 29 days, so
    // this is a bad day. A date whose month and day are both in range falls through to a bad date.
    const int day = leadingNumber(text, 3, 2);
    const int year = text.size() > 6 ? leadingNumber(text, 6, 4) : 2002;
    if (month >= 1 && month <= 12 && (day < 1 || day > daysInMonth(month, year)))
        return EE_BAD_DAY;
    return EE_BAD_DATE;
}

} // namespace

CDetailedWnd::CDetailedWnd(QWidget* parent)
    : QAbstractScrollArea(parent), m_edit(new CFieldEdit(viewport())),
      m_balloon(new CMessageBalloon(viewport())) {
    QFont small = font();
    small.setFamily(QStringLiteral("MS Sans Serif"));
    small.setPointSize(8);
    setFont(small);
    m_edit->setFont(small);
    m_edit->SetOwner(this);
    m_edit->setFrame(false);
    m_balloon->SetShowWithoutFocus(true);
    m_balloon->SetBordered(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar counts top rows, not pixels: its range ends where the last kVisibleRows rows
    // fill the view, and one page is one screenful.
    verticalScrollBar()->setRange(0, kRows - kVisibleRows);
    verticalScrollBar()->setPageStep(kVisibleRows);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);
    placeEditor();
}

int CDetailedWnd::rowHeight() {
    return kRowHeight;
}

int CDetailedWnd::columnLeft(int column) const {
    switch (column) {
    case Date:
        return 0;
    case Description:
        return kDateWidth;
    default:
        return kDateWidth + columnWidth(Description);
    }
}

int CDetailedWnd::columnWidth(int column) const {
    switch (column) {
    case Date:
        return kDateWidth;
    case Amount:
        return kAmountWidth;
    default:
        // The description column takes what the fixed date and amount columns leave of the
        // viewport, but never less than 60 pixels.
        return std::max(60, viewport()->width() - kDateWidth - kAmountWidth);
    }
}

QRect CDetailedWnd::cellRect(int row, int column) const {
    // Rows are placed relative to m_top, so rows above it get a negative y. Example: row 7 with
    // m_top 5 starts at y 40.
    return QRect(columnLeft(column), (row - m_top) * kRowHeight, columnWidth(column), kRowHeight);
}

std::string CDetailedWnd::amountRangeMessage() {
    return "Please enter a dollar amount between $" + FormatMoney(0, -kAmountLimit) + " and $" +
           FormatMoney(0, kAmountLimit);
}

void CDetailedWnd::load(const std::vector<DetailItem>& items) {
    m_rows.fill(DetailItem{});
    for (std::size_t i = 0; i < items.size() && i < std::size_t(kRows); ++i)
        m_rows[i] = items[i];
    m_loaded = m_rows;
    m_cleared = false;
    m_row = 0;
    m_column = Date;
    setTop(0);
    placeEditor();
    if (onTotalChanged)
        onTotalChanged();
}

std::string CDetailedWnd::cellText(int row, int column) const {
    const DetailItem& item = m_rows[std::size_t(row)];
    switch (column) {
    case Date:
        return item.date != 0 ? FormatDate(item.date) : std::string();
    case Description:
        return item.description;
    default:
        return item.amount != 0 ? FormatMoney(0, item.amount) : std::string();
    }
}

void CDetailedWnd::placeEditor() {
    m_balloon->Hide();
    const std::string text = cellText(m_row, m_column);
    m_edit->SetField(nullptr);
    switch (m_column) {
    case Date:
        m_edit->SetFieldType(FT_DATE);
        m_edit->SetMask("##/##/####");
        m_edit->SetTextLimit(10);
        break;
    case Description:
        m_edit->SetFieldType(FT_TEXT);
        m_edit->SetMask("");
        m_edit->SetTextLimit(kDescriptionLimit);
        break;
    default:
        m_edit->SetFieldType(FT_MONEY);
        m_edit->SetMask("###########");
        // A shown amount with its commas may be longer than what is typed; it must not be cut.
        m_edit->SetTextLimit(std::max<int>(13, int(text.size())));
        break;
    }
    m_edit->setAlignment(m_column == Amount ? Qt::AlignRight | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
    m_edit->SetFieldText(text);
    // The whole text is selected and the modified flag is reset, so storeCell ignores the cell
    // unless the user types.
    m_edit->selectAll();
    m_edit->setModified(false);
    // The editor is hidden while its row is scrolled out of view; its geometry is still set for
    // when the row comes back.
    const bool visible = m_row >= m_top && m_row < m_top + kVisibleRows;
    m_edit->setGeometry(cellRect(m_row, m_column).adjusted(1, 1, 0, 0));
    m_edit->setVisible(visible);
    if (visible && hasFocus())
        m_edit->setFocus();
    viewport()->update();
}

void CDetailedWnd::refuse(const std::string& message) {
    pf::beep();
    const QRect cell = cellRect(m_row, m_column);
    m_balloon->ShowText(m_edit, message);
    QRect at = m_balloon->geometry();
    // The balloon is moved to start kBalloonOffset pixels left of the cell's right end, clamped at
    // the left edge. Example: a cell ending at x 331 puts it at x 101.
    at.moveLeft(std::max(0, cell.right() - kBalloonOffset));
    m_balloon->setGeometry(at);
    m_edit->setFocus();
}

bool CDetailedWnd::storeDate(const std::string& typed) {
    const std::string text = trimmed(typed);
    if (text.empty()) {
        m_rows[std::size_t(m_row)].date = 0;
        return true;
    }
    if (const std::optional<std::int32_t> day = ParseDate(text)) {
        m_rows[std::size_t(m_row)].date = *day;
        return true;
    }
    refuse(DateEntryErrorText(dateErrorKind(text)));
    return false;
}

bool CDetailedWnd::storeAmount(const std::string& typed) {
    // Amounts outside ±kAmountLimit leave the row unchanged and show the range message.
    const std::int64_t cents = ParseMoney(trimmed(typed));
    if (cents < -kAmountLimit || cents > kAmountLimit) {
        refuse(amountRangeMessage());
        return false;
    }
    m_rows[std::size_t(m_row)].amount = cents;
    if (onTotalChanged)
        onTotalChanged();
    return true;
}

bool CDetailedWnd::storeCell() {
    // An unmodified editor stores nothing, so leaving a cell that was only visited never parses
    // and never refuses.
    if (!m_edit->isModified())
        return true;
    const std::string text = m_edit->Text();
    bool stored = true;
    switch (m_column) {
    case Date:
        stored = storeDate(text);
        break;
    case Description:
        m_rows[std::size_t(m_row)].description = text.substr(0, DETAILS_DESCRIPTION_SIZE - 1);
        break;
    default:
        stored = storeAmount(text);
        break;
    }
    if (!stored)
        return false;
    // Typing after "C&lear" means the grid holds entries again.
    m_cleared = false;
    m_edit->setModified(false);
    viewport()->update();
    return true;
}

bool CDetailedWnd::selectCell(int row, int column) {
    // Targets out of range fail without storing, and a refused store keeps the current cell and
    // editor.
    if (row < 0 || row >= kRows || column < Date || column > Amount)
        return false;
    if (!storeCell())
        return false;
    m_row = row;
    m_column = column;
    scrollToRow(row);
    placeEditor();
    return true;
}

bool CDetailedWnd::moveNext() {
    if (m_column < Amount)
        return selectCell(m_row, m_column + 1);
    // From the last row's amount, moving on stores the cell but answers false and leaves the
    // selection where it is.
    if (m_row + 1 >= kRows) {
        storeCell(); // past the last row the editor stays
        return false;
    }
    return selectCell(m_row + 1, Date);
}

bool CDetailedWnd::movePrevious() {
    if (m_column > Date)
        return selectCell(m_row, m_column - 1);
    if (m_row == 0) {
        storeCell();
        return false;
    }
    return selectCell(m_row - 1, Amount);
}

void CDetailedWnd::clearAll() {
    m_rows.fill(DetailItem{});
    // m_cleared tells the dialog that Clear was pressed; storeCell resets it as soon as anything
    // typed is stored.
    m_cleared = true;
    m_row = 0;
    m_column = Date;
    setTop(0);
    placeEditor();
    if (onTotalChanged)
        onTotalChanged();
}

std::vector<DetailItem> CDetailedWnd::compacted() const {
    std::vector<DetailItem> out;
    for (const DetailItem& item : m_rows) {
        // Empty rows are skipped wherever they sit, so gaps close up. Example: items on rows 0 and
        // 4 come back as two items.
        if (!item.isEmpty())
            out.push_back(item);
    }
    return out;
}

std::int64_t CDetailedWnd::total() const {
    std::int64_t sum = 0;
    for (const DetailItem& item : m_rows)
        sum += item.amount;
    return sum;
}

// ---- scrolling ---------------------------------------------------------------------------

void CDetailedWnd::scrollToRow(int row) {
    // Scrolls just enough to show the row. Example: were kVisibleRows 8 and m_top 0, row 10 gives
    // a top of 10 − 8 + 1 = 3, which makes it the last visible row.
    if (row < m_top)
        setTop(row);
    else if (row >= m_top + kVisibleRows)
        setTop(row - kVisibleRows + 1);
}

void CDetailedWnd::setTop(int top) {
    top = std::clamp(top, 0, kRows - kVisibleRows);
    if (verticalScrollBar()->value() != top)
        verticalScrollBar()->setValue(top); // comes back through scrollContentsBy
    // m_top is also set here for the case where the value did not change and no scroll
    // notification arrives.
    m_top = top;
}

void CDetailedWnd::scrollContentsBy(int, int) {
    // Every scroll, whether by the bar, the wheel or setTop, lands here. The balloon is hidden
    // because it would point at the cell's old position.
    m_top = verticalScrollBar()->value();
    const bool visible = m_row >= m_top && m_row < m_top + kVisibleRows;
    m_balloon->Hide();
    m_edit->setGeometry(cellRect(m_row, m_column).adjusted(1, 1, 0, 0));
    m_edit->setVisible(visible);
    viewport()->update();
}

void CDetailedWnd::wheelEvent(QWheelEvent* event) {
    // One notch of 120 units scrolls one row; any event with less than 120 units moves nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setTop(m_top - steps);
    event->accept();
}

void CDetailedWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_edit->setGeometry(cellRect(m_row, m_column).adjusted(1, 1, 0, 0));
}

void CDetailedWnd::focusInEvent(QFocusEvent*) {
    if (m_edit->isVisible())
        m_edit->setFocus();
}

void CDetailedWnd::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Example: a click at y 45 with m_top 2 hits row 2 + 45/20 = 4. The column is the last one
    // whose left edge is at or left of x.
    const int row = m_top + at.y() / kRowHeight;
    int column = Date;
    for (int c = Description; c <= Amount; ++c) {
        if (at.x() >= columnLeft(c))
            column = c;
    }
    // A click below the last visible row selects nothing, and a refused store also keeps the
    // current cell.
    if (row < m_top + kVisibleRows)
        selectCell(row, column);
    if (m_edit->isVisible())
        m_edit->setFocus();
}

// ---- messages ----------------------------------------------------------------------------

pf::LRESULT CDetailedWnd::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM) {
    switch (msg) {
    case pf::UM_MOVE_FIELD:
        // Answers 1 when the move happened and 0 when the cell was refused or the grid's edge was
        // reached; any other move request only stores the cell.
        if (wparam == CFieldEdit::kMoveNext)
            return moveNext() ? 1 : 0;
        if (wparam == CFieldEdit::kMovePrevious)
            return movePrevious() ? 1 : 0;
        return storeCell() ? 1 : 0;
    case pf::UM_ENTRY_ERROR: {
        // A key the mask refused while typing.
        const int kind = int(wparam);
        // A key the mask refused in the date column gets the matching date error; in the other
        // columns it gets the amount range message.
        refuse(m_column == Date ? DateEntryErrorText(kind) : amountRangeMessage());
        return 1;
    }
    case pf::UM_CANCEL_ENTRY:
        m_balloon->Hide();
        return 1;
    case pf::UM_SHOW_FIELD:
        scrollToRow(m_row);
        return 1;
    case CFieldEdit::kWmVScroll:
        setTop(m_top + (wparam == CFieldEdit::kSbPageUp ? -kVisibleRows : kVisibleRows));
        return 1;
    default:
        return 0;
    }
}

// ---- painting ----------------------------------------------------------------------------

void CDetailedWnd::paintRow(QPainter& painter, int row) const {
    for (int column = Date; column <= Amount; ++column) {
        const QRect cell = cellRect(row, column);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        const Qt::Alignment align =
            Qt::AlignVCenter | (column == Amount ? Qt::AlignRight : Qt::AlignLeft);
        painter.drawText(cell.adjusted(4, 0, -4, 0), int(align), pf::toQt(cellText(row, column)));
    }
}

void CDetailedWnd::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    painter.setFont(font());
    // One row past the visible ones is painted so that a partly shown row at the bottom is not
    // left blank; the loop stops at kRows.
    for (int row = m_top; row < std::min(kRows, m_top + kVisibleRows + 1); ++row)
        paintRow(painter, row);
}

} // namespace qv
