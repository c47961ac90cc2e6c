#pragma once
#include "platform/lua/LuaApi.h"

namespace kx {

// `AppConst`: the build constants as numbers, booleans and texts; `UserId`, `SocketPort` and
// `SocketAddress` also writable. Registered with the Lua host.
void BindAppConst(lua_State* L);
// `GameManager` (reached as AppFacade.GetManager("GameManager")): `FirstLoginInit()` and the
// callbacks `onApplicationQuitCallback` (no arguments) and `onApplicationPauseCallback` (paused).
// Registered with the Lua host.
void BindGameManager(lua_State* L);

} // namespace kx
