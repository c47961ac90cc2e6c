#pragma once

#include "platform/lua/LuaApi.h"

namespace kx {

// Plugs the asset handles into the content package: the asset factory, the assets' unused pass,
// the instantiation clean-up after each operation pass, and the Lua host's script lookup through
// text assets. Runs at application load; calling it again
// changes nothing.
void InstallResourceHooks();

// The scripts' `Asset`, `InstantiateObject` and `ResourceMgrEx`, with the content classes they
// derive from and the engine's asset classes they hand out.
void BindResources(lua_State* L);

} // namespace kx
