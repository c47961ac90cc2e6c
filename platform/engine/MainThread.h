#pragma once
// Which thread is the engine's main thread. By default it is the thread that ran static
// initialisation (the process's main thread); Engine::Reset() makes the calling thread the main one.
#include <thread>

namespace kx::engine {

class MainThread {
public:
    static bool IsCurrent();
    static std::thread::id Id();
    static void SetCurrent();
};

} // namespace kx::engine

// Debug builds check that engine state is only touched on the main thread.
#ifndef NDEBUG
#define KX_ASSERT_MAIN_THREAD() ::kx::engine::detail::AssertMainThread(__func__)
namespace kx::engine::detail {
void AssertMainThread(const char* function);
}
#else
#define KX_ASSERT_MAIN_THREAD() ((void)0)
#endif
