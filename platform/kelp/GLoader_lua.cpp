/*
 * Exposes the image loader to Lua; New asks UIObjectFactory instead of NewObject, so an installed
 * loader extension applies to loaders made by scripts too.
 */
#include "platform/kelp/GLoader.h"
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/UIObjectFactory.h"

namespace kx::kelp::lua_bindings {

void RegisterLoaders(lua_State* L) {
    lua::ClassBuilder<GLoader, GObject>(L, "GLoader")
        .Static("New", [] { return UIObjectFactory::NewLoader(); })
        .Property("url", &GLoader::url, &GLoader::SetURL)
        .ReadOnly("errorState", &GLoader::errorState)
        .ReadOnly("loaded", [](GLoader& l) { return l.texture() != nullptr; });
}

} // namespace kx::kelp::lua_bindings
