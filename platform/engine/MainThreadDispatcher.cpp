/*
 * Collects actions from any thread in one locked list and runs them in batches on the main thread.
 */
#include "platform/engine/MainThreadDispatcher.h"

#include "platform/engine/MainThread.h"
#include "platform/engine/RunLogged.h"

#include <mutex>
#include <vector>

namespace kx::engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running; // main thread only
};

Queue& TheQueue() {
    // Never deleted, so threads that still enqueue during static destruction find a live queue.
    static Queue* queue = new Queue();
    return *queue;
}
} // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::pendingCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

void MainThreadDispatcher::RunPending() {
    KX_ASSERT_MAIN_THREAD();
    Queue& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        if (q.pending.empty()) return;
        // The lock ends with this block, so an action can call Enqueue without deadlock; what it
        // adds lands in pending, not in this batch.
        q.running.swap(q.pending);
    }
    for (auto& action : q.running)
        RunLogged(action);
    q.running.clear();
}

void MainThreadDispatcher::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    // Drops only what still waits; a batch already swapped out is not affected.
    q.pending.clear();
}

} // namespace kx::engine
