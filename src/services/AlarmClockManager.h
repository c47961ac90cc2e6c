#pragma once
// Local alarms at absolute game times (the server's clock, in seconds). The manager keeps a copy
// of the server time, advances it by the real-time clock in whole-second ticks and rings every
// alarm whose time falls into a tick, in the order the alarms were added.
//
// Re-entrancy: while a tick rings, additions wait until the tick ends and removals of active
// alarms are queued (an alarm due later in the same tick still rings). A handler that sets the
// time again does not disturb the tick in progress. Main thread only.
#include "platform/engine/Behaviour.h"
#include "platform/lua/Handles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kx {

class AlarmClockItem {
public:
    using Ptr = std::shared_ptr<AlarmClockItem>;

    explicit AlarmClockItem(double time) : m_time(time) {}
    AlarmClockItem(double time, lua::LuaFunction handler) : m_time(time), m_luaHandler(std::move(handler)) {}

    // Rings and answers true when the alarm's time is in (oldTime, newTime].
    bool CheckIsDone(double oldTime, double newTime);
    // Calls the handler with no arguments, protected: an error is logged as the host's error.
    void DoRinging();
    // Releases the handler; the alarm rings silently from then on.
    void Dispose();

    double time() const { return m_time; }
    bool hasHandler() const { return static_cast<bool>(m_luaHandler); }

    double m_time;
    lua::LuaFunction m_luaHandler;
};

class AlarmClockManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "AlarmClock";
    // A time set at most this far ahead of the current one is caught up tick by tick.
    static constexpr double kCatchUpSeconds = 30;

    void SetStartTime(double t);
    int32_t GetTime() const { return m_time; }
    double GetAccurateTime() const { return m_time + m_elapse; }
    void AddACTime(const std::string& key, AlarmClockItem::Ptr item);
    void RemoveACItem(const std::string& key);

    // Active alarms (not those waiting to be added), in ringing order.
    std::vector<std::string> ActiveKeys() const;
    bool started() const { return m_bStart; }

    // One tick from m_time to m_time + 1.
    void UpdatePerSecond();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::string key;
        double time; // the item's, kept here so a tick walks one array
        AlarmClockItem::Ptr item;
    };
    void AddActive(const std::string& key, AlarmClockItem::Ptr item);
    AlarmClockItem::Ptr TakeActive(const std::string& key);
    void Compact();
    void RunTicks();

    bool m_bStart = false;
    int32_t m_time = 0;
    double m_elapse = 0;
    bool m_bCalc = false;
    float m_lastCalcTime = 0;
    // m_acDic: insertion-ordered; removed entries leave a null item until the next compaction.
    std::vector<Entry> m_acList;
    std::unordered_map<std::string, size_t> m_acIndex;
    size_t m_removed = 0;
    std::vector<std::string> m_waitRemoveList;
    std::vector<std::pair<std::string, AlarmClockItem::Ptr>> m_waitAddDic;
};

} // namespace kx
