/*
 * Describes the asset classes to a Lua state one after another, each as a set of getters that read
 * from the C++ object when a script asks. No setter or method is bound, so scripts can inspect
 * assets through these classes but not change them.
 */
#include "platform/framework/EngineAssets_lua.h"

#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"

namespace kx::framework {

using namespace kx::engine;

void BindEngineAssets(lua_State* L) {
    // The text getter builds a std::string, so its result owns its characters.
    lua::ClassBuilder<TextAsset>(L, "TextAsset")
        .ReadOnly("name", [](const TextAsset& t) { return t.name(); })
        .ReadOnly("text", [](const TextAsset& t) { return std::string(t.text()); })
        .ReadOnly("bytes", [](const TextAsset& t) { return t.bytes(); });
    lua::ClassBuilder<Texture2D>(L, "Texture2D")
        .ReadOnly("name", [](const Texture2D& t) { return t.name(); })
        .ReadOnly("width", &Texture2D::width)
        .ReadOnly("height", &Texture2D::height);
    // The texture is passed on as a Ref, which LuaEngineRefs.h turns into a weak handle: a script
    // that holds it does not keep the texture loaded.
    lua::ClassBuilder<Sprite>(L, "Sprite")
        .ReadOnly("name", [](const Sprite& s) { return s.name(); })
        .ReadOnly("texture", [](const Sprite& s) { return Ref<Texture2D>(s.texture()); });
    lua::ClassBuilder<AudioClip>(L, "AudioClip")
        .ReadOnly("name", [](const AudioClip& a) { return a.name(); })
        .ReadOnly("length", &AudioClip::length);
    lua::ClassBuilder<Material>(L, "Material")
        .ReadOnly("name", [](const Material& m) { return m.name(); })
        .ReadOnly("shaderName", [](const Material& m) { return m.shaderName(); });
}

} // namespace kx::framework
