#pragma once

#include "tallyfeed/sale.h"

#include <QDialog>

#include <vector>

class QTableWidget;

namespace tf {

// "Import GainsKeeper Data" (dialog 1001): one unchecked row per sale. Yes with no row
// checked says so and stays open; otherwise the unchecked sales leave the list and the dialog
// ends with OK. No ends it without touching the list.
class CSelectionDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kList = 1003;
    static constexpr int kSelectAll = 1006;
    static constexpr int kClearAll = 1007;
    static constexpr int kYes = 1;
    static constexpr int kNo = 2;

    CSelectionDlg(std::vector<Sale>& sales, QWidget* parent = nullptr);
    QTableWidget& list() { return *m_list; }

private:
    void fill();
    void setAllChecked(bool checked);
    void onYes();

    std::vector<Sale>& m_sales;
    QTableWidget* m_list;
};

} // namespace tf
