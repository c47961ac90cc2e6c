/*
 * Exposes the image loader class to Lua with its URL prefixes as constants, its settings and
 * download callbacks as properties, and two methods. GLoader is given as the base class, so it has
 * to be bound before this runs.
 */
#include "src/ui/ExLoader.h"
#include "src/ui/UiLua.h"

#include "platform/framework/LuaEngineRefs.h"
#include "platform/kelp/KelpLua.h"
#include "platform/lua/Lua.h"

namespace kx::ui_lua {

void BindExLoader(lua_State* L) {
    lua::ClassBuilder<ExLoader, kelp::GLoader>(L, "ExLoader")
        .Constant("URL_PREFIX", ExLoader::URL_PREFIX)
        .Constant("I18N_PREFIX", ExLoader::I18N_PREFIX)
        .Constant("URL_HTTPS", ExLoader::URL_HTTPS)
        .Constant("URL_HTTP", ExLoader::URL_HTTP)
        .Constant("File_PREFIX", ExLoader::File_PREFIX)
        .Property("URL_ROOT", &ExLoader::URL_ROOT)
        .Property("isAsyn", &ExLoader::isAsyn)
        .Property("StarDownFunc", &ExLoader::StarDownFunc)
        .Property("DownFunc", &ExLoader::DownFunc)
        .Property("EndDownFunc", &ExLoader::EndDownFunc)
        .Property("ErrorDownFunc", &ExLoader::ErrorDownFunc)
        .Method("StopDownImage", &ExLoader::StopDownImage)
        .Method("GetNativeFile", [](ExLoader&, const std::string& path) {
            // GetNativeFile needs no loader, so the instance argument goes unused; the wrapper
            // lets scripts call it as a method and hands them the texture as a Ref.
            return engine::Ref<engine::Texture2D>(ExLoader::GetNativeFile(path));
        });
}

} // namespace kx::ui_lua
