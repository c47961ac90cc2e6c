#pragma once
// 2-vectors and colours for the scripts, as tables {x =, y =} and {r =, g =, b =, a =} (or by
// position); missing parts are 0 (alpha 1). 3-vectors as in src/pools/Vector3_lua.h.
#include "platform/engine/Math.h"
#include "platform/lua/Converter.h"
#include "src/pools/Vector3_lua.h"

template <> struct kx::lua::Converter<kx::engine::Vector2> {
    static void Push(lua_State* L, const kx::engine::Vector2& v);
    static kx::engine::Vector2 Get(lua_State* L, int idx);
    static Match Check(lua_State* L, int idx);
};

template <> struct kx::lua::Converter<kx::engine::Color> {
    static void Push(lua_State* L, const kx::engine::Color& c);
    static kx::engine::Color Get(lua_State* L, int idx);
    static Match Check(lua_State* L, int idx);
};
