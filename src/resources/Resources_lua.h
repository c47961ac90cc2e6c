#pragma once

#include "platform/lua/Lua.h"

namespace kx {

// The resource module's classes for the scripts that bind through the explicit module list:
// `ResourceManager` (reached through AppFacade.GetManager("ResourceManager")). Bind after the
// engine types and the engine's asset classes (BindAssetObjects).
void BindResourcesLua(lua_State* L);

void BindResourceManager(lua_State* L);

} // namespace kx
