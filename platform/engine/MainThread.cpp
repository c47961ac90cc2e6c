/*
 * Keeps the main thread's id in one atomic, which any thread can compare with its own.
 */
#include "platform/engine/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace kx::engine {

namespace {
std::atomic<std::thread::id>& Storage() {
    // A function-local static is set up on first use, so an earlier static initialiser elsewhere
    // can already call this.
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}
// Static initialisation runs on the process's main thread: take it as the default.
[[maybe_unused]] const bool initialised = (Storage(), true);
} // namespace

bool MainThread::IsCurrent() {
    // Relaxed order is enough, as only the id itself is read.
    return Storage().load(std::memory_order_relaxed) == std::this_thread::get_id();
}
std::thread::id MainThread::Id() {
    return Storage().load();
}
void MainThread::SetCurrent() {
    Storage().store(std::this_thread::get_id());
}

#ifndef NDEBUG
void detail::AssertMainThread(const char* function) {
    if (MainThread::IsCurrent()) return;
    std::fprintf(stderr, "kx::engine: %s called off the main thread\n", function);
    std::abort();
}
#endif

} // namespace kx::engine
