#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace qv {

// The autosave timer of the main frame. Every three minutes a modified return is offered for
// saving (dialog 155), or saved silently once the user chose "Save my work automatically";
// while another dialog is open the offer waits and the timer tries again after ten seconds.
// What it asks of the program goes through hooks, so tests drive it with tick() alone.
class AutoSaver final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 180000;
    static constexpr int kRetryMs = 10000;

    struct Hooks {
        std::function<bool()> documentModified; // an open return with unsaved changes
        std::function<bool()> documentUntitled;
        std::function<bool()> autoSaveOn;   // the application's DATA/AUTOSAVE switch
        std::function<bool()> canShowOffer; // active, not minimized, no dialog open
        std::function<void()> save;         // the Save command 57603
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

private:
    void saveSilently();
    void offer();

    Hooks m_hooks;
    QTimer* m_timer;
    int m_choice = 0;
    bool m_busy = false;
};

} // namespace qv
