#pragma once
// Functions that run once before the first scene starts (at the start of the first Tick, or
// before the first scene load, whichever comes first), in registration order. A module adds its
// load-time functions from its entry function, next to its component types:
//
//   void RegisterScenesComponents() {
//       engine::RunAtLoad::Register(&InstallSceneHooks);
//       ...
//   }
//
// Registering a function that is already registered changes nothing, so an entry function may
// run more than once.
namespace kx::engine {

class RunAtLoad {
public:
    using Function = void (*)();
    // False when fn is null or already registered.
    static bool Register(Function fn);
    // Runs the registered functions not run yet; an exception is logged and the next one runs.
    static void RunAll();
    // Lets RunAll run every function again (tests; Engine::Reset calls it).
    static void ResetForTests();
};

} // namespace kx::engine
