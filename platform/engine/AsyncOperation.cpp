/*
 * Holds one completion callback, which a later OnCompleted replaces, until the first Finish runs
 * it; after that, callbacks run at once.
 */
#include "platform/engine/AsyncOperation.h"

#include "platform/engine/RunLogged.h"

namespace kx::engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (m_done) {
        if (callback) RunLogged([&] { callback(*this); });
        return;
    }
    m_completed = std::move(callback);
}

void AsyncOperation::Finish(std::string error) {
    if (m_done) return;
    m_done = true;
    m_progress = 1;
    m_error = std::move(error);
    // Moved to a local first, so the callable stays alive while it runs.
    if (auto callback = std::move(m_completed)) RunLogged([&] { callback(*this); });
}

} // namespace kx::engine
