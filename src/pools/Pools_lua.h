#pragma once

#include "platform/lua/Lua.h"

namespace kx {

// The pools for the scripts: `GameObjectPool`, `ObjectPoolManager` (reached through
// AppFacade.GetManager("ObjectPoolManager")) and the static `PrefabLoader`. Bind after the
// engine types, the toolkit (kelp::BindKelpLua) and the resource classes.
void BindPoolsLua(lua_State* L);

void BindGameObjectPool(lua_State* L);
void BindObjectPoolManager(lua_State* L);
void BindPrefabLoader(lua_State* L);

} // namespace kx
