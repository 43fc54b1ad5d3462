#pragma once

#include "platform/pfexport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class QDialog;

namespace pf {

// What a network job running on a worker thread shares with the window waiting for it: the
// stop flag it must watch (pass it to HttpRequest::stop) and the progress it reports.
class PF_EXPORT NetworkJob final {
public:
    const std::atomic<bool>& stop() const { return m_stop; }
    bool stopped() const { return m_stop.load(); }
    // Bytes done of a total (total 0: unknown); safe from any thread.
    void setProgress(std::int64_t done, std::int64_t total);
    std::int64_t done() const { return m_done.load(); }
    std::int64_t total() const { return m_total.load(); }
    void requestStop() { m_stop = true; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_done{0};
    std::atomic<std::int64_t> m_total{0};
};

// Runs a network job off the window's thread. While it runs an application-modal window shows
// what is happening, a progress bar and Cancel; the window's thread keeps handling events, so
// the program repaints and the window can be moved. Cancel, closing the window or the deadline
// passing set the job's stop flag; run() returns once the job has ended, which a job that
// watches the flag does at once.
class PF_EXPORT NetworkTask final {
public:
    enum Outcome { Done, Cancelled, Overdue };
    using Work = std::function<void(NetworkJob& job)>;

    static Outcome run(const std::string& title, const std::string& text, int deadlineMs,
                       const Work& work);
};

// Test hook: called with the task's window once it is up (a test presses Cancel through it).
// The window's Cancel button has the control id 2.
using NetworkTaskHook = std::function<void(QDialog&)>;
PF_EXPORT void setNetworkTaskHook(NetworkTaskHook hook);

} // namespace pf
