/*
 * Moves loaded assets and asset types between C++ and Lua. An object is pushed as the first listed
 * engine class it casts to, and a type as its name; in the other direction a script may give
 * either the name or the global class table.
 */
#include "src/resources/AssetObjects_lua.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/StackGuard.h"
#include "src/resources/AssetTypes.h"

namespace kx {

namespace {

using engine::Ref;

// Pushes nothing and returns false when the cast fails, so calls can be chained until one fits.
template <class T> bool PushAs(lua_State* L, engine::Object* object) {
    auto* typed = dynamic_cast<T*>(object);
    if (typed) lua::PushWeak(L, Ref<T>(typed));
    return typed != nullptr;
}

constexpr engine::AssetType kScriptTypes[] = {
    engine::AssetType::Object,     engine::AssetType::TextAsset, engine::AssetType::Texture2D,
    engine::AssetType::Sprite,     engine::AssetType::AudioClip, engine::AssetType::Material,
    engine::AssetType::GameObject,
};

// The type whose class table (a global of the same name) or name is at idx. The global lookups
// honour a metatable on the globals, which may raise, so the stack is put back however this ends.
std::optional<engine::AssetType> ScriptTypeAt(lua_State* L, int idx) {
    lua::StackRestore restore(L);
    // Testing the exact type keeps numbers out, which lua_isstring would accept as strings.
    if (lua_type(L, idx) == LUA_TSTRING) return engine::ParseAssetType(lua_tostring(L, idx));
    if (lua_type(L, idx) != LUA_TTABLE) return std::nullopt;
    for (engine::AssetType type : kScriptTypes) {
        lua_getglobal(L, engine::ToString(type));
        // Compares table identity without calling an __eq metamethod.
        const bool same = lua_rawequal(L, idx, -1) != 0;
        lua_pop(L, 1);
        if (same) return type;
    }
    return std::nullopt;
}

} // namespace

} // namespace kx

namespace kx::lua {

// Leaves exactly one value on the stack: the || chain stops at the first class that fits, and null
// or a class outside the list gives nil.
void Converter<ScriptObject>::Push(lua_State* L, const ScriptObject& value) {
    KX_LUA_STACK_GUARD(L, 1);
    using namespace engine;
    auto* object = value.object;
    if (object &&
        (PushAs<GameObject>(L, object) || PushAs<TextAsset>(L, object) || PushAs<Texture2D>(L, object) ||
         PushAs<Sprite>(L, object) || PushAs<AudioClip>(L, object) || PushAs<Material>(L, object)))
        return;
    lua_pushnil(L);
}

void Converter<ScriptAssetType>::Push(lua_State* L, const ScriptAssetType& value) {
    KX_LUA_STACK_GUARD(L, 1);
    auto type = EngineAssetTypeOf(value.type);
    if (type)
        lua_pushstring(L, engine::ToString(*type));
    else
        lua_pushnil(L);
}

// Works in two steps, script value to engine type and then to AssetType; failure of either raises
// the same error.
ScriptAssetType Converter<ScriptAssetType>::Get(lua_State* L, int idx) {
    auto engineType = ScriptTypeAt(L, idx);
    auto type = engineType ? AssetTypeOf(*engineType) : std::nullopt;
    if (!type) throw Expected("asset type", L, idx);
    return {*type};
}

// Tests the first step only; Get does the second.
Match Converter<ScriptAssetType>::Check(lua_State* L, int idx) {
    return ScriptTypeAt(L, idx) ? Match::Exact : Match::No;
}

} // namespace kx::lua
