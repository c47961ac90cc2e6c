#pragma once
#include "platform/lua/LuaApi.h"

namespace kx::framework {

// `AppFacade.GetManager(name)`: the manager as its bound class (as `Component` when its own class
// is not bound), nil when there is none.
void BindAppFacade(lua_State* L);

} // namespace kx::framework
