#pragma once
// The toolkit's place in the frame loop and its life as a whole.
namespace kx::kelp {

class Toolkit {
public:
    // Adds the frame hook that advances timers and tweens after the behaviours' Update (on the
    // engine clock: timers on unscaled time, tweens on the time each one runs on). It is also
    // installed when the engine runs its load-time functions once RegisterKelpComponents has
    // run, so after Engine::Reset the next Tick puts it back. Installing again while the hook is in place
    // does nothing.
    static void Install();
    // One step of timers then tweens; what the hook runs each frame.
    static void Update(double deltaTime, double unscaledDeltaTime);
    // Disposes every window and widget, drops timers and tweens, removes every package and
    // resets fonts, defaults, the loader class and the content scale.
    static void Shutdown();
};

} // namespace kx::kelp
