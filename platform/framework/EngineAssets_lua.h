#pragma once
// The engine's asset classes for Lua scripts, each a global table named as the class:
// `TextAsset` (name, text, bytes), `Texture2D` (name, width, height), `Sprite` (name, texture),
// `AudioClip` (name, length), `Material` (name, shaderName), all read-only. Assets reach Lua as
// weak handles: an unloaded asset is pushed as nil, and using one that Lua still holds raises an
// error. The Lua host binds them into every state (BindFrameworkLua).
#include "platform/lua/LuaApi.h"

namespace kx::framework {

void BindEngineAssets(lua_State* L);

} // namespace kx::framework
