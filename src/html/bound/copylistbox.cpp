#include "html/bound/copylistbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Text stands this far inside its row, as an item view's focus margin leaves it.
int textMargin(const QStyle* style, const QWidget* widget) {
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

} // namespace

CopyListBox::CopyListBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void CopyListBox::setRows(const QString& root, std::vector<Row> children) {
    m_root = root;
    m_children = std::move(children);
    m_current = -1;
    m_selected = false;
    m_expanded = true;
    setAccessibleName(root);
    currentChanged();
    updateScrollBar();
    update();
}

// A reader of the screen hears the list by its root's label and the row it stands on.
void CopyListBox::currentChanged() {
    setAccessibleDescription(rowText(m_current));
}

void CopyListBox::clear() {
    setRows(QString(), {});
}

int CopyListBox::rowCount() const {
    if (m_root.isEmpty())
        return 0;
    return 1 + (m_expanded ? int(m_children.size()) : 0);
}

QString CopyListBox::rowText(int row) const {
    if (row == 0)
        return m_root;
    return row > 0 && row < rowCount() ? m_children[std::size_t(row - 1)].text : QString();
}

int CopyListBox::copyNumberAt(int row) const {
    return row > 0 && row < rowCount() ? m_children[std::size_t(row - 1)].copyNumber : 0;
}

void CopyListBox::setCurrentRow(int row) {
    const int current = row >= 0 && row < rowCount() ? row : -1;
    if (current == m_current && m_selected == (current >= 0))
        return;
    m_current = current;
    m_selected = current >= 0;
    currentChanged();
    if (current >= 0)
        ensureVisible(current);
    update();
}

void CopyListBox::setExpanded(bool expanded) {
    if (expanded == m_expanded || m_root.isEmpty())
        return;
    m_expanded = expanded;
    // A collapsed root hides its children: the current child gives way to the root.
    if (!expanded && m_current > 0) {
        m_current = 0;
        m_selected = true;
        currentChanged();
    }
    updateScrollBar();
    update();
}

// As an item view sizes a row of text: the font's height, rounded up.
int CopyListBox::rowHeight() const {
    return int(std::ceil(QFontMetricsF(font()).height()));
}

int CopyListBox::indentation() const {
    return style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this);
}

QRect CopyListBox::rowsArea() const {
    QRect area = contentsRect();
    if (m_bar && m_bar->isVisible())
        area.setRight(m_bar->x() - 1);
    return area;
}

int CopyListBox::visibleRows() const {
    return std::max(1, contentsRect().height() / std::max(1, rowHeight()));
}

int CopyListBox::firstVisibleRow() const {
    return m_bar && m_bar->isVisible() ? m_bar->value() : 0;
}

QRect CopyListBox::rowRect(int row) const {
    const int at = row - firstVisibleRow();
    if (row < 0 || row >= rowCount() || at < 0)
        return {};
    const QRect area = rowsArea();
    const QRect rect(area.left(), area.top() + at * rowHeight(), area.width(), rowHeight());
    return rect.top() > area.bottom() ? QRect() : rect;
}

int CopyListBox::rowAt(const QPoint& point) const {
    const QRect area = rowsArea();
    if (!area.contains(point))
        return -1;
    const int row = firstVisibleRow() + (point.y() - area.top()) / std::max(1, rowHeight());
    return row < rowCount() ? row : -1;
}

bool CopyListBox::onRootArrow(const QPoint& point) const {
    const QRect root = rowRect(0);
    return !root.isEmpty() && root.contains(point) && point.x() < root.left() + indentation();
}

void CopyListBox::updateScrollBar() {
    const int hidden = rowCount() - visibleRows();
    if (hidden <= 0) {
        if (m_bar)
            m_bar->hide();
        return;
    }
    if (!m_bar) {
        m_bar = new QScrollBar(Qt::Vertical, this);
        QObject::connect(m_bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    const QRect inside = contentsRect();
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_bar);
    m_bar->setGeometry(inside.right() + 1 - width, inside.top(), width, inside.height());
    m_bar->setRange(0, hidden);
    m_bar->setPageStep(visibleRows());
    m_bar->setSingleStep(1);
    m_bar->show();
}

void CopyListBox::ensureVisible(int row) {
    if (!m_bar || !m_bar->isVisible())
        return;
    if (row < m_bar->value())
        m_bar->setValue(row);
    else if (row >= m_bar->value() + visibleRows())
        m_bar->setValue(row - visibleRows() + 1);
}

void CopyListBox::moveTo(int row) {
    if (rowCount() == 0)
        return;
    setCurrentRow(std::clamp(row, 0, rowCount() - 1));
}

void CopyListBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = rowsArea();
    painter.setClipRect(area);
    for (int row = firstVisibleRow(); row < rowCount(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.isEmpty())
            break;
        drawRow(painter, row, rect);
    }
}

// The selected row is filled across its whole width, the branch space included, as an item
// view selecting whole rows draws it; the root carries its arrow in that space. The text
// stands where an item view lays it out: its baseline one ascent below the row's top.
void CopyListBox::drawRow(QPainter& painter, int row, const QRect& rect) const {
    const bool selected = row == m_current && m_selected;
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    if (selected)
        painter.fillRect(rect, palette().brush(group, QPalette::Highlight));
    if (row == 0)
        drawArrow(painter, QRect(rect.left(), rect.top(), indentation(), rect.height()));
    const QRect item = rect.adjusted(indentation() * (row == 0 ? 1 : 2), 0, 0, 0);
    const int margin = textMargin(style(), this);
    painter.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(QPointF(item.left() + margin, item.top() + QFontMetricsF(font()).ascent()),
                     rowText(row));
    if (row == m_current && hasFocus())
        drawFocus(painter, item, selected, group);
}

void CopyListBox::drawFocus(QPainter& painter, const QRect& item, bool selected,
                            QPalette::ColorGroup group) const {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = item;
    option.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    if (selected)
        option.state |= QStyle::State_Selected;
    option.backgroundColor =
        palette().color(group, selected ? QPalette::Highlight : QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void CopyListBox::drawArrow(QPainter& painter, const QRect& rect) const {
    QStyleOption option;
    option.initFrom(this);
    option.rect = rect;
    option.state |= QStyle::State_Item | QStyle::State_Children;
    if (m_expanded)
        option.state |= QStyle::State_Open;
    if (m_current == 0 && m_selected)
        option.state |= QStyle::State_Selected;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
}

void CopyListBox::keyPressEvent(QKeyEvent* event) {
    const int last = rowCount() - 1;
    const int current = std::max(0, m_current);
    switch (event->key()) {
    case Qt::Key_Up:
        moveTo(m_current < 0 ? 0 : current - 1);
        break;
    case Qt::Key_Down:
        moveTo(m_current < 0 ? 0 : current + 1);
        break;
    case Qt::Key_Home:
        moveTo(0);
        break;
    case Qt::Key_End:
        moveTo(last);
        break;
    case Qt::Key_PageUp:
        moveTo(current - visibleRows());
        break;
    case Qt::Key_PageDown:
        moveTo(current + visibleRows());
        break;
    case Qt::Key_Left:
        // A child goes up to the root; the root folds.
        if (current > 0)
            moveTo(0);
        else
            setExpanded(false);
        break;
    case Qt::Key_Right:
        if (current == 0 && !m_expanded)
            setExpanded(true);
        else if (current == 0)
            moveTo(1);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Asterisk:
        setExpanded(true);
        break;
    case Qt::Key_Minus:
        setExpanded(false);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void CopyListBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && onRootArrow(at)) {
        setExpanded(!m_expanded);
        return;
    }
    const int row = rowAt(at);
    if (row >= 0)
        setCurrentRow(row);
}

void CopyListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rowAt(at) == 0 && !onRootArrow(at))
        setExpanded(!m_expanded);
    else
        mousePressEvent(event);
}

void CopyListBox::wheelEvent(QWheelEvent* event) {
    if (!m_bar || !m_bar->isVisible()) {
        event->ignore();
        return;
    }
    const int steps = event->angleDelta().y() / 120;
    m_bar->setValue(m_bar->value() - steps * 3);
    event->accept();
}

void CopyListBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    updateScrollBar();
}

// Coming in by the keyboard with nothing current makes the root current, unselected, so that
// the arrows have somewhere to start.
void CopyListBox::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    if (m_current < 0 && rowCount() > 0 && event->reason() != Qt::MouseFocusReason) {
        m_current = 0;
        currentChanged();
    }
    update();
}

void CopyListBox::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
}

void CopyListBox::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateScrollBar();
}

} // namespace qv
