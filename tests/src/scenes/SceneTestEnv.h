/*
 * Sets up the world shared by the scene, level, presenter and script tests. Once per suite it
 * registers components and the Lua binder; for each test it resets the static scene state, writes
 * bundles, adds the UI package and then creates the Lua host and the level manager. TearDown drops
 * packages and scenes while env is still alive, and env's destructor then unloads the bundles.
 */
#pragma once
// Scenes, templates and texts in real bundles, the Lua host registered as "LuaManager" with the
// toolkit's classes, the "LevelManager" and the loading window's package.
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/Kelp_lua.h"
#include "platform/kelp/UIPackage.h"
#include "src/content/Content_lua.h"
#include "src/resources/Resources_lua.h"
#include "src/scenes/LevelManager.h"
#include "src/scenes/Scene.h"
#include "src/scenes/SceneHooks.h"
#include "src/scenes/ScenesComponents.h"
#include "src/scenes/Scenes_lua.h"
#include "src/scriptbridge/Scriptbridge_lua.h"
#include "tests/src/resources/support/ResourceTestEnv.h"

#include <gtest/gtest.h>

namespace kx::test {

// Tests look up the window's parts by these child names, and the 35 differs on purpose from the 0
// that a new load must show.
inline constexpr const char* kLoadingPackage = R"({
  "format": "kx.kelp/1", "id": "load01", "name": "加载界面",
  "items": [
    {"type": "component", "id": "c1", "name": "地图加载界面", "width": 1080, "height": 1920,
     "children": [
       {"type": "progress", "name": "pb", "value": 35, "max": 100},
       {"type": "text", "name": "Text_Loading", "text": ""},
       {"type": "loader", "name": "Image_Bg"}
     ]}
  ]
})";

// These statics outlive a test, so they are emptied before and after each one; clearing the events
// also drops handlers that refer to a finished test's locals.
inline void ResetSceneState() {
    Scene::Unused.clear();
    Scene::main = nullptr;
    Scene::current = nullptr;
    Scene::onSceneLoaded.Clear();
    Scene::onSceneUnloaded.Clear();
}

class SceneTest : public ::testing::Test {
protected:
    // The modules below the scenes and the scenes themselves, in the shell's order.
    static void BindModules(lua_State* L) {
        kelp::BindKelpLua(L);
        BindContentLua(L);
        BindScriptbridgeLua(L);
        BindResourcesLua(L);
        BindScenesLua(L);
    }
    // Googletest runs this once for each suite built on the fixture, so it can repeat within one
    // process.
    static void SetUpTestSuite() {
        RegisterScenesComponents();
        framework::LuaManager::SetBinder(&BindModules);
    }

    void SetUp() override {
        ResetSceneState();
        InstallSceneHooks();
        env.AddBuiltinContent({
            {"scenes.bundle",
             {{"Assets/Scenes/ScLogin.scene", SceneFile("LoginRoot")},
              {"Assets/Scenes/ScMain.scene", SceneFile("MainRoot")},
              {"Assets/Scenes/Extra.scene", SceneFile("ExtraRoot")}},
             {"res.bundle"}},
            {"res.bundle",
             {{"Assets/ResSource/UI/Hero.prefab", TemplateFile("Hero")},
              {"Assets/ResSource/Config/a.txt", "hello"},
              {"Assets/ResSource/Lua/Main.lua.txt", "mainRan = (mainRan or 0) + 1"}},
             {}},
        });
        kelp::UIPackage::AddPackage("Assets/ResSource/KELP/Loading/Loading",
                                    [](const std::string& path, kelp::PackageAssetKind kind) {
                                        kelp::PackageAsset asset;
                                        // Only the description is answered; any other request gets
                                        // an empty asset.
                                        if (kind == kelp::PackageAssetKind::Description &&
                                            path == "Assets/ResSource/KELP/Loading/Loading_kelp.json")
                                            asset.text = kLoadingPackage;
                                        return asset;
                                    });
        auto& facade = framework::AppFacade::Instance();
        host = facade.AddManager<framework::LuaManager>();
        levels = facade.AddManager<LevelManager>();
        // A fatal failure in SetUp skips the test body, so tests use both pointers unchecked.
        ASSERT_NE(host, nullptr);
        ASSERT_NE(levels, nullptr);
    }
    void TearDown() override {
        kelp::UIPackage::RemoveAllPackages();
        ResetSceneState();
    }

    // The value of a Lua expression.
    template <class T> T Eval(const std::string& expression) {
        // The expression is pasted into a global function that each call redefines, so it must be
        // valid after return.
        host->DoString("function kxEval() return " + expression + " end");
        return host->CallFunction<T>("kxEval");
    }

    ResourceTestEnv env;
    framework::LuaManager* host = nullptr;
    LevelManager* levels = nullptr;
};

} // namespace kx::test
