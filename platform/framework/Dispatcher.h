#pragma once
// The engine's main-thread dispatcher as a manager of the application facade, so code that
// finds managers by name finds it too. Actions queued from any thread run on the main thread
// at the start of the next frame, in queue order.
#include "platform/engine/Behaviour.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace kx::framework {

class Dispatcher : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "MainThreadDispatcher";

    // Any thread.
    static void Enqueue(std::function<void()> action);
    static std::size_t pendingCount();
};

} // namespace kx::framework
