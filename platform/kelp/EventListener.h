#pragma once
// Handlers of one widget event (a button's click). Handlers may be set, added or cleared while
// the event runs: a handler removed then is not called any more in that run, one added then first
// runs the next time. What a handler throws is logged and the others still run.
#include "platform/engine/Signal.h"

#include <functional>

namespace kx::kelp {

class EventListener {
public:
    using Callback = std::function<void()>;

    // Replaces every handler with this one.
    int Set(Callback callback);
    int Add(Callback callback);
    void Remove(int id) { m_signal.Disconnect(id); }
    void Clear() { m_signal.Clear(); }
    bool isEmpty() const { return m_signal.empty(); }
    void Call() const { m_signal.Emit(); }

private:
    engine::Signal<> m_signal;
};

} // namespace kx::kelp
