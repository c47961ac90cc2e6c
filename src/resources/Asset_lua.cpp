#include "src/resources/Asset_lua.h"

#include "platform/lua/ClassBuilder.h"
#include "src/content/LuaCompleted.h"
#include "src/resources/AssetObjects_lua.h"

namespace kx {

Asset::Callback ScriptAssetCallback(const std::optional<lua::LuaFunction>& function) {
    if (!function || !*function) return {};
    return [function = *function](Asset& handle) mutable {
        function.CallOrReport(std::static_pointer_cast<Asset>(handle.shared_from_this()));
        function.Dispose();
    };
}

void BindAsset(lua_State* L) {
    lua::ClassBuilder<Asset, Loadable>(L, "Asset")
        .Static("Load",
                [](std::string path, ScriptAssetType type, std::optional<bool> isShowLog) {
                    return Asset::Load(std::move(path), type.type, isShowLog.value_or(true));
                })
        .Static("LoadAsync",
                [](std::string path, ScriptAssetType type, std::optional<lua::LuaFunction> callback,
                   std::optional<bool> isShowLog) {
                    return Asset::LoadAsync(std::move(path), type.type, ScriptAssetCallback(callback),
                                            isShowLog.value_or(true));
                })
        .Static("KeepAliveOnLoad", &Asset::KeepAliveOnLoad)
        .Static("UpdateAssets", &Asset::UpdateAssets)
        .ReadOnly("asset", [](const Asset& handle) { return ScriptObject{handle.asset.Get()}; })
        .Property("completed", &LuaCompleted<Asset>::Get, &LuaCompleted<Asset>::Set);
}

} // namespace kx
