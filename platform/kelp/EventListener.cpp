/*
 * Wraps each added handler so that an empty callback is skipped and others run through RunGuarded.
 */
#include "platform/kelp/EventListener.h"

#include "platform/kelp/Log.h"

namespace kx::kelp {

int EventListener::Set(Callback callback) {
    Clear();
    return Add(std::move(callback));
}

int EventListener::Add(Callback callback) {
    return m_signal.Connect([callback = std::move(callback)] {
        if (callback) RunGuarded("event handler", callback);
    });
}

} // namespace kx::kelp
