/*
 * Exposes UrlManager to Lua scripts as a class derived from engine::Component, mostly by binding
 * member functions directly, with lambdas where a C++ name is overloaded.
 */
#include "src/net/NetLua.h"
#include "src/net/UrlManager.h"

#include "platform/lua/Lua.h"

namespace kx::net_lua {

// Overloaded members cannot be bound by a bare member pointer, so lambdas pick the version.
// Scripts reach only the text form of ParseServerJson, which ignores malformed JSON instead of
// raising an error. GetIsShowUpdateView with a key compares the server value with "1"; without one
// it returns false.
void RegisterUrlManager(lua_State* L) {
    // Reached through the facade: AppFacade.GetManager("Url").
    lua::ClassBuilder<UrlManager, engine::Component>(L, "UrlManager")
        .Method("OnInitUrl", &UrlManager::OnInitUrl)
        .Method("ParseServerJson",
                [](UrlManager& url, const std::string& json) { url.ParseServerJson(json); })
        .Method("GetServerData", &UrlManager::GetServerData)
        .Method("GetServerDataValue", &UrlManager::GetServerDataValue)
        .Method("GetGameUrl", &UrlManager::GetGameUrl)
        .Method("GetAccountUrl", &UrlManager::GetAccountUrl)
        .Method("GetGameKey", &UrlManager::GetGameKey)
        .Method("GetSource", &UrlManager::GetSource)
        .Method("IsOutPackage", &UrlManager::IsOutPackage)
        .Method("GetUpdateUrl", &UrlManager::GetUpdateUrl)
        .Method("GetForceUpdateUrl", &UrlManager::GetForceUpdateUrl)
        .Method("GetLangUpdateUrl", &UrlManager::GetLangUpdateUrl)
        .Method("isReview", &UrlManager::isReview)
        .Method("GetIsShowUpdateView",
                lua::Overloads([](const UrlManager& url,
                                  const std::string& key) { return url.GetIsShowUpdateView(key); },
                               [](const UrlManager& url) { return url.GetIsShowUpdateView(); }));
}

} // namespace kx::net_lua
