#pragma once
// A named animation of a component. Headless it has no frames: playing takes `duration`
// seconds of unscaled engine time, then the completion callback runs.
#include "platform/kelp/GTweener.h"

#include <functional>
#include <memory>
#include <string>

namespace kx::kelp {

class Transition : public std::enable_shared_from_this<Transition> {
public:
    using Callback = std::function<void()>;

    Transition(std::string name, float duration);

    const std::string& name() const { return m_name; }
    float duration() const { return m_duration; }
    bool playing() const { return m_tween != nullptr; }

    // Playing again while it plays restarts it; the earlier callback is dropped uncalled.
    void Play(Callback onComplete = {});
    // Ends a running play; the callback runs only with processCallback.
    void Stop(bool processCallback = false);

    bool isDisposed() const { return m_disposed; }
    // Stops without calling back.
    void Dispose();

private:
    void Complete();

    std::string m_name;
    float m_duration;
    GTweenerPtr m_tween;
    Callback m_onComplete;
    bool m_disposed = false;
};

} // namespace kx::kelp
