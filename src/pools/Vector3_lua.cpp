/*
 * Converts 3-vectors between C++ and Lua tables. Push writes the named form; Get reads each part
 * by name first, then by array position, and takes 0 for a part that is not a number.
 */
#include "src/pools/Vector3_lua.h"

#include "platform/lua/LuaApi.h"

namespace kx::lua {

namespace {

float Part(lua_State* L, int table, const char* name, int position) {
    lua_getfield(L, table, name);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_rawgeti(L, table, position);
    }
    const float value = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : 0.0f;
    lua_pop(L, 1);
    return value;
}

} // namespace

void Converter<engine::Vector3>::Push(lua_State* L, const engine::Vector3& v) {
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, v.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, v.y);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, v.z);
    lua_setfield(L, -2, "z");
}

engine::Vector3 Converter<engine::Vector3>::Get(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) throw Expected("Vector3 table", L, idx);
    // Part pushes values, which would shift a relative index, so it is made absolute first: with
    // three values on the stack, -1 becomes 3.
    const int table = idx < 0 ? lua_gettop(L) + idx + 1 : idx;
    return {Part(L, table, "x", 1), Part(L, table, "y", 2), Part(L, table, "z", 3)};
}

Match Converter<engine::Vector3>::Check(lua_State* L, int idx) {
    return lua_istable(L, idx) ? Match::Exact : Match::No;
}

} // namespace kx::lua
