#pragma once

#include "platform/kelp/GTweener.h"

#include <cstddef>

namespace kx::kelp {

// Starting, finding and killing tweens. New tweens ease with QuadOut unless told otherwise.
class GTween {
public:
    static GTweenerPtr To(float start, float end, float duration);
    static GTweenerPtr To(const engine::Vector2& start, const engine::Vector2& end, float duration);
    static GTweenerPtr To(const engine::Vector3& start, const engine::Vector3& end, float duration);
    // A tween of no value that completes after `delay` seconds.
    static GTweenerPtr DelayedCall(float delay);

    static bool IsTweening(const void* target);
    // The first running tween of the target, or null.
    static GTweenerPtr GetTween(const void* target);
    static void Kill(const void* target, bool complete = false);
    // Drops every tween without calling anything (toolkit shutdown).
    static void Clean();
};

// Advances every running tween; the toolkit's driver calls it once per frame.
class TweenManager {
public:
    static GTweenerPtr Add(const TweenValue& start, const TweenValue& end, int dimensions, float duration);
    // `dt` is scaled frame time, `unscaledDt` real frame time; each tween takes the one it runs on.
    static void Update(double dt, double unscaledDt);
    static std::size_t runningCount();
};

} // namespace kx::kelp
