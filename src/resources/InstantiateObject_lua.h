#pragma once

#include "platform/lua/LuaApi.h"

namespace kx {

void BindInstantiateObject(lua_State* L);

} // namespace kx
