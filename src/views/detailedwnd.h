#pragma once

#include "fields/fielddetails.h"
#include "platform/messages.h"

#include <QAbstractScrollArea>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFieldEdit;
class CMessageBalloon;

namespace qv {

// The grid of the "Detailed Information" dialog: 250 rows of date, description and amount,
// eight of them visible, with its own in-place editor over the current cell and its own
// message balloon. A cell is stored when the editor leaves it; a refused cell keeps the focus.
class CDetailedWnd final : public QAbstractScrollArea, public pf::MsgTarget {
    Q_OBJECT
public:
    static constexpr int kRows = 250;
    static constexpr int kVisibleRows = 8;
    enum Column { Date = 0, Description = 1, Amount = 2 };
    // Amounts are refused outside +-999,999,999.99.
    static constexpr std::int64_t kAmountLimit = 99'999'999'999;
    static constexpr int kDescriptionLimit = 55;

    explicit CDetailedWnd(QWidget* parent = nullptr);

    // The stored items fill the first rows, as loaded and as edited; the editor goes to the
    // first cell.
    void load(const std::vector<DetailItem>& items);
    // Stores the cell under the editor when it was modified; false (beep, message, focus kept)
    // when its text is refused.
    bool storeCell();
    // Stores the current cell, then moves the editor; false when the store was refused or
    // the cell does not exist.
    bool selectCell(int row, int column);
    bool moveNext();
    bool movePrevious();
    // Empties every row ("C&lear"); nothing is written until the dialog's OK.
    void clearAll();

    // The non-empty rows in grid order, as they are saved.
    std::vector<DetailItem> compacted() const;
    const std::array<DetailItem, kRows>& rows() const { return m_rows; }
    bool changed() const { return m_rows != m_loaded; }
    bool cleared() const { return m_cleared; }
    std::int64_t total() const;
    int currentRow() const { return m_row; }
    int currentColumn() const { return m_column; }
    int topRow() const { return m_top; }
    CFieldEdit* editor() const { return m_edit; }
    CMessageBalloon* balloon() const { return m_balloon; }
    // Column edges in viewport pixels: x of the column's left edge, and its width.
    int columnLeft(int column) const;
    int columnWidth(int column) const;
    static int rowHeight();
    QRect cellRect(int row, int column) const;

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

    // Told after every stored amount, load and clear.
    std::function<void()> onTotalChanged;

    // The amount refusal, naming both bounds.
    static std::string amountRangeMessage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool storeDate(const std::string& text);
    bool storeAmount(const std::string& text);
    void refuse(const std::string& message);
    void placeEditor();
    void scrollToRow(int row);
    void setTop(int top);
    void paintRow(QPainter& painter, int row) const;
    std::string cellText(int row, int column) const;

    std::array<DetailItem, kRows> m_rows;
    std::array<DetailItem, kRows> m_loaded;
    int m_row = 0;
    int m_column = 0;
    int m_top = 0;
    bool m_cleared = false;
    CFieldEdit* m_edit;
    CMessageBalloon* m_balloon;
};

} // namespace qv
