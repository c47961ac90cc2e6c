/*
 * Samples a replaceable clock once per BeginFrame and derives the frame values from that sample;
 * the getters narrow the stored doubles to float. The first use of Times() starts the state on a
 * real clock.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/detail/TimeState.h"

#include <cmath>

namespace kx::engine {

namespace detail {

TimeState& Times() {
    // The state is never deleted, so code that runs during static destruction can still use it.
    static TimeState* state = [] {
        auto* s = new TimeState();
        s->Restart(std::make_shared<RealClock>());
        return s;
    }();
    return *state;
}

void TimeState::Restart(std::shared_ptr<Clock> newClock) {
    clock = std::move(newClock);
    // The origin must come from the new clock, or later differences would mix two clocks. Time
    // scale and target frame rate survive a restart.
    origin = clock->Now();
    lastFrame = origin;
    unscaledTime = time = unscaledDeltaTime = deltaTime = 0;
    frameCount = 0;
}

void TimeState::BeginFrame() {
    double now = clock->Now();
    // A clock that stands still or steps back gives a delta of 0, not a negative one.
    unscaledDeltaTime = now > lastFrame ? now - lastFrame : 0;
    lastFrame = now;
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime = now - origin;
    // Scaled time is summed frame by frame, so a new scale affects later frames only: 0.02 s at
    // scale 0.5 adds 0.01.
    time += deltaTime;
    ++frameCount;
}

} // namespace detail

using detail::Times;

float Time::deltaTime() {
    return static_cast<float>(Times().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Times().unscaledDeltaTime);
}
float Time::time() {
    return static_cast<float>(Times().time);
}
float Time::unscaledTime() {
    return static_cast<float>(Times().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Times().Realtime());
}
int Time::frameCount() {
    return Times().frameCount;
}
float Time::timeScale() {
    return Times().timeScale;
}
int Time::targetFrameRate() {
    return Times().targetFrameRate;
}

void Time::SetTimeScale(float scale) {
    KX_ASSERT_MAIN_THREAD();
    // The negated comparison also catches NaN. A rejected value leaves the previous scale in
    // force.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Debug::LogError("Time scale must be a finite number >= 0");
        return;
    }
    Times().timeScale = scale;
}

void Time::SetTargetFrameRate(int fps) {
    KX_ASSERT_MAIN_THREAD();
    Times().targetFrameRate = fps;
}

} // namespace kx::engine
