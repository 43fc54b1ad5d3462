/*
 * Runs the work on its own thread while the calling thread spins a local event loop and, in a
 * widget application, shows a modal TaskWindow. A 100 ms timer refreshes the progress bar from the
 * shared NetworkJob and sets its stop flag once the deadline passes. Cancel sets the same flag
 * through reject(). The loop quits when the thread finishes.
 */
#include "platform/networktask.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace pf {
namespace {

// A single hook for the whole process: setNetworkTaskHook replaces it, and run() reads it once its
// window is shown.
NetworkTaskHook& hookSlot() {
    static NetworkTaskHook hook;
    return hook;
}

// The window of a running task; closing it counts as Cancel.
class TaskWindow final : public QDialog {
public:
    TaskWindow(const std::string& title, const std::string& text, NetworkJob& job)
        : QDialog(QApplication::activeWindow()), m_job(job), m_text(new QLabel(this)),
          m_bar(new QProgressBar(this)) {
        setWindowTitle(QString::fromStdString(title));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        m_text->setText(QString::fromStdString(text));
        m_text->setWordWrap(true);
        layout->addWidget(m_text);
        // The range 0..0 makes the bar a busy indicator until showProgress learns a total.
        m_bar->setRange(0, 0);
        layout->addWidget(m_bar);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        setCtrlId(cancel, 2);
        layout->addWidget(cancel, 0, Qt::AlignRight);
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
        setMinimumWidth(360);
    }
    void reject() override {
        // A second Cancel, or one after the deadline already stopped the job, changes nothing, so
        // an overdue job is never reported as cancelled.
        if (m_job.stopped())
            return;
        m_job.requestStop();
        m_cancelled = true;
        m_text->setText(QStringLiteral("Cancelling..."));
    }
    bool cancelled() const { return m_cancelled; }
    void showProgress() {
        const std::int64_t total = m_job.total();
        if (total <= 0)
            return;
        m_bar->setRange(0, 1000);
        // Per-mille of the total, capped at 1000; e.g. done 250 of total 2000 gives 125.
        m_bar->setValue(int(std::min<std::int64_t>(1000, m_job.done() * 1000 / total)));
    }

private:
    NetworkJob& m_job;
    QLabel* m_text;
    QProgressBar* m_bar;
    bool m_cancelled = false;
};

} // namespace

NetworkTask::Outcome NetworkTask::run(const std::string& title, const std::string& text,
                                      int deadlineMs, const Work& work) {
    NetworkJob job;
    std::unique_ptr<QThread> thread(QThread::create([&job, &work] { work(job); }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<TaskWindow> window;
    // Only a widget application gets a window; otherwise run() just waits on the loop.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        window = std::make_unique<TaskWindow>(title, text, job);
    bool overdue = false;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (window)
            window->showProgress();
        if (!job.stopped() && clock.elapsed() >= deadlineMs) {
            overdue = true;
            job.requestStop();
        }
    });
    tick.start(100);
    thread->start();
    if (window) {
        // A wait cursor of the caller would hide that Cancel can be pressed.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        window->show();
        if (const NetworkTaskHook& hook = hookSlot()) {
            QPointer<QDialog> guard(window.get());
            QTimer::singleShot(0, window.get(), [guard, hook] {
                if (guard)
                    hook(*guard);
            });
        }
    }
    // If the thread ended before this point, its finished signal already fired while the loop was
    // not running, and exec() would never return.
    if (!thread->isFinished())
        loop.exec();
    // The thread must have fully returned before job and work, which its lambda refers to, go out
    // of scope.
    thread->wait();
    if (window)
        QApplication::restoreOverrideCursor();
    if (window && window->cancelled())
        return Cancelled;
    return overdue ? Overdue : Done;
}

void setNetworkTaskHook(NetworkTaskHook hook) {
    hookSlot() = std::move(hook);
}

} // namespace pf
