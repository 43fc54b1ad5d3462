/*
 * Runs the autosave timer. The constructor loads the remembered DATA/AUTOSAVEDLG choice, starts
 * the three-minute period and watches input across the whole application. Each tick asks the hooks
 * whether there is anything to save. With no remembered choice it shows the offer; with one it
 * saves silently. Either path waits until the user is quiet, and when it must wait the timer
 * switches to the ten-second retry period until a save or an offer puts the full period back.
 * While m_busy is set, a tick that fires during a dialog or a save returns without acting.
 */
#include "app/frame/autosaver.h"

#include "core/appsettings.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr const char* kUntitledAutoSave =
    "AutoSave is turned on.\n\nHowever, the currently open return has not been given a "
    "filename. In the next dialog that appears, please specify a filename for the currently "
    "open return.";

} // namespace

AutoSaver::AutoSaver(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    // A nonzero choice means the user asked to be saved for without being asked again, so ticks go
    // straight to saveSilently.
    m_choice = settings::getInt("DATA", "AUTOSAVEDLG");
    connect(m_timer, &QTimer::timeout, this, &AutoSaver::tick);
    m_timer->start(kPeriodMs);
    // With no application instance no input is ever recorded, so m_lastInput stays invalid and
    // userQuiet counts the user as quiet.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool AutoSaver::eventFilter(QObject* watched, QEvent* event) {
    // Only presses, wheel turns and input-method text restart the quiet clock; mouse moves and
    // releases do not. The event is passed on, never consumed.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        m_lastInput.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AutoSaver::retrySoon() {
    // start() with the short interval changes the timer's period itself, so it keeps firing every
    // ten seconds until a save or an offer calls start(kPeriodMs) again.
    m_timer->start(kRetryMs);
}

bool AutoSaver::userQuiet() const {
    // A hooked sinceInput replaces the built-in watch: 20000 ms since the last input counts as
    // quiet, 5000 does not.
    if (m_hooks.sinceInput)
        return m_hooks.sinceInput() >= kQuietMs;
    return !m_lastInput.isValid() || m_lastInput.elapsed() >= kQuietMs;
}

int AutoSaver::interval() const {
    return m_timer->isActive() ? m_timer->interval() : 0;
}

void AutoSaver::tick() {
    // Until setHooks has run, documentModified is empty and every tick returns here.
    if (!m_hooks.documentModified || !m_hooks.documentModified())
        return;
    // A busy saver does nothing. A remembered choice saves silently, and saveSilently checks the
    // AUTOSAVE switch itself. With no choice and the switch off nothing happens. Only no choice
    // with the switch on reaches the offer.
    if (m_busy || m_choice != 0 || !m_hooks.autoSaveOn()) {
        if (!m_busy && m_choice != 0)
            saveSilently();
        return;
    }
    offer();
}

void AutoSaver::saveSilently() {
    if (!m_hooks.autoSaveOn() || !m_hooks.documentModified())
        return;
    const bool untitled = m_hooks.documentUntitled();
    // An untitled return is saved through a message and a file dialog: windows of their own.
    if (untitled && !userQuiet()) {
        retrySoon();
        return;
    }
    // m_busy stays set across the message box and the save, whose dialogs let the timer fire again
    // underneath them.
    m_busy = true;
    if (untitled)
        pf::messageBox(kUntitledAutoSave, pf::MB_OK | pf::MB_ICONINFORMATION);
    m_hooks.save();
    m_timer->start(kPeriodMs);
    m_busy = false;
}

void AutoSaver::offer() {
    m_busy = true;
    // The timer is stopped while the offer is up, and both branches below restart it, with the
    // full or the retry period.
    m_timer->stop();
    if (m_hooks.canShowOffer() && userQuiet()) {
        bool automatically = m_choice != 0;
        if (ShowOffer(automatically)) {
            m_hooks.save();
            // Cancelling Save As leaves the choice unwritten.
            if (!m_hooks.documentUntitled()) {
                // A checked box on Yes writes 1 and an unchecked one writes 0; answering No writes
                // nothing.
                m_choice = automatically ? 1 : 0;
                settings::writeInt("DATA", "AUTOSAVEDLG", m_choice);
            }
        }
        m_timer->start(kPeriodMs);
    } else {
        retrySoon();
    }
    m_busy = false;
}

bool AutoSaver::ShowOffer(bool& saveAutomatically) {
    // A fresh dialog is built on each call. The check box is read back after it closes whatever
    // the answer, but offer uses that value only after Yes.
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Save your data"));
    pf::setCtrlId(&dialog, 155);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("It is a good idea to save your data from time "
                                                "to time. ")));
    layout->addWidget(new QLabel(QStringLiteral("Would you like to save your changes now?")));
    auto* check = new QCheckBox(
        QStringLiteral("Save my work automatically and do not display this message again."));
    pf::setCtrlId(check, 1018);
    check->setChecked(saveAutomatically);
    layout->addWidget(check);
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("&Yes"));
    auto* no = new QPushButton(QStringLiteral("&No"));
    pf::setCtrlId(yes, 1);
    pf::setCtrlId(no, 2);
    yes->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    // The question opens on its answer; the check box above it is one Shift+Tab away.
    yes->setFocus();
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, &dialog, &QDialog::reject);
    const bool accepted = pf::execDialog(dialog) == QDialog::Accepted;
    saveAutomatically = check->isChecked();
    return accepted;
}

} // namespace qv
