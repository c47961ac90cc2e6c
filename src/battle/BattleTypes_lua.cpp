/*
 * Converts 2-vectors and colours between C++ and Lua tables. Push builds a table with named
 * fields; Get reads each component through Part, and Check accepts any table without looking
 * inside.
 */
#include "src/battle/BattleTypes_lua.h"

#include "platform/lua/LuaApi.h"

namespace kx::lua {

namespace {

// The name wins over the position, so {5, y = 2} reads as x 5, y 2. Numeric strings count as
// numbers; other values give the default. The stack is left as it was found.
float Part(lua_State* L, int table, const char* name, int position, float otherwise) {
    lua_getfield(L, table, name);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_rawgeti(L, table, position);
    }
    const float value = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : otherwise;
    lua_pop(L, 1);
    return value;
}

void SetNumber(lua_State* L, const char* name, float value) {
    // The table must be on top; the pushed number moves it to -2.
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
}

int Absolute(lua_State* L, int idx) {
    // With five values on the stack, -1 becomes 5.
    return idx < 0 ? lua_gettop(L) + idx + 1 : idx;
}

} // namespace

void Converter<engine::Vector2>::Push(lua_State* L, const engine::Vector2& v) {
    lua_createtable(L, 0, 2);
    SetNumber(L, "x", v.x);
    SetNumber(L, "y", v.y);
}

engine::Vector2 Converter<engine::Vector2>::Get(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) throw Expected("Vector2 table", L, idx);
    const int t = Absolute(L, idx);
    return {Part(L, t, "x", 1, 0), Part(L, t, "y", 2, 0)};
}

Match Converter<engine::Vector2>::Check(lua_State* L, int idx) {
    return lua_istable(L, idx) ? Match::Exact : Match::No;
}

void Converter<engine::Color>::Push(lua_State* L, const engine::Color& c) {
    lua_createtable(L, 0, 4);
    SetNumber(L, "r", c.r);
    SetNumber(L, "g", c.g);
    SetNumber(L, "b", c.b);
    SetNumber(L, "a", c.a);
}

engine::Color Converter<engine::Color>::Get(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) throw Expected("Color table", L, idx);
    const int t = Absolute(L, idx);
    // {1, 0.5} gives r 1, g 0.5, b 0, a 1.
    return {Part(L, t, "r", 1, 0), Part(L, t, "g", 2, 0), Part(L, t, "b", 3, 0), Part(L, t, "a", 4, 1)};
}

Match Converter<engine::Color>::Check(lua_State* L, int idx) {
    return lua_istable(L, idx) ? Match::Exact : Match::No;
}

} // namespace kx::lua
