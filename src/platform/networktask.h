#pragma once

#include "platform/networkjob.h"
#include "platform/pfexport.h"

#include <functional>
#include <string>

class QDialog;

namespace pf {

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
