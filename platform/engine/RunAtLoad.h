#pragma once
// Functions that run once before the first scene starts (at the start of the first Tick, or
// before the first scene load, whichever comes first), in registration order.
//
//   static void InitBindings() { ... }
//   KX_RUN_AT_LOAD(InitBindings);
//
// The same static-library caveat as for component registration applies (see ComponentRegistry.h).
#include <functional>

namespace kx::engine {

class RunAtLoad {
public:
    static bool Register(std::function<void()> fn);
    // Runs the registered functions not run yet; an exception is logged and the next one runs.
    static void RunAll();
    // Lets RunAll run every function again (tests; Engine::Reset calls it).
    static void ResetForTests();
};

} // namespace kx::engine

#define KX_RUN_AT_LOAD(fn)                                                                                   \
    [[maybe_unused]] static const bool KX_RUN_AT_LOAD_CONCAT(kx_run_at_load_, __COUNTER__) =                 \
        ::kx::engine::RunAtLoad::Register(fn)
#define KX_RUN_AT_LOAD_CONCAT2(a, b) a##b
#define KX_RUN_AT_LOAD_CONCAT(a, b) KX_RUN_AT_LOAD_CONCAT2(a, b)
