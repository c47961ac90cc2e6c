#pragma once
#include "platform/lua/LuaApi.h"

namespace kx {

// The boot's classes for Lua scripts: `AppConst` and `GameManager`.
void BindBootLua(lua_State* L);

// `AppConst`: the build constants as numbers, booleans and texts; `UserId`, `SocketPort` and
// `SocketAddress` also writable.
void BindAppConst(lua_State* L);
// `GameManager` (reached as AppFacade.GetManager("GameManager")): `FirstLoginInit()` and the
// callbacks `onApplicationQuitCallback` (no arguments) and `onApplicationPauseCallback` (paused).
void BindGameManager(lua_State* L);

} // namespace kx
