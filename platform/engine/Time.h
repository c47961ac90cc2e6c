#pragma once
// Frame time. Values are sampled once at the start of each Engine::Tick(), except
// realtimeSinceStartup, which reads the clock on every call. Main thread only.
namespace kx::engine {

class Time {
public:
    // Scaled seconds the last frame took (unscaledDeltaTime * timeScale).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since the engine started, at the start of this frame.
    static float time();
    static float unscaledTime();
    // Seconds since the engine started (or since its clock was set), read now.
    static float realtimeSinceStartup();
    // Frames begun so far; 1 during the first Tick.
    static int frameCount();

    // 1 by default; 0 freezes scaled time (and scaled waits); must be >= 0.
    static float timeScale();
    static void SetTimeScale(float scale);

    // Frames per second the runner paces itself to; -1 (default) means the platform default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace kx::engine
