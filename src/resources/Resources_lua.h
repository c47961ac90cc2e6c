#pragma once
// The scripts' `Asset`, `InstantiateObject`, `ResourceMgrEx` and `ResourceManager`. They derive
// from the content classes (BindContentLua) and hand out the engine's asset classes (bound by the
// Lua host): bind after both.
#include "platform/lua/LuaApi.h"

namespace kx {

void BindResourcesLua(lua_State* L);

} // namespace kx
