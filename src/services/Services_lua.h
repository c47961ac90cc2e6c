#pragma once
#include "platform/lua/LuaApi.h"

namespace kx {

// Binds the module's Lua classes: LuaConst, LuaReloadHelper, SoundManager, AlarmClockItem,
// AlarmClockManager, TweenUtils (with the Vector2 and Vector3 values it passes) and DeviceUtil.
void BindServicesLua(lua_State* L);

// One class each, in the order BindServicesLua binds them.
void BindLuaReloadHelper(lua_State* L);
void BindSoundManager(lua_State* L);
void BindAlarmClock(lua_State* L);
void BindTweenUtils(lua_State* L);
void BindDeviceUtil(lua_State* L);

} // namespace kx
