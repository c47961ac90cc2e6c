/*
 * Signal handlers only bump lock-free atomics, which Take later drains on the caller's side, so no
 * application work runs inside a handler.
 */
#include "tools/kxshell/Signals.h"

#include <atomic>
#include <csignal>

namespace kx::kxshell {

namespace {

std::atomic<int> g_lowMemory{0};
std::atomic<int> g_pauseToggle{0};
std::atomic<bool> g_quit{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "signal handlers may only touch lock-free atomics");

extern "C" void OnSignal(int signal) {
    if (signal == SIGUSR1)
        g_lowMemory.fetch_add(1);
    else if (signal == SIGUSR2)
        g_pauseToggle.fetch_add(1);
    else
        g_quit.store(true);
}

} // namespace

void Signals::Install() {
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGUSR1, SIGUSR2, SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
}

SignalCounts Signals::Take() {
    // Each exchange reads and clears in one step; a separate load and store could lose a signal
    // landing between them.
    return {g_lowMemory.exchange(0), g_pauseToggle.exchange(0), g_quit.exchange(false)};
}

} // namespace kx::kxshell
