#pragma once

// The LuaJIT 2.1 C API (Lua 5.1 dialect), included from this one place.
#include <lua.hpp>

namespace kx::lua {

// The absolute form of a stack index, so it keeps naming the same slot while more values are pushed.
inline int AbsIndex(lua_State* L, int idx) {
    return idx > 0 || idx <= LUA_REGISTRYINDEX ? idx : lua_gettop(L) + idx + 1;
}

} // namespace kx::lua
