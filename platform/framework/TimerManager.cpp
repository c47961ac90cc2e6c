/*
 * Counts frame time for each timer and runs its action when the interval is reached. Removal only
 * marks a timer; Update erases the marked ones after its loop, so indices stay valid while actions
 * run.
 */
#include "platform/framework/TimerManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/RunLogged.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace kx::framework {

int TimerManager::AddTimer(float interval, std::function<void()> action, bool unscaled) {
    m_timers.push_back(Timer{m_nextId, interval, unscaled, std::move(action)});
    return m_nextId++;
}

bool TimerManager::RemoveTimer(int id) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.id == id && !t.removed; });
    if (it == m_timers.end()) return false;
    it->removed = true;
    // Frees what the action captured at once; a running action is unaffected, since Update calls a
    // copy.
    it->action = nullptr;
    return true;
}

std::size_t TimerManager::timerCount() const {
    return std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !t.removed; });
}

void TimerManager::Update() {
    // Index loop: actions may append timers; those wait for the next frame.
    const std::size_t count = m_timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_timers[i].removed) continue;
        Timer& timer = m_timers[i];
        timer.elapsed += timer.unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        if (timer.elapsed < timer.interval) continue;
        // Keeps the remainder so the rhythm does not drift: with interval 1, elapsed 1.25 leaves
        // 0.25, but 2.5 leaves 1.5 and is reset to 0.
        timer.elapsed -= timer.interval;
        if (timer.elapsed >= timer.interval) timer.elapsed = 0; // no catching up after a long frame
        std::function<void()> action = timer.action;            // `timer` may move when an action adds one
        engine::RunLogged(action);
    }
    std::erase_if(m_timers, [](const Timer& t) { return t.removed; });
}

} // namespace kx::framework
