#pragma once
// Runs actions queued from any thread on the main thread, in queue order, once per frame
// (Engine::Tick step 3). Actions queued while the queue runs wait for the next frame. An
// exception from an action is logged and the next action runs.
#include <cstddef>
#include <functional>

namespace kx::engine {

class MainThreadDispatcher {
public:
    // Any thread.
    static void Enqueue(std::function<void()> action);
    static std::size_t pendingCount();
    // Main thread; the engine calls it each frame.
    static void RunPending();
    static void Clear();
};

} // namespace kx::engine
