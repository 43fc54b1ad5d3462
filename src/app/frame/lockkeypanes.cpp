/*
 * Adds three fixed-width labels to the status bar's permanent area, each showing its lock key's
 * word while that key is on. The constructor reads the keys once; later changes show only when
 * refresh is called again.
 */
#include "app/frame/lockkeypanes.h"

#include <QLabel>
#include <QStatusBar>

namespace qv {
namespace {

// kKeys and kWords run in the same order, and text() indexes the panes by the LockKey value, so
// Caps, Num and Scroll must convert to 0, 1 and 2.
constexpr pf::LockKey kKeys[] = {pf::LockKey::Caps, pf::LockKey::Num, pf::LockKey::Scroll};
constexpr const char* kWords[] = {"CAP", "NUM", "SCRL"};

} // namespace

CLockKeyPanes::CLockKeyPanes(QStatusBar* bar) {
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        auto* pane = new QLabel;
        pane->setObjectName(QString::fromLatin1(kWords[i]));
        pane->setAlignment(Qt::AlignCenter);
        // As wide as its word with a little room, whether the word shows or not.
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(kWords[i])) +
                            12);
        bar->addPermanentWidget(pane);
        m_panes[i] = pane;
    }
    refresh();
}

void CLockKeyPanes::refresh() {
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const QString word = pf::lockKeyOn(kKeys[i]) ? QString::fromLatin1(kWords[i]) : QString();
        // Text is set only when it changed, so a refresh with no change leaves the panes alone.
        if (m_panes[i]->text() != word)
            m_panes[i]->setText(word);
    }
}

QString CLockKeyPanes::text(pf::LockKey key) const {
    return m_panes[std::size_t(key)]->text();
}

} // namespace qv
