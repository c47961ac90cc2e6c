#include "platform/kelp/GObject.h"
#include "platform/kelp/KelpLua.h"
#include "platform/lua/ClassBuilder.h"
#include "src/services/Services_lua.h"
#include "src/services/TweenUtils.h"

namespace kx {

namespace {

using engine::Vector2;
using engine::Vector3;
using Tween = TweenUtils::Tween;
using Part = kelp::Ref<kelp::GObject>;

// The vector values the tweens pass, unless the engine's bindings already made them.
void BindVectors(lua_State* L) {
    lua_getglobal(L, "Vector2");
    const bool have = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (have) return;
    lua::ClassBuilder<Vector2>(L, "Vector2")
        .Static("New", lua::Ctor<Vector2, float, float>{})
        .Property("x", &Vector2::x)
        .Property("y", &Vector2::y);
    lua::ClassBuilder<Vector3>(L, "Vector3")
        .Static("New", lua::Ctor<Vector3, float, float, float>{})
        .Property("x", &Vector3::x)
        .Property("y", &Vector3::y)
        .Property("z", &Vector3::z);
}

} // namespace

void BindTweenUtils(lua_State* L) {
    BindVectors(L);
    lua::ClassBuilder<TweenUtils>(L, "TweenUtils")
        .Static("TweenFloat", &TweenUtils::TweenFloat)
        .Static("TweenVector2", &TweenUtils::TweenVector2)
        .Static("TweenVector3", &TweenUtils::TweenVector3)
        .Static("StopTween", [](lua::LuaFunction f) { TweenUtils::StopTween(f); })
        .Static("KillTween", &TweenUtils::KillTween)
        .Static("TurnCard", &TweenUtils::TurnCard)
        .Static("SetEase", &TweenUtils::SetEase)
        .Static("SetDelay", &TweenUtils::SetDelay)
        .Static("SetTarget",
                [](const Tween& t, const Part& target) { TweenUtils::SetTarget(t, target.Get()); })
        .Static("SetKilledIsComplate", &TweenUtils::SetKilledIsComplate)
        .Static("SetLoops",
                lua::Overloads([](const Tween& t, int n) { TweenUtils::SetLoops(t, n); },
                               [](const Tween& t, int n, bool yoyo) { TweenUtils::SetLoops(t, n, yoyo); }))
        .Static("OnComplete",
                lua::Overloads(
                    [](const Tween& t, lua::LuaFunction f) { TweenUtils::OnComplete(t, std::move(f)); },
                    [](const Tween& t, lua::LuaFunction f, lua::LuaTable self) {
                        TweenUtils::OnComplete(t, std::move(f), std::move(self));
                    }));
}

} // namespace kx
