/*
 * Passes changes of a behaviour's enabled flag to the World and its frame tasks to the
 * TaskScheduler, always with the behaviour itself as owner.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/detail/TaskScheduler.h"
#include "platform/engine/detail/World.h"

namespace kx::engine {

void Behaviour::SetEnabled(bool enabled) {
    KX_ASSERT_MAIN_THREAD();
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before Awake, or without an object, only the flag is stored; setting the same value again
    // returns above and causes no refresh.
    if (m_awake && gameObject()) detail::World::Get().RefreshEnabled(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return m_enabled && gameObject() && gameObject()->activeInHierarchy() && !dying();
}

TaskHandle Behaviour::StartTask(FrameTask task) {
    return detail::TaskScheduler::Get().Start(*this, std::move(task));
}

void Behaviour::StopTask(TaskHandle handle) {
    detail::TaskScheduler::Get().Stop(*this, handle);
}

void Behaviour::StopAllTasks() {
    detail::TaskScheduler::Get().StopAll(*this);
}

bool Behaviour::IsTaskRunning(TaskHandle handle) const {
    return detail::TaskScheduler::Get().IsRunning(*this, handle);
}

} // namespace kx::engine
