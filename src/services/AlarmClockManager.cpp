/*
 * Drives keyed alarms from a server time split into whole seconds (m_time) and a remainder
 * (m_elapse). SetStartTime and Update add to the remainder, RunTicks turns each full second into
 * one UpdatePerSecond, and that tick rings the due items and drops them. Scripts can add or remove
 * alarms from inside a handler, so while m_bCalc is set such changes are queued and the outermost
 * tick applies them at its end.
 */
#include "src/services/AlarmClockManager.h"

#include "platform/engine/Time.h"
#include "platform/framework/LuaManager.h"

#include <algorithm>
#include <cmath>

namespace kx {

bool AlarmClockItem::CheckIsDone(double oldTime, double newTime) {
    // The open lower bound keeps neighbouring ticks from both claiming an alarm: time 100 rings in
    // (99, 100] and not in (100, 101].
    if (m_time > oldTime && newTime >= m_time) {
        DoRinging();
        return true;
    }
    return false;
}

void AlarmClockItem::DoRinging() {
    // An item without a handler still counts as done in CheckIsDone, so the manager drops it all
    // the same.
    if (!m_luaHandler) return;
    lua::Result<> result = m_luaHandler.PCall();
    if (!result) framework::LuaManager::LogException(result.error);
}

void AlarmClockItem::Dispose() {
    m_luaHandler.Dispose();
    m_luaHandler = {};
}

void AlarmClockManager::SetStartTime(double t) {
    // Measured from the whole second, so the old remainder is replaced, not added to. With m_time
    // 100 and t 103.5 the gap is 3.5: three ticks run, leaving m_time 103 and m_elapse 0.5.
    const double gap = t - m_time;
    if (m_bStart && gap >= 0 && gap < kCatchUpSeconds) {
        m_elapse = gap;
        RunTicks();
    } else {
        // A first start, a step back or a leap of 30 seconds or more jumps straight to the new
        // time; alarms in between do not ring.
        const double whole = std::floor(t);
        m_time = static_cast<int32_t>(whole);
        m_elapse = t - whole;
    }
    m_bStart = true;
    m_lastCalcTime = engine::Time::realtimeSinceStartup();
}

void AlarmClockManager::Update() {
    if (!m_bStart) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Fractions carry over between frames, so ticks keep pace with real time at any frame rate.
    m_elapse += now - m_lastCalcTime;
    m_lastCalcTime = now;
    RunTicks();
}

void AlarmClockManager::RunTicks() {
    while (m_elapse >= 1) {
        m_elapse -= 1;
        UpdatePerSecond();
    }
}

void AlarmClockManager::UpdatePerSecond() {
    const bool nested = m_bCalc;
    m_bCalc = true;
    const double s = m_time;
    std::vector<std::string> rang;
    // Entries added during the walk go to the wait list, so the size is fixed; removals during it
    // are queued, so every entry stays where it is.
    const size_t count = m_acList.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = m_acList[i];
        // Filters by the time copied when the entry was added; changing the item's own m_time
        // later does not reschedule it.
        if (!e.item || !(e.time > s && s + 1 >= e.time)) continue;
        AlarmClockItem::Ptr item = e.item; // the handler may replace the entry's key
        const std::string key = e.key;
        if (item->CheckIsDone(s, s + 1)) rang.push_back(key);
    }
    m_time = static_cast<int32_t>(s + 1);
    // Rung alarms leave before the queues are applied, so a handler can add a new alarm under its
    // own key without losing it here.
    for (const std::string& key : rang)
        if (AlarmClockItem::Ptr item = TakeActive(key)) item->Dispose();
    if (nested) return; // the outer tick finishes the queues
    m_bCalc = false;
    std::vector<std::string> removals;
    // Removals go before additions: a key replaced during the tick sits in both queues, and the
    // other order would delete the new alarm.
    removals.swap(m_waitRemoveList);
    for (const std::string& key : removals)
        if (AlarmClockItem::Ptr item = TakeActive(key)) item->Dispose();
    std::vector<std::pair<std::string, AlarmClockItem::Ptr>> additions;
    additions.swap(m_waitAddDic);
    for (auto& [key, item] : additions)
        AddActive(key, std::move(item));
}

void AlarmClockManager::AddACTime(const std::string& key, AlarmClockItem::Ptr item) {
    // One key holds one alarm, so adding replaces. A null item therefore acts as a plain removal.
    RemoveACItem(key);
    if (!item) return;
    if (m_bCalc)
        m_waitAddDic.emplace_back(key, std::move(item));
    else
        AddActive(key, std::move(item));
}

void AlarmClockManager::RemoveACItem(const std::string& key) {
    auto waiting =
        std::find_if(m_waitAddDic.begin(), m_waitAddDic.end(), [&](const auto& p) { return p.first == key; });
    // Returning here is enough: the call that queued this addition had already queued the removal
    // of an active alarm with the same key.
    if (waiting != m_waitAddDic.end()) {
        AlarmClockItem::Ptr item = std::move(waiting->second);
        m_waitAddDic.erase(waiting);
        item->Dispose();
        return;
    }
    if (!m_acIndex.contains(key)) return;
    if (m_bCalc) {
        m_waitRemoveList.push_back(key);
        return;
    }
    if (AlarmClockItem::Ptr item = TakeActive(key)) item->Dispose();
}

std::vector<std::string> AlarmClockManager::ActiveKeys() const {
    std::vector<std::string> keys;
    for (const Entry& e : m_acList)
        if (e.item) keys.push_back(e.key);
    return keys;
}

void AlarmClockManager::AddActive(const std::string& key, AlarmClockItem::Ptr item) {
    if (AlarmClockItem::Ptr old = TakeActive(key)) old->Dispose();
    // Read after TakeActive, which may compact the list and change its size.
    m_acIndex[key] = m_acList.size();
    const double time = item->time();
    m_acList.push_back({key, time, std::move(item)});
}

AlarmClockItem::Ptr AlarmClockManager::TakeActive(const std::string& key) {
    auto it = m_acIndex.find(key);
    if (it == m_acIndex.end()) return nullptr;
    // Leaves a null item in place, so the positions stored in m_acIndex for other keys stay right.
    AlarmClockItem::Ptr item = std::move(m_acList[it->second].item);
    m_acIndex.erase(it);
    ++m_removed;
    // Compacts once more than 32 slots are empty and they exceed half the list: 33 of 65
    // qualifies, 33 of 66 does not. Never during a tick, whose walk relies on fixed positions.
    if (!m_bCalc && m_removed > 32 && m_removed * 2 > m_acList.size()) Compact();
    return item;
}

void AlarmClockManager::Compact() {
    // Keeps the survivors' order, and with it the ringing order.
    std::erase_if(m_acList, [](const Entry& e) { return !e.item; });
    m_acIndex.clear();
    for (size_t i = 0; i < m_acList.size(); ++i)
        m_acIndex[m_acList[i].key] = i;
    m_removed = 0;
}

void AlarmClockManager::OnDestroy() {
    // Scripts may still share these items, so the Lua handlers are released explicitly instead of
    // waiting for the last reference.
    for (Entry& e : m_acList)
        if (e.item) e.item->Dispose();
    for (auto& [key, item] : m_waitAddDic)
        item->Dispose();
    m_acList.clear();
    m_acIndex.clear();
    m_waitAddDic.clear();
    m_waitRemoveList.clear();
}

} // namespace kx
