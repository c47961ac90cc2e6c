#pragma once

#include "platform/engine/Math.h"
#include "platform/kelp/EaseType.h"

#include <functional>
#include <memory>

namespace kx::kelp {

struct TweenValue {
    float x = 0, y = 0, z = 0;

    engine::Vector2 vec2() const { return {x, y}; }
    engine::Vector3 vec3() const { return {x, y, z}; }
};

// One running tween of a number or a 2-/3-vector, made by GTween and advanced by TweenManager.
//
// Timeline: `delay` seconds of waiting, then passes of `duration` seconds; SetRepeat(n) adds n more
// passes (-1: forever), and with yoyo every second pass runs backwards. The update callback runs on
// every frame the tween advances past its delay, including the last; the completion callback runs
// once, right after the last update. After the end all callbacks are dropped (releasing what they
// hold). A tween that has ended is inert: setters, Kill and callbacks do nothing more.
//
// Re-entrancy (callbacks run inside TweenManager::Update):
// - A tween created inside a callback first advances on the next frame.
// - Killing a tween inside a callback (itself or another one) takes effect at once: a tween killed
//   without completing gets no further callback; Kill(true) gives its final update and completion
//   before Kill returns (a callback is never re-entered: Kill(true) from the tween's own update
//   callback only completes it). The tween object lives on until the end of the update.
class GTweener : public std::enable_shared_from_this<GTweener> {
public:
    using Callback = std::function<void(GTweener&)>;

    GTweener* SetDelay(float seconds);
    GTweener* SetDuration(float seconds);
    GTweener* SetEase(EaseType ease);
    // `times` extra passes; -1 repeats until killed.
    GTweener* SetRepeat(int times, bool yoyo = false);
    // Identity used by GTween::IsTweening / GTween::Kill; never dereferenced.
    GTweener* SetTarget(const void* target);
    // When true (the default) the tween runs on unscaled time, as UI animation should.
    GTweener* SetIgnoreEngineTimeScale(bool ignore);
    // When true, a kill without completing still runs the completion callback (values stay put).
    GTweener* SetKilledIsComplete(bool flag);
    GTweener* OnUpdate(Callback callback);
    GTweener* OnComplete(Callback callback);

    // Ends the tween now. With complete true it first jumps to its end value (update, then
    // completion callback).
    void Kill(bool complete = false);

    const TweenValue& value() const { return m_value; }
    const TweenValue& startValue() const { return m_start; }
    const TweenValue& endValue() const { return m_end; }
    int dimensions() const { return m_dimensions; }
    float delay() const { return m_delay; }
    float duration() const { return m_duration; }
    int repeat() const { return m_repeat; }
    bool yoyo() const { return m_yoyo; }
    EaseType easeType() const { return m_ease; }
    const void* target() const { return m_target; }
    bool ignoreEngineTimeScale() const { return m_ignoreTimeScale; }
    bool killedIsComplete() const { return m_killedIsComplete; }
    // Linear progress of the current pass, 0 to 1 (before easing).
    float normalizedTime() const { return m_normalizedTime; }
    // Seconds since the tween started, delay included.
    double elapsedTime() const { return m_elapsed; }
    bool completed() const { return m_ended && !m_killed; }
    bool killed() const { return m_killed; }
    bool ended() const { return m_ended; }

    // TweenManager's side.
    GTweener(const TweenValue& start, const TweenValue& end, int dimensions, float duration);
    void Advance(double dt);

private:
    struct Slot {
        Callback fn;
        unsigned generation = 0;
    };

    void JumpToEnd();
    void ApplyProgress(float normalized, bool reversed);
    void Finish(bool killed, bool runComplete);
    void Fire(Slot& slot);

    TweenValue m_start, m_end, m_value;
    int m_dimensions;
    float m_duration;
    float m_delay = 0;
    int m_repeat = 0;
    bool m_yoyo = false;
    EaseType m_ease = EaseType::QuadOut;
    const void* m_target = nullptr;
    bool m_ignoreTimeScale = true;
    bool m_killedIsComplete = false;
    double m_elapsed = 0;
    float m_normalizedTime = 0;
    bool m_ended = false;
    bool m_killed = false;
    Slot m_onUpdate, m_onComplete;
};

using GTweenerPtr = std::shared_ptr<GTweener>;

} // namespace kx::kelp
