#pragma once
// Vectors and colours for the scripts are plain tables: {x = 1, y = 2, z = 3} or {1, 2, 3};
// {r =, g =, b =, a =} or by position. Missing parts are 0 (a colour's alpha 1). Every binding
// that takes or hands out one includes this header, so they convert one way in the whole shell.
// `Vector2.New(x, y)` and `Vector3.New(x, y, z)` make vectors (BindEngineTypes).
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

template <> struct kx::lua::Converter<kx::engine::Color> {
    static void Push(lua_State* L, const kx::engine::Color& c);
    static kx::engine::Color Get(lua_State* L, int idx);
    static Match Check(lua_State* L, int idx);
};

// Their Lua types in the API reference.
template <> struct kx::lua::LuaType<kx::engine::Vector2> {
    static void Write(std::string& out) { out += "{x: number, y: number}"; }
};
template <> struct kx::lua::LuaType<kx::engine::Vector3> {
    static void Write(std::string& out) { out += "{x: number, y: number, z: number}"; }
};
template <> struct kx::lua::LuaType<kx::engine::Color> {
    static void Write(std::string& out) { out += "{r: number, g: number, b: number, a: number}"; }
};

namespace kx::framework {

// The globals `Vector2` and `Vector3` with their `New`.
void BindVectors(lua_State* L);

} // namespace kx::framework
