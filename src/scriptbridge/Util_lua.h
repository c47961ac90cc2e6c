#pragma once
#include "platform/lua/LuaApi.h"

namespace kx {

// The global `Util` table with every member the scripts use (part of BindScriptbridgeLua).
void BindUtil(lua_State* L);

} // namespace kx
