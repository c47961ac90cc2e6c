#pragma once

#include "platform/engine/Object.h"
#include "platform/lua/Converter.h"
#include "src/content/Versions.h"

namespace kx {

// The engine's asset classes (`TextAsset`, `Texture2D`, `Sprite`, `AudioClip`, `Material`) are
// bound by the Lua host itself (framework::BindEngineAssets); these converters hand them out.

// A loaded engine object, pushed to Lua as its own class (`GameObject`, `TextAsset`, ...).
struct ScriptObject {
    engine::Object* object = nullptr;
};

// The asset type a script asks for: a class table (`TextAsset`, `GameObject`, ...) or its name.
struct ScriptAssetType {
    AssetType type = typeid(engine::Object);
};

} // namespace kx

template <> struct kx::lua::Converter<kx::ScriptObject> {
    static void Push(lua_State* L, const kx::ScriptObject& value);
};

template <> struct kx::lua::Converter<kx::ScriptAssetType> {
    static void Push(lua_State* L, const kx::ScriptAssetType& value);
    static kx::ScriptAssetType Get(lua_State* L, int idx);
    static Match Check(lua_State* L, int idx);
};

template <> struct kx::lua::LuaType<kx::ScriptAssetType> {
    static void Write(std::string& out) { out += "table|string"; }
};
