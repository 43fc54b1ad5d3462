#pragma once

#include <QListWidget>

namespace qv {

// The steps panel's list of topics. It knows its widest row without laying out the text of
// every row: the panel's width follows that row, and the list is made on every start.
class StepsList final : public QListWidget {
public:
    using QListWidget::QListWidget;

    // The width the item delegate asks for the widest row; 0 without rows.
    int widestRowWidth() const;
};

} // namespace qv
