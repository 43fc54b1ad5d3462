#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QSplitter;
class QWidget;

namespace pf {
class MsgTarget;
}

namespace qv {

class CommandTable;
class CommandTarget;

// The one owner of the views in the main window's splitter: the main view in the upper row
// (interview, form view, forms explorer, report view) and the window-panes view in the lower
// row. It knows which of the two is active (the one the keyboard focus is in, the main view
// by default) and points the command table at that view's commands.
class ViewManager final : public QObject {
    Q_OBJECT
public:
    ViewManager(QSplitter* splitter, CommandTable& commands);

    // Puts a view into the upper row. The old main view is deleted once control is back in the
    // event loop, unless its property "qvKeepView" is true (a view its owner shows again
    // later); then it is only hidden. `target`, or the view itself when it is a CommandTarget,
    // takes the commands while the view is active.
    void setMainView(QWidget* view, CommandTarget* target = nullptr);
    QWidget* mainView() const { return m_main; }
    void setPaneView(QWidget* panes);
    // The panes view, or null while it has not been needed yet.
    QWidget* paneView() const { return m_panes; }
    // The panes are made on first use: `make` builds them (and hands them to setPaneView) the
    // first time ensurePaneView is called.
    void setPaneFactory(std::function<QWidget*()> make) { m_makePanes = std::move(make); }
    QWidget* ensurePaneView();

    // The view the keyboard focus is in; the main view when the focus is elsewhere.
    QWidget* activeView() const;
    // Views that store a field being edited: the form view, the interview view and the panes.
    // Any other view (explorer, report) has nothing to store.
    static bool storesFields(QWidget* view);
    // UM_COMMIT_FIELD to the active view when it stores fields; 1 when there is none.
    long commitActive(unsigned long wparam, long lparam) const;

    // The upper row's share of the height: 0.45 with the panes shown, 1 without, 0 when the
    // panes fill the window (zoomed).
    void setUpperShare(double share);
    double upperShare() const { return m_share; }
    // Called whenever the main view changed.
    std::function<void(QWidget*)> onMainViewChanged;

private:
    void focusMoved(QWidget* now);
    void applyShare();
    void updateTarget();

    QSplitter* m_splitter;
    CommandTable& m_commands;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_panes;
    std::function<QWidget*()> m_makePanes;
    CommandTarget* m_mainTarget = nullptr;
    bool m_panesActive = false;
    double m_share = 1.0;
};

} // namespace qv
