#pragma once
// Vectors for the scripts are plain tables: {x = 1, y = 2, z = 3}, or {1, 2, 3}; missing parts
// are 0. Every binding that takes or hands out a vector includes this header, so a vector
// converts one way in the whole shell. `Vector2.New(x, y)` and `Vector3.New(x, y, z)` make
// them (BindEngineTypes).
#include "platform/engine/Math.h"
#include "platform/lua/Converter.h"

template <> struct kx::lua::Converter<kx::engine::Vector2> {
    static void Push(lua_State* L, const kx::engine::Vector2& v);
    static kx::engine::Vector2 Get(lua_State* L, int idx);
    static Match Check(lua_State* L, int idx);
};

template <> struct kx::lua::Converter<kx::engine::Vector3> {
    static void Push(lua_State* L, const kx::engine::Vector3& v);
    static kx::engine::Vector3 Get(lua_State* L, int idx);
    static Match Check(lua_State* L, int idx);
};

namespace kx::framework {

// The globals `Vector2` and `Vector3` with their `New`.
void BindVectors(lua_State* L);

} // namespace kx::framework
