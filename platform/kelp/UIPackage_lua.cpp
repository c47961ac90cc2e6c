/*
 * Exposes packages and their items to Lua. Scripts add packages by path alone, so the load
 * function has to be set from C++ through SetLoadFunc beforehand. Objects are created through the
 * static functions, by package and item name or by URL.
 */
#include "platform/kelp/GObject.h"
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/UIPackage.h"

namespace kx::kelp::lua_bindings {

void RegisterPackages(lua_State* L) {
    lua::ClassBuilder<PackageItem>(L, "PackageItem")
        .ReadOnly("id", &PackageItem::id)
        .ReadOnly("name", &PackageItem::name)
        .ReadOnly("packageName", &PackageItem::packageName)
        .ReadOnly("owner", &PackageItem::owner)
        .ReadOnly("url", &PackageItem::url);

    using Add = std::shared_ptr<UIPackage> (*)(const std::string&);
    using CreateStatic = Ref<GObject> (*)(const std::string&, const std::string&);
    // AddPackage and CreateObject are overloaded, so the casts choose which one is bound: the form
    // without a load function and the static form taking two names. The other overloads are not
    // reachable from Lua.
    lua::ClassBuilder<UIPackage>(L, "UIPackage")
        .Static("AddPackage", static_cast<Add>(&UIPackage::AddPackage))
        .Static("RemovePackage", &UIPackage::RemovePackage)
        .Static("RemoveAllPackages", &UIPackage::RemoveAllPackages)
        .Static("GetById", &UIPackage::GetById)
        .Static("GetByName", &UIPackage::GetByName)
        .Static("CreateObject", static_cast<CreateStatic>(&UIPackage::CreateObject))
        .Static("CreateObjectFromURL", &UIPackage::CreateObjectFromURL)
        .Static("GetItemByURL", &UIPackage::GetItemByURL)
        .Static("GetItemURL", &UIPackage::GetItemURL)
        .ReadOnly("id", &UIPackage::id)
        .ReadOnly("name", &UIPackage::name)
        .ReadOnly("assetPath", &UIPackage::assetPath)
        .Method("GetItem", &UIPackage::GetItem);
}

} // namespace kx::kelp::lua_bindings
