#pragma once

#include <QFrame>
#include <QString>

#include <vector>

class QScrollBar;

namespace qv {

// The copies of one form kind under the kind's name: one root row, its children indented
// beneath it, one current row drawn selected. It looks and answers the keys and the mouse as a
// one-level tree does, but draws its rows itself: a page may hold several lists, and an item
// view with its model, header and viewport costs more to build than the rest of the page.
class CopyListBox final : public QFrame {
public:
    struct Row {
        QString text;
        int copyNumber = 0;
    };

    explicit CopyListBox(QWidget* parent);

    // Replaces every row; no row is current afterwards. The root starts expanded.
    void setRows(const QString& root, std::vector<Row> children);
    void clear();
    bool isEmpty() const { return m_root.isEmpty(); }

    // Rows are numbered as shown: 0 the root, 1.. its children while it is expanded.
    int rowCount() const;
    int childCount() const { return int(m_children.size()); }
    QString rowText(int row) const;
    // The copy number a child row stands for; 0 for the root, for "New Copy" and for none.
    int copyNumberAt(int row) const;
    // -1 when no row is current.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // Where a row is drawn, in the widget's coordinates (empty when scrolled out of sight).
    QRect rowRect(int row) const;
    int rowHeight() const;
    // The first row in sight; more rows than fit scroll.
    int firstVisibleRow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int indentation() const;
    int visibleRows() const;
    QRect rowsArea() const;
    int rowAt(const QPoint& point) const;
    bool onRootArrow(const QPoint& point) const;
    void moveTo(int row);
    void currentChanged();
    void ensureVisible(int row);
    void updateScrollBar();
    void drawRow(QPainter& painter, int row, const QRect& rect) const;
    void drawArrow(QPainter& painter, const QRect& rect) const;
    void drawFocus(QPainter& painter, const QRect& item, bool selected,
                   QPalette::ColorGroup group) const;

    QString m_root;
    std::vector<Row> m_children;
    int m_current = -1;
    bool m_selected = false; // a row made current on coming in is not selected
    bool m_expanded = true;
    QScrollBar* m_bar = nullptr; // made the first time the rows do not fit
};

} // namespace qv
