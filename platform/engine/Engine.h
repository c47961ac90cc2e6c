#pragma once
// The frame loop. One Engine per process (Instance()); Reset() brings it back to a fresh state
// for tests. Main thread only.
//
// Tick() runs one frame in this order:
//   1. time: the clock is read; frameCount, deltaTime, time, unscaled values advance
//   2. run-at-load functions (first frame only); scene loads requested between frames
//   3. main-thread dispatcher actions
//   4. frame hooks of stage BeforeUpdate
//   5. Start of behaviours not started yet (also those created by another Start this pass)
//   6. Update
//   7. frame tasks: next-frame waits, scaled-time waits, real-time waits, then wait-until and
//      Waitable waits (each group in the order the waits began)
//   8. frame hooks of stage AfterUpdate
//   9. LateUpdate
//  10. frame hooks of stage AfterLateUpdate
//  11. end-of-frame frame tasks
//  12. deferred destruction (Destroy)
//  13. scene loads and unloads requested during the frame
//  14. frame hooks of stage EndOfFrame
// Behaviours and hooks added during a pass are first called by the next frame's pass.
#include "platform/engine/Clock.h"

#include <functional>
#include <memory>

namespace kx::engine {

enum class FrameStage { BeforeUpdate, AfterUpdate, AfterLateUpdate, EndOfFrame };

class Engine {
public:
    static Engine& Instance();
    // Destroys every object (their OnDisable/OnDestroy hooks run), stops every task, clears the
    // scenes, frame hooks, dispatcher queue, time, Application/Screen/Input settings and the
    // cached settings, puts a RealClock back, lets run-at-load functions run again and makes
    // the calling thread the main thread. Component registrations and log listeners stay.
    static void Reset();

    // Replaces the clock and restarts time from 0 (realtimeSinceStartup, time).
    void SetClock(std::shared_ptr<Clock> clock);
    const Clock& clock() const;

    void Tick();
    bool inFrame() const;

    // Application notices, delivered to Application's signals (where they have one) and then to
    // every live behaviour whose Awake ran.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendLowMemory();
    // End of the run: Application::quitting, OnApplicationQuit of every behaviour, then every
    // object is destroyed, the settings are saved and Application::shutdownEnded fires.
    void Shutdown();

    // A function called once per frame at a fixed point (see the order above); returns an id
    // for RemoveFrameHook. Removing during a frame takes effect at once.
    int AddFrameHook(FrameStage stage, std::function<void()> hook);
    void RemoveFrameHook(int id);

private:
    Engine();
};

} // namespace kx::engine
