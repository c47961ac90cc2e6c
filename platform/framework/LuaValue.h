#pragma once
// Any Lua value on the C++ side, for calls whose results are read loosely (the array of results
// of a call by name). Tables and functions are kept as handles; every other value that is not
// nil, a boolean, a number or a string (userdata, threads) is kept by reference as LuaObject.
#include "platform/lua/Handles.h"

#include <string>
#include <variant>
#include <vector>

namespace kx::framework {

// A reference to a Lua value of any type.
class LuaObject : public lua::LuaRef {
public:
    LuaObject() = default;
    static LuaObject At(lua_State* L, int idx) { return LuaObject(L, idx); }

private:
    using lua::LuaRef::LuaRef;
};

using LuaValue =
    std::variant<std::monostate, bool, double, std::string, lua::LuaTable, lua::LuaFunction, LuaObject>;
using LuaResults = std::vector<LuaValue>;

} // namespace kx::framework

template <> struct kx::lua::Converter<kx::framework::LuaValue> {
    static void Push(lua_State* L, const kx::framework::LuaValue& value) {
        std::visit(
            [L](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>)
                    lua_pushnil(L);
                else if constexpr (std::is_same_v<V, kx::framework::LuaObject>)
                    v.Push(L);
                else
                    Converter<V>::Push(L, v);
            },
            value);
    }
    static kx::framework::LuaValue Get(lua_State* L, int idx) {
        switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return std::monostate{};
        case LUA_TBOOLEAN:
            return lua_toboolean(L, idx) != 0;
        case LUA_TNUMBER:
            return lua_tonumber(L, idx);
        case LUA_TSTRING:
            return Converter<std::string>::Get(L, idx);
        case LUA_TTABLE:
            return LuaTable::At(L, idx);
        case LUA_TFUNCTION:
            return LuaFunction::At(L, idx);
        default:
            return kx::framework::LuaObject::At(L, idx);
        }
    }
    static Match Check(lua_State*, int) { return Match::Exact; }
};
