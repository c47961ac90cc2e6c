/*
 * Creates tweens, advances them and finds them by target, all through one store shared by the
 * whole process. New tweens join the running list directly, or wait in a second list while a pass
 * is under way. Lookups and kills walk both lists, so a tween made inside a callback can be found
 * at once.
 */
#include "platform/kelp/GTween.h"

#include "platform/engine/MainThread.h"

#include <algorithm>
#include <vector>

namespace kx::kelp {
namespace {

struct TweenStore {
    std::vector<GTweenerPtr> running;
    std::vector<GTweenerPtr> added; // created during Update; joins after the pass
    bool updating = false;
};

TweenStore& Store() {
    static TweenStore store;
    return store;
}

// Calls f for every live tween, tolerating tweens created by f itself.
template <class F> void ForEachLive(F&& f) {
    auto& store = Store();
    for (auto* list : {&store.running, &store.added})
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Held by value: f may append to this list and move its elements, or clear it.
            GTweenerPtr tween = (*list)[i];
            if (!tween->ended() && !f(tween)) return;
        }
}

} // namespace

GTweenerPtr TweenManager::Add(const TweenValue& start, const TweenValue& end, int dimensions,
                              float duration) {
    KX_ASSERT_MAIN_THREAD();
    auto tween = std::make_shared<GTweener>(start, end, dimensions, duration);
    auto& store = Store();
    (store.updating ? store.added : store.running).push_back(tween);
    return tween;
}

void TweenManager::Update(double dt, double unscaledDt) {
    KX_ASSERT_MAIN_THREAD();
    auto& store = Store();
    // A callback that calls Update gets no nested pass.
    if (store.updating) return;
    store.updating = true;
    for (std::size_t i = 0; i < store.running.size(); ++i) {
        // This copy keeps the tween alive should its callback call Clean, and the loop then stops
        // because the size is read again each time.
        GTweenerPtr tween = store.running[i];
        tween->Advance(tween->ignoreEngineTimeScale() ? unscaledDt : dt);
    }
    // Ended tweens leave only after the loop, so no index shifts during it.
    std::erase_if(store.running, [](const GTweenerPtr& t) { return t->ended(); });
    for (auto& tween : store.added)
        if (!tween->ended()) store.running.push_back(std::move(tween));
    store.added.clear();
    store.updating = false;
}

std::size_t TweenManager::runningCount() {
    std::size_t count = 0;
    ForEachLive([&](const GTweenerPtr&) { return ++count, true; });
    return count;
}

GTweenerPtr GTween::To(float start, float end, float duration) {
    return TweenManager::Add({start, 0, 0}, {end, 0, 0}, 1, duration);
}

GTweenerPtr GTween::To(const engine::Vector2& start, const engine::Vector2& end, float duration) {
    return TweenManager::Add({start.x, start.y, 0}, {end.x, end.y, 0}, 2, duration);
}

GTweenerPtr GTween::To(const engine::Vector3& start, const engine::Vector3& end, float duration) {
    return TweenManager::Add({start.x, start.y, start.z}, {end.x, end.y, end.z}, 3, duration);
}

GTweenerPtr GTween::DelayedCall(float delay) {
    // With zero duration the tween is due once its delay has passed: DelayedCall(2) ends on the
    // first update at about 2 seconds.
    auto tween = TweenManager::Add({}, {}, 0, 0);
    tween->SetDelay(delay);
    return tween;
}

bool GTween::IsTweening(const void* target) {
    return GetTween(target) != nullptr;
}

GTweenerPtr GTween::GetTween(const void* target) {
    GTweenerPtr found;
    if (!target) return found;
    ForEachLive([&](const GTweenerPtr& t) {
        if (t->target() == target) found = t;
        // Returning false stops the walk at the first match.
        return !found;
    });
    return found;
}

void GTween::Kill(const void* target, bool complete) {
    if (!target) return;
    ForEachLive([&](const GTweenerPtr& t) {
        if (t->target() == target) t->Kill(complete);
        return true;
    });
}

void GTween::Clean() {
    auto& store = Store();
    store.running.clear();
    store.added.clear();
}

} // namespace kx::kelp
