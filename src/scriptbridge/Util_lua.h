#pragma once
#include "platform/lua/LuaApi.h"

namespace kx {

// The global `Util` table with every member the scripts use. Registered with the Lua host, so
// every state it opens has it.
void BindUtil(lua_State* L);

} // namespace kx
