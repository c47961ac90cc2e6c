/*
 * Binds the tween classes to Lua: the easing names, the value type, the tweener and the functions
 * that start, find and kill tweens. Tweener setters return the tweener as a shared pointer, so
 * scripts can chain calls on the same object. Script callbacks are wrapped so that they receive
 * that shared object too. Targets arrive as widget handles and are passed on as bare pointers,
 * which serve as identity only.
 */
#include "platform/kelp/GObject.h"
#include "platform/kelp/GTween.h"
#include "platform/kelp/KelpLua.h"

namespace kx::kelp::lua_bindings {
namespace {

// The position of a name is the number Lua gets for it, so Linear is 0 and QuadOut is 5; the order
// must therefore match EaseType. Too many names fail to compile, but too few would leave null
// entries.
constexpr const char* kEaseNames[kEaseTypeCount] = {
    "Linear",    "SineIn",     "SineOut",     "SineInOut",    "QuadIn",    "QuadOut",    "QuadInOut",
    "CubicIn",   "CubicOut",   "CubicInOut",  "QuartIn",      "QuartOut",  "QuartInOut", "QuintIn",
    "QuintOut",  "QuintInOut", "ExpoIn",      "ExpoOut",      "ExpoInOut", "CircIn",     "CircOut",
    "CircInOut", "ElasticIn",  "ElasticOut",  "ElasticInOut", "BackIn",    "BackOut",    "BackInOut",
    "BounceIn",  "BounceOut",  "BounceInOut",
};

// Recovers the owning pointer from a plain reference. It works only for tweeners already held by a
// shared_ptr, as those from TweenManager::Add are; otherwise shared_from_this throws.
GTweenerPtr Shared(GTweener& t) {
    return t.shared_from_this();
}

// Lua callbacks get the tweener itself (shared), not a copy.
GTweener::Callback FromLua(lua::LuaFunction f) {
    // An empty function becomes an empty callback, which clears the slot, and firing an empty slot
    // does nothing.
    if (!f) return {};
    return [f = std::move(f)](GTweener& t) { f.CallOrReport(Shared(t)); };
}

} // namespace

void RegisterTweens(lua_State* L) {
    lua::EnumBuilder ease(L, "EaseType");
    // Covers each value from 0 to kEaseTypeCount - 1, using the index for both name and number.
    for (int i = 0; i < kEaseTypeCount; ++i)
        ease.Value(kEaseNames[i], i);

    lua::ClassBuilder<TweenValue>(L, "TweenValue")
        .Property("x", &TweenValue::x)
        .Property("y", &TweenValue::y)
        .Property("z", &TweenValue::z);

    // The setters return a raw pointer to the tweener itself, so each binding wraps it in Shared
    // before Lua sees it.
    lua::ClassBuilder<GTweener>(L, "GTweener")
        .Method("SetDelay", [](GTweener& t, float s) { return Shared(*t.SetDelay(s)); })
        .Method("SetDuration", [](GTweener& t, float s) { return Shared(*t.SetDuration(s)); })
        .Method("SetEase", [](GTweener& t, EaseType e) { return Shared(*t.SetEase(e)); })
        .Method("SetRepeat",
                lua::Overloads([](GTweener& t, int n) { return Shared(*t.SetRepeat(n)); },
                               [](GTweener& t, int n, bool yoyo) { return Shared(*t.SetRepeat(n, yoyo)); }))
        .Method("SetTarget",
                [](GTweener& t, const Ref<GObject>& target) { return Shared(*t.SetTarget(target.Get())); })
        .Method("SetIgnoreEngineTimeScale",
                [](GTweener& t, bool v) { return Shared(*t.SetIgnoreEngineTimeScale(v)); })
        .Method("SetKilledIsComplete", [](GTweener& t, bool v) { return Shared(*t.SetKilledIsComplete(v)); })
        .Method("OnUpdate",
                [](GTweener& t, lua::LuaFunction f) { return Shared(*t.OnUpdate(FromLua(std::move(f)))); })
        .Method("OnComplete",
                [](GTweener& t, lua::LuaFunction f) { return Shared(*t.OnComplete(FromLua(std::move(f)))); })
        .Method("Kill", lua::Overloads([](GTweener& t) { t.Kill(); },
                                       [](GTweener& t, bool complete) { t.Kill(complete); }))
        .ReadOnly("value", &GTweener::value)
        .ReadOnly("startValue", &GTweener::startValue)
        .ReadOnly("endValue", &GTweener::endValue)
        .ReadOnly("normalizedTime", &GTweener::normalizedTime)
        .ReadOnly("delay", &GTweener::delay)
        .ReadOnly("duration", &GTweener::duration)
        .ReadOnly("completed", &GTweener::completed)
        .ReadOnly("killed", &GTweener::killed)
        .ReadOnly("ended", &GTweener::ended);

    lua::ClassBuilder<GTween>(L, "GTween")
        .Static("To", static_cast<GTweenerPtr (*)(float, float, float)>(&GTween::To))
        // Vectors as plain numbers: To2(sx, sy, ex, ey, duration), To3(sx, sy, sz, ex, ey, ez, duration).
        .Static("To2",
                [](float sx, float sy, float ex, float ey, float duration) {
                    // To2(0, 0, 10, 5, 1) moves from (0, 0) to (10, 5) in one second.
                    return GTween::To(engine::Vector2(sx, sy), engine::Vector2(ex, ey), duration);
                })
        .Static("To3",
                [](float sx, float sy, float sz, float ex, float ey, float ez, float duration) {
                    return GTween::To(engine::Vector3(sx, sy, sz), engine::Vector3(ex, ey, ez), duration);
                })
        .Static("DelayedCall", &GTween::DelayedCall)
        .Static("IsTweening",
                [](const Ref<GObject>& target) { return target && GTween::IsTweening(target.Get()); })
        .Static("GetTween", [](const Ref<GObject>& target) { return GTween::GetTween(target.Get()); })
        .Static("Kill", lua::Overloads([](const Ref<GObject>& target) { GTween::Kill(target.Get()); },
                                       [](const Ref<GObject>& target, bool complete) {
                                           // A null target kills nothing, since GTween::Kill
                                           // returns early on it.
                                           GTween::Kill(target.Get(), complete);
                                       }));
}

} // namespace kx::kelp::lua_bindings
