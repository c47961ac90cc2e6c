#pragma once
// The toolkit's classes for Lua scripts (see KelpLua.h), bases before derived classes.
#include "platform/lua/LuaApi.h"

namespace kx::kelp {

void BindKelpLua(lua_State* L);

} // namespace kx::kelp
