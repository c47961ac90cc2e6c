#pragma once

#include "platform/lua/LuaApi.h"

namespace kx {

// `ResourceManager`, reached by the scripts through AppFacade.GetManager("ResourceManager").
void BindResourceManager(lua_State* L);

} // namespace kx
