/*
 * Converts vectors to and from plain Lua tables and binds the globals that create them. Push
 * builds a table with named fields, while Get reads each component through Part, by name or else
 * by position.
 */
#include "platform/framework/Vectors_lua.h"

#include "platform/lua/ClassBuilder.h"
#include "platform/lua/LuaApi.h"

namespace kx::lua {

namespace {

// Leaves the stack as it found it. For {5, y = 7}, "x" is nil, so position 1 gives 5, while "y"
// gives 7 by name. A value that is not a number, nor a string convertible to one, reads as 0.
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

// Expects the table on top of the stack; the pushed number moves it to -2, and lua_setfield pops
// the number again.
void SetPart(lua_State* L, const char* name, float value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
}

// With three values on the stack, -1 becomes 3, which still names the table after further pushes.
// Not for pseudo-indices, which are negative too.
int Absolute(lua_State* L, int idx) {
    return idx < 0 ? lua_gettop(L) + idx + 1 : idx;
}

} // namespace

void Converter<engine::Vector2>::Push(lua_State* L, const engine::Vector2& v) {
    lua_createtable(L, 0, 2);
    SetPart(L, "x", v.x);
    SetPart(L, "y", v.y);
}

engine::Vector2 Converter<engine::Vector2>::Get(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) throw Expected("Vector2 table", L, idx);
    const int table = Absolute(L, idx);
    return {Part(L, table, "x", 1), Part(L, table, "y", 2)};
}

Match Converter<engine::Vector2>::Check(lua_State* L, int idx) {
    return lua_istable(L, idx) ? Match::Exact : Match::No;
}

void Converter<engine::Vector3>::Push(lua_State* L, const engine::Vector3& v) {
    lua_createtable(L, 0, 3);
    SetPart(L, "x", v.x);
    SetPart(L, "y", v.y);
    SetPart(L, "z", v.z);
}

engine::Vector3 Converter<engine::Vector3>::Get(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) throw Expected("Vector3 table", L, idx);
    const int table = Absolute(L, idx);
    return {Part(L, table, "x", 1), Part(L, table, "y", 2), Part(L, table, "z", 3)};
}

Match Converter<engine::Vector3>::Check(lua_State* L, int idx) {
    // Contents are not examined, so a Vector2 table matches here as well.
    return lua_istable(L, idx) ? Match::Exact : Match::No;
}

} // namespace kx::lua

namespace kx::framework {

namespace {
// Empty tags that give ClassBuilder a type for each global.
struct Vector2Class {};
struct Vector3Class {};
} // namespace

void BindVectors(lua_State* L) {
    lua::ClassBuilder<Vector2Class>(L, "Vector2").Static("New", [](float x, float y) {
        return engine::Vector2(x, y);
    });
    lua::ClassBuilder<Vector3Class>(L, "Vector3").Static("New", [](float x, float y, float z) {
        return engine::Vector3(x, y, z);
    });
}

} // namespace kx::framework
