/*
 * Plays a transition as a delayed call on the tween engine. The held tween marks it as playing;
 * finishing, stopping or disposing clears that tween before any callback runs.
 */
#include "platform/kelp/Transition.h"

#include "platform/kelp/GTween.h"
#include "platform/kelp/Log.h"

#include <algorithm>
#include <utility>

namespace kx::kelp {

Transition::Transition(std::string name, float duration)
    : m_name(std::move(name)), m_duration(std::max(0.0f, duration)) {}

void Transition::Play(Callback onComplete) {
    if (m_disposed) return;
    if (m_tween) {
        m_onComplete = nullptr;
        std::exchange(m_tween, nullptr)->Kill(false);
    }
    m_onComplete = std::move(onComplete);
    // The tween gets only a weak reference, so it does not keep the transition alive. Without an
    // owning shared_ptr the reference stays empty and Complete is never reached.
    std::weak_ptr<Transition> weak = weak_from_this();
    m_tween = GTween::DelayedCall(m_duration);
    m_tween->SetTarget(this)->OnComplete([weak](GTweener&) {
        if (auto self = weak.lock()) self->Complete();
    });
}

void Transition::Stop(bool processCallback) {
    if (!m_tween) return;
    std::exchange(m_tween, nullptr)->Kill(false);
    // Taken out before the call, so a callback that calls Play again keeps its new callback.
    Callback callback = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (processCallback && callback) RunGuarded("transition callback", callback);
}

void Transition::Dispose() {
    Stop(false);
    m_disposed = true;
}

void Transition::Complete() {
    m_tween = nullptr;
    Callback callback = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (callback) RunGuarded("transition callback", callback);
}

} // namespace kx::kelp
