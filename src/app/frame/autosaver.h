#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTimer;

namespace qv {

// The autosave timer of the main frame. Every three minutes a modified return is offered for
// saving (dialog 155), or saved silently once the user chose "Save my work automatically";
// while another dialog is open the offer waits and the timer tries again after ten seconds.
// A window of its own (the offer, or the name asked for an untitled return) also waits until
// the user has stopped typing and clicking for kQuietMs: opened mid-typing it would take the
// keys meant for a field. What it asks of the program goes through hooks, so tests drive it
// with tick() alone.
class AutoSaver final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 180000;
    static constexpr int kRetryMs = 10000;
    static constexpr qint64 kQuietMs = 15000;

    struct Hooks {
        std::function<bool()> documentModified; // an open return with unsaved changes
        std::function<bool()> documentUntitled;
        std::function<bool()> autoSaveOn;   // the application's DATA/AUTOSAVE switch
        std::function<bool()> canShowOffer; // active, not minimized, no dialog open
        std::function<void()> save;         // the Save command 57603
        // Milliseconds since the user last pressed a key or a mouse button; empty: the
        // saver's own watch of the application's input.
        std::function<qint64()> sinceInput;
    };

    explicit AutoSaver(QObject* parent = nullptr);
    // Until the hooks are set the timer does nothing.
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // One firing of the timer.
    void tick();
    // The frame's copy of DATA/AUTOSAVEDLG; a new return clears it (not the setting).
    int autoSaveDialogChoice() const { return m_choice; }
    void setAutoSaveDialogChoice(int choice) { m_choice = choice; }
    // The timer's current period; 0 while it is stopped.
    int interval() const;
    QTimer* timer() const { return m_timer; }

    // The offer itself (dialog 155): true for Yes; `saveAutomatically` is the check box.
    static bool ShowOffer(bool& saveAutomatically);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveSilently();
    void offer();
    // No key or click for kQuietMs: a window may open without taking the user's typing.
    bool userQuiet() const;
    void retrySoon();

    Hooks m_hooks;
    QTimer* m_timer;
    QElapsedTimer m_lastInput; // invalid until the first key or click
    int m_choice = 0;
    bool m_busy = false;
};

} // namespace qv
