/*
 * Makes scene switching available to Lua: the SceneName constants and the LevelManager methods
 * with its plain numeric fields. The window, bar, tips and pending callback are not bound as
 * properties, so scripts affect them through the methods.
 */
#include "src/scenes/LevelManager.h"
#include "src/scenes/SceneName.h"
#include "src/scenes/Scenes_lua.h"

#include "platform/kelp/KelpLua.h"
#include "platform/lua/ClassBuilder.h"

namespace kx {

void BindScenesLua(lua_State* L) {
    lua::EnumBuilder(L, "SceneName")
        .Value("ScMain", SceneName::ScMain)
        .Value("ScMainUI", SceneName::ScMainUI)
        .Value("ScBattle", SceneName::ScBattle)
        .Value("ScLogin", SceneName::ScLogin)
        .Value("ScDungeon", SceneName::ScDungeon)
        .Value("ScTransition", SceneName::ScTransition);

    // Most methods are bound directly by member pointer. `Update` is protected in the class, so an
    // empty lambda stands in for it, matching its empty body. Component is named as the base, so
    // scripts see the manager as an ordinary component.
    lua::ClassBuilder<LevelManager, engine::Component>(L, "LevelManager")
        .Method("LoadLevel", &LevelManager::LoadLevel)
        .Method("preLoadLoadingUiObj", &LevelManager::preLoadLoadingUiObj)
        .Method("SetToProgress", &LevelManager::SetToProgress)
        .Method("SceneLoadSuccessNotify", &LevelManager::SceneLoadSuccessNotify)
        .Method("UnDoLoading", &LevelManager::UnDoLoading)
        .Method("UnDoLoadingHandler", &LevelManager::UnDoLoadingHandler)
        .Method("RemoveLoadUi", &LevelManager::RemoveLoadUi)
        .Method("DoLuaString", &LevelManager::DoLuaString)
        .Method("AddLevel", &LevelManager::AddLevel)
        .Method("GetSceneName", &LevelManager::GetSceneName)
        .Method("Update", [](LevelManager&) {})
        .Property("currentMapID", &LevelManager::currentMapID)
        .Property("_switchCount", &LevelManager::_switchCount)
        .Property("toPercent", &LevelManager::toPercent)
        .Property("m_tempo", &LevelManager::m_tempo);
}

} // namespace kx
