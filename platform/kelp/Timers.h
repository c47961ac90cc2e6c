#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kx::kelp {

using TimerId = std::uint64_t;

// Main-thread timers driven by the frame loop on unscaled time.
//
// A timer fires when its accumulated time reaches its interval: at most once per frame, and a
// timer that falls behind does not fire in bursts (interval 0 fires on every frame). `repeat` is
// the number of times it fires before it is removed; 0 repeats until Remove.
// Timers fire in the order they were added.
//
// Re-entrancy (callbacks run inside Update): a timer added in a callback starts counting on the
// next frame; a timer removed in a callback never fires again, even later in the same frame; a
// callback may remove its own timer. Ids are never reused.
class Timers {
public:
    using Callback = std::function<void()>;

    static Timers& inst();

    TimerId Add(float interval, int repeat, Callback callback);
    // Fires once on the next frame.
    TimerId CallLater(Callback callback) { return Add(0, 1, std::move(callback)); }
    bool Remove(TimerId id);
    bool Exists(TimerId id) const;
    std::size_t count() const;

    void Update(double unscaledDt);
    // Drops every timer without firing (toolkit shutdown).
    void Clear();

private:
    struct Entry {
        TimerId id;
        double interval;
        int repeatLeft; // 0: until removed
        double elapsed;
        Callback callback;
        bool removed;
    };

    Entry* Find(TimerId id);
    const Entry* Find(TimerId id) const;

    std::vector<Entry> m_entries;
    std::vector<Entry> m_added; // added during Update
    TimerId m_nextId = 1;
    bool m_updating = false;
};

} // namespace kx::kelp
