#pragma once
// Frame time kept in double precision; Time exposes it as floats. Internal to platform/engine.
#include "platform/engine/Clock.h"

#include <memory>

namespace kx::engine::detail {

struct TimeState {
    std::shared_ptr<Clock> clock;
    double origin = 0;    // clock reading at which time started
    double lastFrame = 0; // clock reading at the start of the last frame
    double unscaledTime = 0;
    double time = 0;
    double unscaledDeltaTime = 0;
    double deltaTime = 0;
    int frameCount = 0;
    float timeScale = 1;
    int targetFrameRate = -1;

    double Realtime() const { return clock->Now() - origin; }
    void Restart(std::shared_ptr<Clock> newClock);
    // Engine::Tick step 1.
    void BeginFrame();
};

TimeState& Times();

} // namespace kx::engine::detail
