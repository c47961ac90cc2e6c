#pragma once
// Waiting for work that finishes on other threads.

#include <chrono>
#include <functional>
#include <thread>

namespace kx::test {

// Checks `done` and, while it does not hold, runs `step` (a frame, say; may be empty) and gives
// other threads a millisecond of real time, over and over: true once `done` holds, false when
// `limit` has passed first. Only the wait is bounded by time (a hang fails instead of blocking the
// suite); nothing is asserted about how long it took. To do some work before every check (pump a
// queue), do it in `done`.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (step) step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace kx::test
