#pragma once
// Tweens for the scripts over the UI toolkit's tween engine: a number, a 2- or 3-vector, or the
// card flip of two faces. TweenUtils owns the script functions it is given: each is released
// when its tween completes (or when the scripts stop the update function), so a completed tween
// never calls a script again. Main thread only.
#include "platform/engine/Math.h"
#include "platform/kelp/EaseType.h"
#include "platform/kelp/GTweener.h"
#include "platform/kelp/Ref.h"
#include "platform/lua/Handles.h"

namespace kx::kelp {
class GObject;
}

namespace kx {

class TweenUtils {
public:
    using Tween = kelp::GTweenerPtr;

    // Linear easing; an error in onUpdate is logged as an engine error and the tween goes on.
    static Tween TweenFloat(float start, float end, float duration, lua::LuaFunction onUpdate,
                            lua::LuaFunction onComplete);
    // The toolkit's default easing; errors as TweenFloat.
    static Tween TweenVector2(engine::Vector2 start, engine::Vector2 end, float duration,
                              lua::LuaFunction onUpdate, lua::LuaFunction onComplete);
    // The toolkit's default easing; an error in onUpdate is not caught here and goes to the Lua
    // host's error report.
    static Tween TweenVector3(engine::Vector3 start, engine::Vector3 end, float duration,
                              lua::LuaFunction onUpdate, lua::LuaFunction onComplete);
    // Releases the update function (the tween goes on, calling nothing).
    static void StopTween(const lua::LuaFunction& onUpdate);
    static void KillTween(const Tween& tween, bool complete);
    static void TurnCard(const kelp::Ref<kelp::GObject>& part, const kelp::Ref<kelp::GObject>& back,
                         const kelp::Ref<kelp::GObject>& front);
    static void SetEase(const Tween& tween, kelp::EaseType ease);
    static void SetDelay(const Tween& tween, float seconds);
    static void SetTarget(const Tween& tween, const void* target);
    static void SetKilledIsComplate(const Tween& tween, bool flag);
    static void SetLoops(const Tween& tween, int n, bool yoyo = false);
    static void OnComplete(const Tween& tween, lua::LuaFunction f);
    static void OnComplete(const Tween& tween, lua::LuaFunction f, lua::LuaTable self);

    static constexpr float kTurnCardSeconds = 0.5f;

    // Update functions handed in and not yet released (tests).
    static size_t liveUpdateFunctions();
};

} // namespace kx
