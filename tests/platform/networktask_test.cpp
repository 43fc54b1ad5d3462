// A network job runs off the window's thread: the window's thread keeps handling its events
// while the job runs, the task's window shows the job's progress, and Cancel or the deadline
// reach the job through its stop flag.
#include "platform/networktask.h"

#include "platform/dialogs.h"

#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Waits on the job's thread until `done` or the stop flag; answers whether `done` came first.
bool waitFor(const std::atomic<bool>& done, const pf::NetworkJob& job) {
    while (!done && !job.stopped())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done;
}

class NetworkTaskTest : public ::testing::Test {
protected:
    void TearDown() override { pf::setNetworkTaskHook({}); }
};

// The job waits for a timer of the window's thread: it ends only because that thread goes on
// handling events while the job runs (else the deadline would end it as overdue).
TEST_F(NetworkTaskTest, TheWindowsThreadKeepsHandlingEvents) {
    std::atomic<bool> ticked{false};
    bool jobOffThread = false;
    QTimer::singleShot(50, [&ticked] { ticked = true; });
    const QThread* windowThread = QThread::currentThread();
    const auto outcome = pf::NetworkTask::run("Test", "Waiting", 20000, [&](pf::NetworkJob& job) {
        jobOffThread = QThread::currentThread() != windowThread;
        EXPECT_TRUE(waitFor(ticked, job));
    });
    EXPECT_EQ(pf::NetworkTask::Done, outcome);
    EXPECT_TRUE(jobOffThread);
}

// Cancel stops a job that would otherwise run to the deadline; the window showed the progress
// the job reported before.
TEST_F(NetworkTaskTest, CancelStopsTheJobAndTheWindowShowsItsProgress) {
    std::atomic<bool> reported{false};
    int shown = -1;
    pf::setNetworkTaskHook([&](QDialog& window) {
        QTimer::singleShot(0, &window, [&] {
            while (!reported)
                QThread::msleep(5);
            QTimer::singleShot(250, &window, [&] {
                shown = window.findChild<QProgressBar*>()->value();
                pf::dlgItemAs<QPushButton>(&window, 2)->click();
            });
        });
    });
    bool stopSeen = false;
    const auto outcome = pf::NetworkTask::run("Test", "Waiting", 60000, [&](pf::NetworkJob& job) {
        job.setProgress(250, 1000);
        reported = true;
        const std::atomic<bool> never{false};
        stopSeen = !waitFor(never, job);
    });
    EXPECT_EQ(pf::NetworkTask::Cancelled, outcome);
    EXPECT_TRUE(stopSeen);
    EXPECT_EQ(250, shown); // in thousandths
}

TEST_F(NetworkTaskTest, TheDeadlineStopsAJobThatRunsOn) {
    bool stopSeen = false;
    const auto outcome = pf::NetworkTask::run("Test", "Waiting", 300, [&](pf::NetworkJob& job) {
        const std::atomic<bool> never{false};
        stopSeen = !waitFor(never, job);
    });
    EXPECT_EQ(pf::NetworkTask::Overdue, outcome);
    EXPECT_TRUE(stopSeen);
}

} // namespace
