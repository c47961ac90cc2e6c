/*
 * Holds a loop to a steady rate by sleeping until an absolute deadline that moves one period per
 * call.
 */
#include "tools/kxshell/FramePacer.h"

#include <thread>

namespace kx::kxshell {

void FramePacer::WaitForNextFrame(int fps) {
    const auto now = Clock::now();
    if (fps <= 0) {
        m_next = now;
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // At 50 fps the period is 20 ms: 15 ms late keeps the schedule, 25 ms restarts it.
    if (m_next + period < now) m_next = now;
    std::this_thread::sleep_until(m_next);
    m_next += period;
}

} // namespace kx::kxshell
