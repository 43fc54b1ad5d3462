/*
 * Keeps a job's progress in atomics, so any thread may report it.
 */
#include "platform/networkjob.h"

namespace pf {

void NetworkJob::setProgress(std::int64_t done, std::int64_t total) {
    m_total = total;
    m_done = done;
}

} // namespace pf
