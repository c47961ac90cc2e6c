#include "src/services/TweenUtils.h"

#include "platform/engine/Debug.h"
#include "platform/framework/Vectors_lua.h"
#include "platform/kelp/GObject.h"
#include "platform/kelp/GTween.h"

#include <algorithm>
#include <vector>

namespace kx {

namespace {

using kelp::GTweener;

// Every update function TweenUtils holds, so StopTween can find the one it is given.
std::vector<lua::LuaFunction>& UpdateFunctions() {
    static std::vector<lua::LuaFunction> functions;
    return functions;
}

void Prune() {
    std::erase_if(UpdateFunctions(), [](const lua::LuaFunction& f) { return !f; });
}

lua::LuaFunction Hold(lua::LuaFunction f) {
    Prune();
    if (f) UpdateFunctions().push_back(f);
    return f;
}

void Release(lua::LuaFunction& f) {
    f.Dispose();
    Prune();
}

// Completion of the value tweens: onComplete (protected), then both functions released.
void CompleteWith(GTweener& t, lua::LuaFunction onUpdate, lua::LuaFunction onComplete) {
    t.OnComplete([onUpdate, onComplete](GTweener&) mutable {
        if (onComplete) {
            lua::Result<> result = onComplete.PCall();
            if (!result) engine::Debug::LogError(result.error);
            Release(onComplete);
        }
        Release(onUpdate);
    });
}

template <class V>
void UpdateLogged(GTweener& t, lua::LuaFunction onUpdate, V (kelp::TweenValue::*read)() const) {
    t.OnUpdate([onUpdate, read](GTweener& tween) {
        lua::Result<> result = onUpdate.PCall((tween.value().*read)());
        if (!result && onUpdate) engine::Debug::LogError(result.error);
    });
}

} // namespace

size_t TweenUtils::liveUpdateFunctions() {
    Prune();
    return UpdateFunctions().size();
}

TweenUtils::Tween TweenUtils::TweenFloat(float start, float end, float duration, lua::LuaFunction onUpdate,
                                         lua::LuaFunction onComplete) {
    Tween tween = kelp::GTween::To(start, end, duration);
    tween->SetEase(kelp::EaseType::Linear);
    onUpdate = Hold(std::move(onUpdate));
    tween->OnUpdate([onUpdate](GTweener& t) {
        lua::Result<> result = onUpdate.PCall(t.value().x);
        if (!result && onUpdate) engine::Debug::LogError(result.error);
    });
    CompleteWith(*tween, onUpdate, std::move(onComplete));
    return tween;
}

TweenUtils::Tween TweenUtils::TweenVector2(engine::Vector2 start, engine::Vector2 end, float duration,
                                           lua::LuaFunction onUpdate, lua::LuaFunction onComplete) {
    Tween tween = kelp::GTween::To(start, end, duration);
    onUpdate = Hold(std::move(onUpdate));
    UpdateLogged(*tween, onUpdate, &kelp::TweenValue::vec2);
    CompleteWith(*tween, onUpdate, std::move(onComplete));
    return tween;
}

TweenUtils::Tween TweenUtils::TweenVector3(engine::Vector3 start, engine::Vector3 end, float duration,
                                           lua::LuaFunction onUpdate, lua::LuaFunction onComplete) {
    Tween tween = kelp::GTween::To(start, end, duration);
    onUpdate = Hold(std::move(onUpdate));
    tween->OnUpdate([onUpdate](GTweener& t) { onUpdate.CallOrReport(t.value().vec3()); });
    CompleteWith(*tween, onUpdate, std::move(onComplete));
    return tween;
}

void TweenUtils::StopTween(const lua::LuaFunction& onUpdate) {
    if (!onUpdate) return;
    for (lua::LuaFunction& held : UpdateFunctions())
        if (held && held.RawEquals(onUpdate)) held.Dispose();
    Prune();
}

void TweenUtils::KillTween(const Tween& tween, bool complete) {
    if (tween) tween->Kill(complete);
}

void TweenUtils::TurnCard(const kelp::Ref<kelp::GObject>& part, const kelp::Ref<kelp::GObject>& back,
                          const kelp::Ref<kelp::GObject>& front) {
    if (!part || !back || !front) return;
    if (kelp::GTween::IsTweening(part.Get()) || kelp::GTween::IsTweening(back.Get()) ||
        kelp::GTween::IsTweening(front.Get()))
        return;
    const bool opening = !front->visible();
    Tween tween = kelp::GTween::To(0.0f, 180.0f, kTurnCardSeconds);
    tween->SetEase(kelp::EaseType::QuadOut)->SetTarget(part.Get());
    tween->OnUpdate([back, front, opening](GTweener& t) {
        kelp::GObject* b = back.Get();
        kelp::GObject* f = front.Get();
        if (!b || !f) return;
        const float x = t.value().x;
        b->SetRotationY(opening ? x : x - 180);
        f->SetRotationY(opening ? x - 180 : x);
        if (x > 90) {
            f->SetVisible(opening);
            b->SetVisible(!opening);
        }
    });
}

void TweenUtils::SetEase(const Tween& tween, kelp::EaseType ease) {
    if (tween) tween->SetEase(ease);
}
void TweenUtils::SetDelay(const Tween& tween, float seconds) {
    if (tween) tween->SetDelay(seconds);
}
void TweenUtils::SetTarget(const Tween& tween, const void* target) {
    if (tween) tween->SetTarget(target);
}
void TweenUtils::SetKilledIsComplate(const Tween& tween, bool flag) {
    if (tween) tween->SetKilledIsComplete(flag);
}
void TweenUtils::SetLoops(const Tween& tween, int n, bool yoyo) {
    if (tween) tween->SetRepeat(n, yoyo);
}

void TweenUtils::OnComplete(const Tween& tween, lua::LuaFunction f) {
    if (!tween) return;
    tween->OnComplete([f](GTweener&) mutable {
        lua::Result<> result = f.PCall();
        if (!result && f) engine::Debug::LogError(result.error);
        f.Dispose();
    });
}

void TweenUtils::OnComplete(const Tween& tween, lua::LuaFunction f, lua::LuaTable self) {
    if (!tween) return;
    tween->OnComplete([f, self](GTweener&) mutable {
        lua::Result<> result = f.PCall(self);
        if (!result && f) engine::Debug::LogError(result.error);
        f.Dispose();
        self.Dispose();
    });
}

} // namespace kx
