#pragma once
// Repeating timers on the frame clock (the facade's "TimeManager"). A timer fires at most once
// per frame, the first time `interval` seconds after it was added; a long frame does not make
// it fire several times. Actions may add or remove timers (their own included) while they run;
// a timer added during an update is first counted in the next frame. An exception from an
// action is logged and the timer keeps running.
#include "platform/engine/Behaviour.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace kx::framework {

class TimerManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "TimeManager";

    // unscaled: count real frame time, unaffected by the time scale.
    int AddTimer(float interval, std::function<void()> action, bool unscaled = false);
    bool RemoveTimer(int id);
    std::size_t timerCount() const;

protected:
    void Update() override;

private:
    struct Timer {
        int id;
        float interval;
        bool unscaled;
        std::function<void()> action;
        float elapsed = 0;
        bool removed = false;
    };
    std::vector<Timer> m_timers;
    int m_nextId = 1;
};

} // namespace kx::framework
