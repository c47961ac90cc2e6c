/*
 * Keeps timers in a main list and fires the due ones from Update. The callback being run lives
 * inside that list, so the list must not grow or shrink during the pass: Add then writes to a
 * second list, while Remove and Clear only mark entries. The end of Update drops the marked ones
 * and appends the rest of the second list.
 */
#include "platform/kelp/Timers.h"

#include "platform/engine/MainThread.h"
#include "platform/kelp/Log.h"

#include <algorithm>

namespace kx::kelp {
namespace {

// Frame times such as 1/60 s add up with rounding error; a timer due within this many seconds fires.
constexpr double kTimeEpsilon = 1e-6;

} // namespace

Timers& Timers::inst() {
    static Timers timers;
    return timers;
}

TimerId Timers::Add(float interval, int repeat, Callback callback) {
    KX_ASSERT_MAIN_THREAD();
    // A negative interval or repeat count becomes 0, meaning every frame or until removed.
    Entry entry{m_nextId++,          std::max(0.0, static_cast<double>(interval)),
                std::max(0, repeat), 0,
                std::move(callback), false};
    TimerId id = entry.id;
    (m_updating ? m_added : m_entries).push_back(std::move(entry));
    return id;
}

bool Timers::Remove(TimerId id) {
    KX_ASSERT_MAIN_THREAD();
    Entry* entry = Find(id);
    if (!entry) return false;
    entry->removed = true;
    if (!m_updating) std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    return true;
}

bool Timers::Exists(TimerId id) const {
    return Find(id) != nullptr;
}

std::size_t Timers::count() const {
    auto live = [](const Entry& e) { return !e.removed; };
    return std::count_if(m_entries.begin(), m_entries.end(), live) +
           std::count_if(m_added.begin(), m_added.end(), live);
}

void Timers::Update(double unscaledDt) {
    KX_ASSERT_MAIN_THREAD();
    // A callback that calls Update starts no nested pass.
    if (m_updating) return;
    m_updating = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].removed) continue;
        Entry& entry = m_entries[i];
        entry.elapsed += unscaledDt;
        if (entry.elapsed + kTimeEpsilon < entry.interval) continue;
        // The remainder carries over to hold the average rate: at interval 0.1, 0.13 s leaves
        // 0.03. After 0.25 s, 0.15 would remain, which is still a full interval, so it is dropped
        // instead of firing again next frame.
        entry.elapsed = std::max(0.0, entry.elapsed - entry.interval);
        if (entry.elapsed + kTimeEpsilon >= entry.interval) entry.elapsed = 0;
        if (entry.repeatLeft > 0 && --entry.repeatLeft == 0) entry.removed = true;
        // Callbacks add to m_added and removal only marks, so the entry stays in place while it runs.
        RunGuarded("timer callback", entry.callback);
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    for (auto& entry : m_added)
        if (!entry.removed) m_entries.push_back(std::move(entry));
    m_added.clear();
    m_updating = false;
}

void Timers::Clear() {
    for (auto* list : {&m_entries, &m_added})
        for (auto& entry : *list)
            entry.removed = true;
    if (!m_updating) {
        m_entries.clear();
        m_added.clear();
    }
}

Timers::Entry* Timers::Find(TimerId id) {
    return const_cast<Entry*>(static_cast<const Timers*>(this)->Find(id));
}

const Timers::Entry* Timers::Find(TimerId id) const {
    // Both lists are in id order.
    for (const auto* list : {&m_entries, &m_added}) {
        // Ids only rise and new entries go to the end, which keeps the order this search needs;
        // marked entries hold their place until swept.
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Entry& e, TimerId wanted) { return e.id < wanted; });
        if (it != list->end() && it->id == id) return it->removed ? nullptr : &*it;
    }
    return nullptr;
}

} // namespace kx::kelp
