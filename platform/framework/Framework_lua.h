#pragma once
// The framework's own classes for Lua scripts: the engine types (EngineTypes_lua.h), the engine's
// asset classes (EngineAssets_lua.h) and the application facade (AppFacade_lua.h). The Lua host
// binds them into every state it opens, before the application's binder runs.
#include "platform/lua/LuaApi.h"

namespace kx::framework {

void BindFrameworkLua(lua_State* L);

} // namespace kx::framework
