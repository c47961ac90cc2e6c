#include "platform/kelp/GObject.h"
#include "platform/framework/Vectors_lua.h"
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

} // namespace

void BindTweenUtils(lua_State* L) {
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
