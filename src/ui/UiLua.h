#pragma once

#include "platform/lua/LuaApi.h"

namespace kx {

// The scripts' `ExUIPackage` and `ExLoader`. The toolkit's classes (kelp::RegisterLua) and the
// engine's asset classes (BindAssetObjects, for `Texture2D`) must be registered first.
void BindUi(lua_State* L);

} // namespace kx

namespace kx::ui_lua {

void BindExUIPackage(lua_State* L);
void BindExLoader(lua_State* L);

} // namespace kx::ui_lua
