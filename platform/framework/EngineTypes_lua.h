#pragma once
#include "platform/lua/LuaApi.h"

namespace kx::framework {

// The engine classes the framework hands to scripts, with the members the scripts read:
// `Component` (name, gameObject, transform), `GameObject` (name, activeSelf, transform) and
// `Transform` (a Component: parent, childCount, GetChild, Find). Engine objects are held weakly
// and read as nil once destroyed.
void BindEngineTypes(lua_State* L);

} // namespace kx::framework
