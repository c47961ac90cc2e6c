#pragma once
// Sleeps between frames so they start at a steady rate.
#include <chrono>

namespace kx::kxshell {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Waits until the next frame is due at `fps` frames per second (no wait when fps <= 0).
    // After a stall longer than a frame the schedule restarts from now instead of racing to
    // catch up.
    void WaitForNextFrame(int fps);

private:
    Clock::time_point m_next = Clock::now();
};

} // namespace kx::kxshell
