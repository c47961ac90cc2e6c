/*
 * Provides the fixture that the battle tests build on: it fills a bundle with JSON content, starts
 * the managers in a fixed order and offers Run and Eval for talking to Lua. The constants serve as
 * both the bundle's keys and the paths the tests ask for. Component types and Lua bindings are in
 * place before any test body runs, so templates can name their components and scripts can use the
 * classes. The manager pointers are set in SetUp and shared with the derived fixtures.
 */
#pragma once
// A battle's content in a real bundle (skeletal heroes, a lightning effect, a broken template,
// skeleton and data assets), the Lua host with the shell's classes, the "LevelManager",
// "ObjectPoolManager" and "BattleObjectManager", on a fresh engine with a manual clock.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "platform/kelp/Kelp_lua.h"
#include "src/battle/BattleComponents.h"
#include "src/battle/BattleObjectManager.h"
#include "src/battle/Battle_lua.h"
#include "src/pools/ObjectPoolManager.h"
#include "src/pools/PoolsComponents.h"
#include "src/pools/Pools_lua.h"
#include "src/scenes/LevelManager.h"
#include "tests/src/resources/support/ResourceTestEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace kx::test {

// The templates and some scripts spell out these paths as text, so changing a value here means
// changing those strings too.
inline constexpr const char* kHeroPath = "Assets/ResSource/Battle/Hero.prefab";
inline constexpr const char* kSparkPath = "Assets/ResSource/Battle/Spark.prefab";
inline constexpr const char* kBrokenPath = "Assets/ResSource/Battle/Broken.prefab";
inline constexpr const char* kSkeletonPath = "Assets/ResSource/Battle/HeroSkeleton.asset";
inline constexpr const char* kCheckPointsPath = "Assets/ResSource/Battle/CheckPoints.asset";

// Three bones, two slots, skins "default" and "red", animations "idle" and "attack".
inline constexpr const char* kHeroSkeleton = R"({"format": "kx.data/1", "type": "SkeletonData", "fields": {
  "name": "hero",
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 1},
            {"name": "arm", "parent": "body", "x": 1, "rotation": 90}],
  "slots": [{"name": "torso", "bone": "body", "attachment": "torso"},
            {"name": "weapon", "bone": "arm", "attachment": "sword"}],
  "skins": [{"name": "default", "attachments": {}},
            {"name": "red", "attachments": {"torso": "torso_red", "weapon": "axe"}}],
  "animations": [
    {"name": "idle", "duration": 1, "timelines": [{"bone": "body", "keys": [{"time": 0, "y": 0}, {"time": 1, "y": 2}]}]},
    {"name": "attack", "duration": 0.5, "timelines": [{"bone": "arm", "keys": [{"time": 0, "rotation": 0}, {"time": 0.5, "rotation": -90}]}]}
  ]}})";

// skeletonDataPath must match kSkeletonPath, or the copies would find no skeleton data. The
// initial skin and animation must be names that kHeroSkeleton defines, here "default" and "idle".
inline constexpr const char* kHeroTemplate = R"({"format": "kx.prefab/1", "objects": [
  {"name": "Hero", "components": [{"type": "SkeletonAnimation", "fields": {
     "skeletonDataPath": "Assets/ResSource/Battle/HeroSkeleton.asset", "initialSkinName": "default",
     "animationName": "idle"}}]}]})";
inline constexpr const char* kSparkTemplate = R"({"format": "kx.prefab/1", "objects": [
  {"name": "Spark", "components": [{"type": "LineRenderer"}, {"type": "UVChainLightning"}]}]})";
inline constexpr const char* kBrokenTemplate = R"({"format": "kx.prefab/1", "objects": [
  {"name": "Broken", "components": [{"type": "NoSuchComponent"}]}]})";
// Ids out of order, and 7 twice (the first record wins).
inline constexpr const char* kCheckPoints =
    R"({"format": "kx.data/1", "type": "SO_CheckPointData", "fields": {
  "_checkPointInfos": [{"id": 30, "tipsStr": "thirty"}, {"id": 7, "tipsStr": "seven"},
                       {"id": 12, "tipsStr": "twelve", "monsterFormationID": 4}, {"id": 7, "tipsStr": "again"}],
  "_checkPointIDs": [30, 7, 12, 7]}})";

// Derived fixtures that override SetUp have to call this one, because the pointers below stay null
// until it has run.
class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types are registered before the content is added, so their names are known by
        // the time a template such as Spark is turned into objects.
        RegisterPoolsComponents();
        battle::RegisterBattleComponents();
        env.AddBuiltinContent({{"battle.bundle",
                                {{kHeroPath, kHeroTemplate},
                                 {kSparkPath, kSparkTemplate},
                                 {kBrokenPath, kBrokenTemplate},
                                 {kSkeletonPath, kHeroSkeleton},
                                 {kCheckPointsPath, kCheckPoints}},
                                {}}});
        auto& facade = framework::AppFacade::Instance();
        // The Lua host comes first because the bindings need its state. A failed ASSERT in SetUp
        // ends it, and the test body is then skipped, so tests can use `host` and `objects`
        // without checking them.
        host = facade.AddManager<framework::LuaManager>();
        ASSERT_NE(host, nullptr);
        lua_State* L = host->state();
        kelp::BindKelpLua(L);
        BindPoolsLua(L);
        battle::BindBattleLua(L);
        levels = facade.AddManager<LevelManager>();
        pools = facade.AddManager<ObjectPoolManager>();
        objects = facade.AddManager<battle::BattleObjectManager>();
        ASSERT_NE(objects, nullptr);
        // Gives Lua a global SceneManager whose EndLoadingHandler just sets loadingEnded, so a
        // call to it has something to reach and leaves a trace.
        host->DoString("SceneManager = {} function SceneManager:EndLoadingHandler() loadingEnded = true end");
    }

    // Wraps the expression in a global function, redefined on each call, and converts its return
    // value to T. The expression sees globals but not the locals of an earlier Run.
    template <class T> T Eval(const std::string& expression) {
        host->DoString("function kxEval() return " + expression + " end");
        return host->CallFunction<T>("kxEval");
    }
    void Run(const std::string& code) { host->DoString(code); }

    // As a member, the environment exists before SetUp runs and lasts until the fixture is
    // destroyed.
    ResourceTestEnv env;
    framework::LuaManager* host = nullptr;
    LevelManager* levels = nullptr;
    ObjectPoolManager* pools = nullptr;
    battle::BattleObjectManager* objects = nullptr;
};

} // namespace kx::test
