/*
 * Shows the history in a list widget, one line per listed entry, drawn by a private delegate as a
 * picture and a bold title on a cream background. Refill rebuilds every line from the history,
 * skips entries that isListed rejects, and stores on each line its history index and whether it is
 * an interview page. A double click or Enter calls onChoose with that stored index, so the
 * callback gets history positions, not row numbers, which differ once entries are skipped.
 */
#include "app/frame/historypane.h"

#include "core/historylist.h"
#include "core/programbitmaps.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/text.h"

#include <quorva/formmanager.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qv {
namespace {

const QColor kBackground(239, 231, 214);
// kIndexRole holds the entry's position in the history; kPageRole holds whether the entry is an
// interview page, which picks picture "305" over "303".
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kPageRole = Qt::UserRole + 2;
constexpr int kTextLeft = 15;

// Each line: the small picture, then the title 15 pixels from the left; the selected line in
// white on the highlight colour.
class LineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? option.palette.highlight().color() : kBackground);
        const QPixmap picture = programPixmap(index.data(kPageRole).toBool() ? "305" : "303",
                                              p->device()->devicePixelRatioF());
        // The size is in logical pixels so that the picture is centred the same at any device
        // pixel ratio: a 16-pixel picture in a 20-pixel row is drawn 2 pixels down.
        const QSizeF size = picture.deviceIndependentSize();
        p->drawPixmap(QPointF(option.rect.left() + 1,
                              option.rect.top() + (option.rect.height() - size.height()) / 2),
                      picture);
        p->setFont(option.font);
        p->setPen(selected ? Qt::white : Qt::black);
        // The title starts 15 pixels past the picture's width, measured from the row's left: a
        // 16-pixel picture puts the text at 31.
        const int left = int(size.width()) + kTextLeft;
        p->drawText(option.rect.adjusted(left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QFontMetrics fm(option.font);
        // Rows follow the font's line height but are never shorter than 14 pixels.
        return {100, std::max(fm.height() + fm.leading(), 14)};
    }
};

} // namespace

CHistoryPane::CHistoryPane(HistoryList& history, const CModuleList& modules, QWidget* parent)
    : QWidget(parent), m_history(history), m_modules(modules), m_list(new QListWidget(this)) {
    pf::setCtrlId(this, 113);
    pf::setCtrlId(m_list, 1214);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    m_list->setFont(font);
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, kBackground);
    m_list->setPalette(pal);
    m_list->setItemDelegate(new LineDelegate(m_list));
    // The filter on the list catches Enter before the list's own key handling does.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CHistoryPane::choose);
}

bool CHistoryPane::isListed(const HistoryEntry& entry) const {
    // Titles are compared upper-cased, so these two names are dropped in any mix of case.
    const std::string title = pf::upper(entry.title);
    if (title.find("FORMS EXPLORER") != std::string::npos ||
        title.find("AUDIT-GLUE") != std::string::npos)
        return false;
    // Entries of any other kind are listed once past the title check. An interview page needs its
    // page and, when its context names a module, a form copy that still exists there.
    if (entry.kind != HistoryEntry::InterviewPage)
        return true;
    if (!entry.page)
        return false;
    const CopyContext& context = entry.page->copyContext;
    // A context with module 0 needs no further check.
    if (context.module == 0)
        return true;
    CTaxModule* module = m_modules.GetByNumber(context.module);
    // The module number must still resolve, and to a module whose name matches the entry's,
    // compared case-insensitively; otherwise the entry is treated as gone.
    if (!module || !pf::iequals(module->GetModuleName(), entry.module))
        return false;
    CFormManager* fm = module->formManager();
    return fm && fm->FindFormCopy(context.form, context.copy) != nullptr;
}

void CHistoryPane::Refill() {
    m_list->clear();
    for (std::size_t i = 0; i < m_history.size(); ++i) {
        const HistoryEntry& entry = m_history.at(i);
        if (!isListed(entry))
            continue;
        auto* item = new QListWidgetItem(pf::toQt(entry.title), m_list);
        item->setData(kIndexRole, int(i));
        item->setData(kPageRole, entry.kind == HistoryEntry::InterviewPage);
    }
    // The newest lines in sight.
    const int top = int(m_history.size()) - 5;
    if (top >= 0 && top < m_list->count())
        m_list->scrollToItem(m_list->item(top), QAbstractItemView::PositionAtTop);
}

std::vector<int> CHistoryPane::listedIndexes() const {
    std::vector<int> indexes;
    for (int row = 0; row < m_list->count(); ++row)
        indexes.push_back(m_list->item(row)->data(kIndexRole).toInt());
    return indexes;
}

void CHistoryPane::choose(QListWidgetItem* item) {
    // A null item, as from Enter with no current line, or an unset callback does nothing.
    if (item && onChoose)
        onChoose(item->data(kIndexRole).toInt());
}

bool CHistoryPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter is consumed here, so the list, and any default button above it, never gets it;
        // other keys pass on.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose(m_list->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
