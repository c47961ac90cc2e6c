#pragma once

#include "src/net/JsonValue.h"

#include "platform/lua/Converter.h"

namespace kx {

// Pushes a JSON value as a Lua value: objects as tables keyed by member name, arrays as sequences,
// null as nil. Throws std::runtime_error beyond MAX_JSON_DEPTH levels of nesting.
void PushJson(lua_State* L, const rapidjson::Value& value);
// The Lua value at idx as JSON: a table with only a sequence part as an array, any other table as
// an object keyed by the keys' text; functions and other values as null.
JsonPtr ReadJson(lua_State* L, int idx);

} // namespace kx

// A payload reaches the scripts as a Lua value; no value at all as nil.
template <> struct kx::lua::Converter<kx::JsonPtr> {
    static void Push(lua_State* L, const kx::JsonPtr& value) {
        if (value)
            kx::PushJson(L, *value);
        else
            lua_pushnil(L);
    }
    static kx::JsonPtr Get(lua_State* L, int idx) {
        return lua_isnoneornil(L, idx) ? nullptr : kx::ReadJson(L, idx);
    }
    static Match Check(lua_State*, int) { return Match::Exact; }
};
