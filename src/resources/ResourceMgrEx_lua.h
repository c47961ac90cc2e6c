/*
 * Declares the binding entry point that adds `ResourceMgrEx` to a Lua state.
 */
#pragma once

#include "platform/lua/LuaApi.h"

namespace kx {

void BindResourceMgrEx(lua_State* L);

} // namespace kx
