#pragma once

#include "platform/lua/LuaApi.h"

namespace kx {} // namespace kx

// The parts of BindUiLua (Ui_lua.h).
namespace kx::ui_lua {

void BindExUIPackage(lua_State* L);
void BindExLoader(lua_State* L);

} // namespace kx::ui_lua
