/*
 * Forwards both calls to the engine's own static queue, so the component itself holds no actions.
 */
#include "platform/framework/Dispatcher.h"

#include "platform/engine/MainThreadDispatcher.h"

namespace kx::framework {

void Dispatcher::Enqueue(std::function<void()> action) {
    engine::MainThreadDispatcher::Enqueue(std::move(action));
}

std::size_t Dispatcher::pendingCount() {
    return engine::MainThreadDispatcher::pendingCount();
}

} // namespace kx::framework
