#include "tallyfeed/selectiondlg.h"

#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tallyfeed/saletext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tf {
namespace {

struct Column {
    const char* caption;
    int width; // 0: what the list has left
};
constexpr Column kColumns[] = {{"Name", 0},
                               {"Acquired", 78},
                               {"Sold", 78},
                               {"Purchase Price(Basis)", 128},
                               {"Sales Proceeds", 98},
                               {"Wash Sale", 78}};
constexpr int kFixedWidths = 460;
constexpr int kListWidth = 640;

QPushButton* button(QWidget* parent, const char* text, int id) {
    auto* b = new QPushButton(text, parent);
    pf::setCtrlId(b, id);
    return b;
}

} // namespace

CSelectionDlg::CSelectionDlg(std::vector<Sale>& sales, QWidget* parent)
    : QDialog(parent), m_sales(sales), m_list(new QTableWidget(this)) {
    setWindowTitle("Import GainsKeeper Data");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("The data shown below has been retrieved from GainsKeeper.", this));
    layout->addWidget(new QLabel("Please check the items you wish to import.", this));
    pf::setCtrlId(m_list, kList);
    layout->addWidget(m_list);
    auto* selectRow = new QHBoxLayout;
    QPushButton* selectAll = button(this, "Select All", kSelectAll);
    QPushButton* clearAll = button(this, "Clear All", kClearAll);
    selectRow->addWidget(selectAll);
    selectRow->addWidget(clearAll);
    selectRow->addStretch();
    layout->addLayout(selectRow);
    layout->addWidget(
        new QLabel("Would you like to import this data into the currently-open return?", this));
    auto* answerRow = new QHBoxLayout;
    answerRow->addStretch();
    QPushButton* yes = button(this, "&Yes", kYes);
    QPushButton* no = button(this, "&No", kNo);
    // Enter answers the question; the focused button still takes Space.
    for (QPushButton* b : {selectAll, clearAll, yes, no})
        b->setAutoDefault(false);
    yes->setDefault(true);
    answerRow->addWidget(yes);
    answerRow->addWidget(no);
    layout->addLayout(answerRow);
    connect(selectAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(clearAll, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    connect(yes, &QPushButton::clicked, this, &CSelectionDlg::onYes);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

void CSelectionDlg::fill() {
    const int count = int(std::size(kColumns));
    m_list->setColumnCount(count);
    m_list->setRowCount(int(m_sales.size()));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows move between the rows; Tab goes on to the buttons.
    m_list->setTabKeyNavigation(false);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    for (int c = 0; c < count; ++c) {
        auto* header = new QTableWidgetItem(kColumns[c].caption);
        header->setTextAlignment(Qt::AlignCenter);
        m_list->setHorizontalHeaderItem(c, header);
        // A caption wider than its column in this font widens the column.
        const int width = kColumns[c].width ? kColumns[c].width : kListWidth - kFixedWidths;
        m_list->setColumnWidth(c, std::max(width, m_list->horizontalHeader()->sectionSizeHint(c)));
    }
    int total = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < count; ++c)
        total += m_list->columnWidth(c);
    m_list->setMinimumWidth(total);
    for (int r = 0; r < int(m_sales.size()); ++r) {
        const Sale& s = m_sales[std::size_t(r)];
        const std::string texts[] = {s.description,
                                     s.acquiredVarious
                                         ? "Various"
                                         : dateText(s.acquiredYear, s.acquiredMonth, s.acquiredDay),
                                     dateText(s.soldYear, s.soldMonth, s.soldDay),
                                     moneyText(s.basis),
                                     moneyText(s.salesPrice),
                                     s.washSale ? "TRUE" : "FALSE"};
        for (int c = 0; c < count; ++c) {
            auto* item = new QTableWidgetItem(pf::toQt(texts[c]));
            item->setTextAlignment(Qt::AlignCenter);
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            m_list->setItem(r, c, item);
        }
    }
}

void CSelectionDlg::setAllChecked(bool checked) {
    for (int r = 0; r < m_list->rowCount(); ++r)
        m_list->item(r, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CSelectionDlg::onYes() {
    std::vector<Sale> picked;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        if (m_list->item(r, 0)->checkState() == Qt::Checked)
            picked.push_back(m_sales[std::size_t(r)]);
    }
    if (picked.empty()) {
        pf::messageBox("You have not selected any items to import!",
                       pf::MB_OK | pf::MB_ICONWARNING);
        return;
    }
    m_sales = std::move(picked);
    accept();
}

} // namespace tf
