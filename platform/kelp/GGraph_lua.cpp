/*
 * Exposes to Lua the two ways of showing a scene object among widgets. A script either makes a
 * GoWrapper, gives it a target and hands it to a GGraph, or gives the target straight to a
 * GLoader3D, which has a wrapper inside.
 */
#include "platform/kelp/GGraph.h"
#include "platform/kelp/GLoader3D.h"
#include "platform/kelp/KelpLua.h"

namespace kx::kelp::lua_bindings {

// The scene objects themselves are passed as the engine's bound GameObject class.
void RegisterGraphs(lua_State* L) {
    // Made with make_shared, not NewObject, because a wrapper is no widget and the toolkit's
    // registry does not hold it.
    lua::ClassBuilder<GoWrapper>(L, "GoWrapper")
        .Static("New", [] { return std::make_shared<GoWrapper>(); })
        .Method("SetWrapTarget", &GoWrapper::SetWrapTarget)
        .ReadOnly("cloneMaterial", &GoWrapper::cloneMaterial)
        .Property("supportStencil", &GoWrapper::supportStencil, &GoWrapper::SetSupportStencil)
        .ReadOnly("isDisposed", &GoWrapper::isDisposed)
        .Method("Dispose", &GoWrapper::Dispose);

    lua::ClassBuilder<GGraph, GObject>(L, "GGraph")
        .Static("New", [] { return NewObject<GGraph>(); })
        .Method("SetNativeObject", &GGraph::SetNativeObject)
        .ReadOnly("nativeObject", &GGraph::nativeObject);

    lua::ClassBuilder<GLoader3D, GObject>(L, "GLoader3D")
        .Static("New", [] { return NewObject<GLoader3D>(); })
        .Method("SetWrapTarget", &GLoader3D::SetWrapTarget);
}

} // namespace kx::kelp::lua_bindings
