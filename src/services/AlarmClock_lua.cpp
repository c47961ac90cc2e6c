/*
 * Makes alarms usable from Lua: a script creates an item with New, files it under a key with
 * AddACTime and sets the clock with SetStartTime. Ticking itself is not bound, so it stays with
 * the engine's Update.
 */
#include "platform/engine/Component.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "src/services/AlarmClockManager.h"
#include "src/services/Services_lua.h"

namespace kx {

void BindAlarmClock(lua_State* L) {
    // New takes a time alone or a time and a function; without the function the alarm expires
    // silently.
    lua::ClassBuilder<AlarmClockItem>(L, "AlarmClockItem")
        .Static("New", lua::Overloads(lua::Ctor<AlarmClockItem, double>{},
                                      lua::Ctor<AlarmClockItem, double, lua::LuaFunction>{}))
        .Method("CheckIsDone", &AlarmClockItem::CheckIsDone)
        .Method("DoRinging", &AlarmClockItem::DoRinging)
        .Method("Dispose", &AlarmClockItem::Dispose);

    using M = AlarmClockManager;
    lua::ClassBuilder<M, engine::Component>(L, "AlarmClockManager")
        .Method("SetStartTime", &M::SetStartTime)
        .Method("GetTime", &M::GetTime)
        .Method("GetAccurateTime", &M::GetAccurateTime)
        .Method("AddACTime", [](M& m, const std::string& key,
                                AlarmClockItem::Ptr item) { m.AddACTime(key, std::move(item)); })
        .Method("RemoveACItem", &M::RemoveACItem);
}

} // namespace kx
