#pragma once
// The scripts' `LevelManager` and `SceneName`. LevelManager derives from the engine's Component
// (bound by the Lua host) and hands out toolkit objects (BindKelpLua first).
#include "platform/lua/LuaApi.h"

namespace kx {

void BindScenesLua(lua_State* L);

} // namespace kx
