#include "platform/engine/AsyncOperation.h"

#include "platform/engine/detail/World.h"

namespace kx::engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (m_done) {
        if (callback) detail::Guarded([&] { callback(*this); });
        return;
    }
    m_completed = std::move(callback);
}

void AsyncOperation::Finish(std::string error) {
    if (m_done) return;
    m_done = true;
    m_progress = 1;
    m_error = std::move(error);
    if (auto callback = std::move(m_completed)) detail::Guarded([&] { callback(*this); });
}

} // namespace kx::engine
