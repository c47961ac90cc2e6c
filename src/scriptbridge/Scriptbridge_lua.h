#pragma once
// The script bridge for Lua scripts: the global `Util` table (Util_lua.h).
#include "platform/lua/LuaApi.h"

namespace kx {

void BindScriptbridgeLua(lua_State* L);

} // namespace kx
