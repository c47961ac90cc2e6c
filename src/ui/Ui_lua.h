#pragma once
// The scripts' `ExUIPackage` and `ExLoader`. The toolkit's classes (BindKelpLua) and the engine's
// asset classes (bound by the Lua host, for `Texture2D`) must be bound first.
#include "platform/lua/LuaApi.h"

namespace kx {

void BindUiLua(lua_State* L);

} // namespace kx
