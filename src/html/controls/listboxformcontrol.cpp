/*
 * A list box for SELECT with MULTIPLE or a SIZE of 2 or more. The parser adds the options, then
 * textComplete works out the initial selection and fills the window. applySelection also keeps the
 * rows in m_selection, so a control without a window still reports and prints its state. A control
 * with a window reads its selection back from the widget.
 */
#include "html/controls/listboxformcontrol.h"

#include "html/parser/htmltokens.h"
#include "platform/dc.h"
#include "platform/text.h"

#include <QListWidget>

#include <algorithm>

bool CListBoxFormControl::multiple() const {
    return attribute(qv::att::MULTIPLE) != nullptr;
}

int CListBoxFormControl::rows() const {
    // Without SIZE, a multiple list shows 4 rows and a single-selection list 2.
    return numberAttribute(qv::att::SIZE, multiple() ? 4 : 2);
}

QWidget* CListBoxFormControl::makeWindow(QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setUniformItemSizes(true);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(2);
    l->setSelectionMode(multiple() ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
    return l;
}

void CListBoxFormControl::textComplete() {
    m_initial.clear();
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        if (!m_options[i].selected)
            continue;
        // A single-selection list keeps the last option marked selected: with options 1 and 3
        // marked, the selection is row 3. When none is marked, row 0 is chosen below.
        if (multiple())
            m_initial.push_back(int(i));
        else
            m_initial.assign(1, int(i));
    }
    if (m_initial.empty() && !m_options.empty())
        m_initial.push_back(0);
    if (auto* l = static_cast<QListWidget*>(m_window)) {
        // Rows as high as the control font's lines, so that SIZE rows fill the box that
        // SizeToFont measured.
        pf::Dc dc;
        selectControlFont(dc);
        const int rowHeight = dc.textMetrics().height;
        for (const Option& o : m_options) {
            auto* item = new QListWidgetItem(pf::toQt(o.text), l);
            item->setSizeHint(QSize(dc.textExtent(o.text).cx + 4, rowHeight));
        }
    }
    applySelection(m_initial);
}

void CListBoxFormControl::applySelection(const std::vector<int>& rows) {
    m_selection = rows;
    auto* l = static_cast<QListWidget*>(m_window);
    if (!l)
        return;
    l->clearSelection();
    for (int r : rows) {
        // Rows past the end are skipped, because item returns null for them.
        if (QListWidgetItem* item = l->item(r))
            item->setSelected(true);
    }
    if (!rows.empty())
        l->setCurrentRow(rows.back(), QItemSelectionModel::NoUpdate);
    l->scrollToTop();
}

std::vector<int> CListBoxFormControl::selection() const {
    auto* l = static_cast<QListWidget*>(m_window);
    if (!l)
        return m_selection;
    std::vector<int> rows;
    for (int r = 0; r < l->count(); ++r) {
        if (l->item(r)->isSelected())
            rows.push_back(r);
    }
    return rows;
}

void CListBoxFormControl::Reset() {
    applySelection(m_initial);
}

void CListBoxFormControl::SizeToFont(pf::Dc& dc) {
    selectControlFont(dc);
    std::size_t longest = 0;
    for (const Option& o : m_options)
        longest = std::max(longest, o.text.size());
    // The width is the longest option in characters, capped at 200, times the width of "A", plus
    // 15. For example, 10 characters at 7 pixels give 85.
    m_width = int(std::min<std::size_t>(longest, 200)) * dc.textExtent("A").cx + 15;
    m_height = rows() * dc.textMetrics().height + 4;
}

void CListBoxFormControl::Print(pf::Dc& dc, int x, int y) {
    std::vector<std::string> lines;
    // Only the first rows() options are printed, as many as the box's height was measured for.
    for (std::size_t i = 0; i < m_options.size() && int(i) < rows(); ++i)
        lines.push_back(m_options[i].text);
    printFrame(dc, {x, y, x + m_width, y + m_height}, lines, false);
}
