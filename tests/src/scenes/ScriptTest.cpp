/*
 * Exercises the content, resource and scene bindings from Lua source. Each test runs chunks that
 * leave their results in globals, then reads them with Eval. Asynchronous work started by a chunk
 * finishes only as env ticks, while DoFile and Asset.Load give their results within the call.
 */
#include "tests/src/scenes/SceneTestEnv.h"

#include "platform/engine/SceneManager.h"
#include "src/content/Operation.h"
#include "src/resources/Asset.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace kx {
namespace {

using test::SceneTest;

TEST_F(SceneTest, AScriptLoadsAnAssetInstantiatesATemplateAndLoadsASceneWithCallbacksOnLaterFrames) {
    host->DoString(R"(
        events = {}
        local function note(text) events[#events + 1] = text end
        local levels = AppFacade.GetManager("LevelManager")
        handle = Asset.LoadAsync("Assets/ResSource/Config/a.txt", TextAsset, function(h)
            note("asset " .. h.asset.text .. " " .. h.status)
        end, true)
        -- The scene change starts once the instance exists, so it always has one to destroy.
        op = ResourceMgrEx.Instance:InstantiateAsync("Assets/ResSource/UI/Hero.prefab", function(go)
            note("instance " .. go.name)
            levels:LoadLevel(SceneName.ScLogin, function() note("scene " .. levels:GetSceneName()) end, false)
        end)
        note("started " .. handle.status .. " " .. op.status)
    )");
    // Only the chunk's last note is there, so no callback has run inside the call that started the
    // work.
    EXPECT_EQ(Eval<int>("#events"), 1);
    EXPECT_EQ(Eval<std::string>("events[1]"), "started 2 1") << "DependentLoading, Processing";
    ASSERT_TRUE(env.TickUntil([&] { return Eval<int>("#events") == 4; }));
    std::vector<std::string> events;
    for (int i = 2; i <= 4; ++i)
        events.push_back(Eval<std::string>("events[" + std::to_string(i) + "]"));
    // The asset and the instance may finish in either order, so the lines are sorted before they
    // are compared.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"asset hello 3", "instance Hero(Clone)", "scene ScLogin"}));
    EXPECT_EQ(Eval<int>("op.status"), static_cast<int>(OperationStatus::Success));
    EXPECT_TRUE(Eval<bool>("op.result == nil")) << "the scene change destroyed the instance";

    // The clean-up pass gives the template back; the text goes with its last release.
    host->DoString("handle:Release()");
    // An empty cache means that both the text and the template have been let go.
    ASSERT_TRUE(env.TickUntil([&] { return Asset::Cache.empty(); }));
}

TEST_F(SceneTest, ScriptsResolveThroughTextAssetsOfTheContent) {
    host->DoFile("Main.lua.txt");
    // The file name and the bare name find the same text, and each call runs it again, so the
    // counter reaches 2.
    host->DoFile("Main");
    EXPECT_EQ(Eval<int>("mainRan"), 2);
    EXPECT_THROW(host->DoFile("Missing.lua.txt"), lua::LuaException);
    EXPECT_FALSE(env.log.Contains("FileNotFoundException")) << "missing scripts are not logged";
}

TEST_F(SceneTest, ScriptsSeeTheContentHandlesAndTheirErrors) {
    // A missing asset gives nil from Asset.Load but an error from LoadAssetAsync, which pcall
    // turns into ok = false and err. The type may be passed as a class or by name, and a.txt works
    // as a short name.
    host->DoString(R"(
        missing = Asset.Load("Assets/ResSource/none.txt", TextAsset, false)
        text = Asset.Load("a.txt", "TextAsset").asset.text
        ok, err = pcall(function() return ResourceMgrEx.Instance:LoadAssetAsync("Assets/ResSource/none.prefab", nil) end)
        h = Asset.Load("Assets/ResSource/Config/a.txt", TextAsset)
        h.completed = function(x) completedWith = x.pathOrURL end
        hasCompleted = h.completed ~= nil
    )");
    EXPECT_TRUE(Eval<bool>("missing == nil"));
    EXPECT_EQ(Eval<std::string>("text"), "hello");
    EXPECT_FALSE(Eval<bool>("ok"));
    EXPECT_THAT(Eval<std::string>("tostring(err)"), ::testing::HasSubstr("Could not find file"));
    EXPECT_TRUE(Eval<bool>("hasCompleted"));
    // Scripts see plain numbers here, so renumbering an enum would change what they compare
    // against.
    EXPECT_EQ(Eval<int>("LoadableStatus.Unloaded"), 5);
    EXPECT_EQ(Eval<int>("OperationStatus.Success"), 2);
    EXPECT_EQ(Eval<int>("SceneName.ScLogin"), 3);
}

} // namespace
} // namespace kx
