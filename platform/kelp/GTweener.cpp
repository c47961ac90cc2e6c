/*
 * Runs the life of one tween: each Advance adds to its clock, works out the current pass and
 * progress, sets the value and fires the update callback. When the last pass is due, or on a
 * completing kill, it jumps to the final value and finishes. Callbacks may replace themselves or
 * kill the tween, so the ended flag is checked again after they run.
 */
#include "platform/kelp/GTweener.h"

#include "platform/kelp/Log.h"

#include <cmath>

namespace kx::kelp {
namespace {

// Clock steps such as 1/60 s add up with rounding error; a tween due within this many seconds ends.
constexpr double kTimeEpsilon = 1e-6;

} // namespace

GTweener::GTweener(const TweenValue& start, const TweenValue& end, int dimensions, float duration)
    : m_start(start), m_end(end), m_value(start), m_dimensions(dimensions),
      m_duration(std::max(0.0f, duration)) {}

GTweener* GTweener::SetDelay(float seconds) {
    if (!m_ended) m_delay = std::max(0.0f, seconds);
    return this;
}

GTweener* GTweener::SetDuration(float seconds) {
    if (!m_ended) m_duration = std::max(0.0f, seconds);
    return this;
}

GTweener* GTweener::SetEase(EaseType ease) {
    if (!m_ended) m_ease = ease;
    return this;
}

GTweener* GTweener::SetRepeat(int times, bool yoyo) {
    if (!m_ended) {
        // Anything below -1 counts as -1, which repeats forever.
        m_repeat = std::max(-1, times);
        m_yoyo = yoyo;
    }
    return this;
}

GTweener* GTweener::SetTarget(const void* target) {
    if (!m_ended) m_target = target;
    return this;
}

GTweener* GTweener::SetIgnoreEngineTimeScale(bool ignore) {
    if (!m_ended) m_ignoreTimeScale = ignore;
    return this;
}

GTweener* GTweener::SetKilledIsComplete(bool flag) {
    if (!m_ended) m_killedIsComplete = flag;
    return this;
}

GTweener* GTweener::OnUpdate(Callback callback) {
    // The new generation tells a Fire in progress that its callback was replaced, even by an empty
    // one.
    if (!m_ended) m_onUpdate = {std::move(callback), m_onUpdate.generation + 1};
    return this;
}

GTweener* GTweener::OnComplete(Callback callback) {
    if (!m_ended) m_onComplete = {std::move(callback), m_onComplete.generation + 1};
    return this;
}

void GTweener::Advance(double dt) {
    if (m_ended) return;
    m_elapsed += dt;
    double t = m_elapsed - m_delay;
    if (t < -kTimeEpsilon) return;
    t = std::max(0.0, t);
    // With a duration of 0.5 and 2 repeats, the tween ends at t = 1.5, delay excluded.
    if (m_repeat >= 0 && t + kTimeEpsilon >= static_cast<double>(m_duration) * (m_repeat + 1)) {
        JumpToEnd();
        return;
    }
    // For a duration of 2 and t = 5, pass is 2 and progress 0.5; with yoyo only odd passes run
    // backwards. A zero duration repeated forever stays at progress 1.
    double pass = m_duration > 0 ? std::floor(t / m_duration) : 0;
    float progress = m_duration > 0 ? static_cast<float>((t - pass * m_duration) / m_duration) : 1;
    ApplyProgress(progress, m_yoyo && std::fmod(pass, 2.0) == 1.0);
    Fire(m_onUpdate);
}

void GTweener::Kill(bool complete) {
    if (m_ended) return;
    if (complete)
        JumpToEnd();
    else
        Finish(true, m_killedIsComplete);
}

void GTweener::JumpToEnd() {
    // An odd repeat count with yoyo finishes on a backward pass, so the final value is the start
    // value. Endless tweens (-1 % 2 is -1) finish at the end value.
    ApplyProgress(1, m_yoyo && m_repeat % 2 == 1);
    Fire(m_onUpdate);
    // The update callback may have killed the tween already.
    if (!m_ended) Finish(false, true);
}

void GTweener::ApplyProgress(float normalized, bool reversed) {
    m_normalizedTime = normalized;
    float eased = Ease(m_ease, reversed ? 1 - normalized : normalized);
    m_value.x = m_start.x + (m_end.x - m_start.x) * eased;
    m_value.y = m_start.y + (m_end.y - m_start.y) * eased;
    m_value.z = m_start.z + (m_end.z - m_start.z) * eased;
}

void GTweener::Finish(bool killed, bool runComplete) {
    m_ended = true;
    m_killed = killed;
    // Dropping the callbacks may release the last outside reference, so this one keeps the object
    // alive until the return.
    auto self = shared_from_this();
    if (runComplete) Fire(m_onComplete);
    m_onUpdate = {};
    m_onComplete = {};
}

void GTweener::Fire(Slot& slot) {
    if (!slot.fn) return;
    // The callback may replace itself (or end the tween, dropping it); it must survive its own call.
    Callback running = std::move(slot.fn);
    // A moved-from function has an unspecified state; emptying the slot is what blocks re-entry.
    slot.fn = nullptr;
    unsigned generation = slot.generation;
    RunGuarded("tween callback", [&] { running(*this); });
    if (!m_ended && slot.generation == generation) slot.fn = std::move(running);
}

} // namespace kx::kelp
