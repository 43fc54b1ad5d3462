#include "views/stepslist.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <map>
#include <vector>

namespace qv {
namespace {

// A row's width summed from its characters' own advances misses kerning and rounding: far
// less than a pixel per character, so a row narrower than the widest of its font by more
// than one pixel for every two characters of either cannot be the widest once laid out.
int slack(int characters) {
    return 4 + characters / 2;
}

// Summing cached advances character by character; shaping every row's text as a whole is
// what measuring it through the delegate costs.
class AdvanceSum {
public:
    explicit AdvanceSum(const QFont& font) : m_metrics(font) {}
    int operator()(const QString& text) {
        qreal sum = 0;
        for (QChar c : text) {
            auto it = m_advances.find(c);
            if (it == m_advances.end())
                it = m_advances.insert(c, m_metrics.horizontalAdvance(c));
            sum += *it;
        }
        return qRound(sum);
    }

private:
    QFontMetricsF m_metrics;
    QHash<QChar, qreal> m_advances;
};

} // namespace

int StepsList::widestRowWidth() const {
    ensurePolished();
    // The delegate shapes a row's text to measure it, which is what makes measuring every row
    // slow: rows are first compared by summed character advances within each font.
    struct Row {
        QString fontKey;
        int advance = 0;
        int characters = 0;
    };
    std::vector<Row> rows(static_cast<std::size_t>(count()));
    std::map<QString, AdvanceSum> sums;
    std::map<QString, Row> widestOfFont;
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem* entry = item(row);
        const QVariant own = entry->data(Qt::FontRole);
        const QFont font =
            own.isValid() ? qvariant_cast<QFont>(own).resolve(this->font()) : this->font();
        Row& r = rows[std::size_t(row)];
        r.fontKey = font.key();
        r.characters = int(entry->text().size());
        r.advance = sums.try_emplace(r.fontKey, font).first->second(entry->text());
        Row& widest = widestOfFont[r.fontKey];
        if (r.advance > widest.advance)
            widest = r;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    for (int row = 0; row < count(); ++row) {
        const Row& r = rows[std::size_t(row)];
        const Row& widest = widestOfFont[r.fontKey];
        if (r.advance + slack(std::max(r.characters, widest.characters)) < widest.advance)
            continue;
        const QModelIndex index = indexFromItem(item(row));
        if (QAbstractItemDelegate* delegate = itemDelegateForIndex(index))
            width = std::max(width, delegate->sizeHint(option, index).width());
    }
    return width;
}

} // namespace qv
