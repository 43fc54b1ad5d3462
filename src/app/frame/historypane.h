#pragma once

#include <QWidget>

#include <functional>

class CModuleList;
class QListWidget;
class QListWidgetItem;

namespace qv {

class HistoryList;
struct HistoryEntry;

// The history pane: the visited places, oldest first, as lines with a small picture (an
// interview page or a form) and the entry's title. Places that no longer exist, and the
// explorer's and audit glue's own entries, are left out.
class CHistoryPane final : public QWidget {
    Q_OBJECT
public:
    CHistoryPane(HistoryList& history, const CModuleList& modules, QWidget* parent = nullptr);

    // Empties the list and fills it again from the history.
    void Refill();
    QListWidget* list() const { return m_list; }
    // The history index of each listed line, top to bottom.
    std::vector<int> listedIndexes() const;
    // Whether an entry is listed at all.
    bool isListed(const HistoryEntry& entry) const;

    // A line was chosen (double click or Enter) with the history index of its entry.
    std::function<void(int index)> onChoose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(QListWidgetItem* item);

    HistoryList& m_history;
    const CModuleList& m_modules;
    QListWidget* m_list;
};

} // namespace qv
