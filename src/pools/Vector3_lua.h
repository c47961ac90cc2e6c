#pragma once
// 3-vectors for the scripts: a table {x = 1, y = 2, z = 3} (or {1, 2, 3}); missing parts are 0.
#include "platform/engine/Math.h"
#include "platform/lua/Converter.h"

template <> struct kx::lua::Converter<kx::engine::Vector3> {
    static void Push(lua_State* L, const kx::engine::Vector3& v);
    static kx::engine::Vector3 Get(lua_State* L, int idx);
    static Match Check(lua_State* L, int idx);
};
