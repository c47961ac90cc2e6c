/*
 * Copies a Lua value into plain C++ data that no longer depends on the Lua state. ReadRequestValue
 * fixes the stack index, then Read and ReadTable call each other for nested tables, passing a
 * depth that stops endless recursion. Kinds without a matching form are carried as
 * UnsupportedValue, so refusing them is left to the consumer.
 */
#include "src/net/RequestArgsLua.h"

#include "platform/engine/Exceptions.h"
#include "platform/lua/LuaApi.h"
#include "platform/lua/StackGuard.h"

#include <cstdio>
#include <stdexcept>

namespace kx {
namespace {

RequestValue Read(lua_State* L, int idx, int depth);

// A key's text form: sequence indices become "1", "2", ...
std::string KeyText(lua_State* L, int idx) {
    // lua_tolstring runs only on real strings: on a number it would convert the key in place and
    // confuse the lua_next walk in ReadTable.
    switch (lua_type(L, idx)) {
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, idx, &length);
        return std::string(text, length);
    }
    case LUA_TNUMBER: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.14g", lua_tonumber(L, idx));
        return buffer;
    }
    case LUA_TBOOLEAN:
        return lua_toboolean(L, idx) ? "True" : "False";
    default:
        return lua_typename(L, lua_type(L, idx));
    }
}

std::shared_ptr<const RequestTable> ReadTable(lua_State* L, int idx, int depth) {
    // The outermost table has depth 0, so 32 nested tables pass and a 33rd throws.
    if (depth >= MAX_REQUEST_DEPTH) throw ArgumentException("request table nested too deeply");
    if (!lua_checkstack(L, 4)) throw std::runtime_error("Lua stack exhausted");
    KX_LUA_STACK_GUARD(L);
    auto table = std::make_shared<RequestTable>();
    const int length = static_cast<int>(lua_objlen(L, idx));
    table->sequence.reserve(static_cast<size_t>(length));
    for (int i = 1; i <= length; ++i) {
        lua_rawgeti(L, idx, i);
        table->sequence.push_back(Read(L, lua_gettop(L), depth + 1));
        lua_pop(L, 1);
    }
    // This walk visits sequence elements again: {"a"} yields "a" in sequence and ("1", "a") in
    // entries.
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        table->entries.emplace_back(KeyText(L, -2), Read(L, lua_gettop(L), depth + 1));
        lua_pop(L, 1);
    }
    return table;
}

RequestValue Read(lua_State* L, int idx, int depth) {
    switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return std::monostate{};
    case LUA_TNUMBER:
        return lua_tonumber(L, idx);
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, idx, &length);
        return std::string(text, length);
    }
    case LUA_TTABLE:
        return ReadTable(L, idx, depth);
    default:
        return UnsupportedValue{lua_typename(L, lua_type(L, idx))};
    }
}

} // namespace

RequestValue ReadRequestValue(lua_State* L, int idx) {
    KX_LUA_STACK_GUARD(L);
    // Pushes made while reading would shift a relative index; with three values on the stack, -1
    // becomes 3. Pseudo-indices stay unchanged.
    if (idx < 0 && idx > LUA_REGISTRYINDEX) idx = lua_gettop(L) + idx + 1;
    return Read(L, idx, 0);
}

} // namespace kx
