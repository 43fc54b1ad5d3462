#pragma once

#include "platform/pfexport.h"

#include <atomic>
#include <cstdint>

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

} // namespace pf
