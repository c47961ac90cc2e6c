/*
 * Gives scripts the package registry as static functions. The per-id steps and the sweep control
 * are not bound, so a script changes user counts through LoadPackage and UnloadPackage, by package
 * name.
 */
#include "src/ui/ExUIPackage.h"
#include "src/ui/UiLua.h"

#include "platform/lua/ClassBuilder.h"

namespace kx::ui_lua {

void BindExUIPackage(lua_State* L) {
    lua::ClassBuilder<ExUIPackage>(L, "ExUIPackage")
        .Static("LazyInitData", &ExUIPackage::LazyInitData)
        .Static("InitGlint", &ExUIPackage::InitGlint)
        .Static("ReloadKelpFont", &ExUIPackage::ReloadKelpFont)
        .Static("LoadPackage", &ExUIPackage::LoadPackage)
        .Static("UnloadPackage", &ExUIPackage::UnloadPackage)
        .Static("ClearAllData", &ExUIPackage::ClearAllData)
        .Static("LogLoadedPackage", &ExUIPackage::LogLoadedPackage)
        .Static("CreateExtensionUrl", &ExUIPackage::CreateExtensionUrl);
}

} // namespace kx::ui_lua
