/*
 * Keeps a process-wide list of handlers and hooks std::terminate to call them. The first Subscribe
 * installs OnTerminate and remembers the handler it replaced; on termination OnTerminate raises
 * the current exception to the subscribers, then passes control to that earlier handler.
 */
#include "src/sdk/UnhandledException.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace kx {

namespace {

struct Subscribers {
    std::recursive_mutex mutex;
    std::vector<std::pair<int, UnhandledException::Handler>> handlers;
    int lastId = 0;
    bool installed = false;
    std::terminate_handler previous = nullptr;
};

Subscribers& State() {
    static Subscribers* state = new Subscribers(); // the terminate handler may run during exit
    return *state;
}

[[noreturn]] void OnTerminate() {
    // The pointer is null when std::terminate was called with no exception in flight, so
    // subscribers must cope with that.
    UnhandledException::Raise(std::current_exception());
    std::terminate_handler previous = nullptr;
    {
        std::lock_guard lock(State().mutex);
        previous = State().previous;
    }
    if (previous) previous();
    // A terminate handler must not return; this covers a missing previous handler and one that
    // comes back.
    std::abort();
}

} // namespace

int UnhandledException::Subscribe(Handler handler) {
    Subscribers& state = State();
    std::lock_guard lock(state.mutex);
    // Hooking twice would store OnTerminate as its own predecessor and make it call itself
    // endlessly.
    if (!state.installed) {
        state.installed = true;
        state.previous = std::set_terminate(&OnTerminate);
    }
    state.handlers.emplace_back(++state.lastId, std::move(handler));
    return state.lastId;
}

void UnhandledException::Unsubscribe(int id) {
    Subscribers& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.handlers, [id](const auto& entry) { return entry.first == id; });
}

void UnhandledException::Raise(std::exception_ptr exception) {
    // Handlers run from a copy with the lock released, so they may subscribe or unsubscribe; one
    // removed meanwhile still runs this time.
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(State().mutex);
        for (const auto& entry : State().handlers)
            handlers.push_back(entry.second);
    }
    for (const Handler& handler : handlers) {
        try {
            handler(exception);
        } catch (...) {
            // The process is ending; one failing subscriber must not keep the others from running.
        }
    }
}

} // namespace kx
