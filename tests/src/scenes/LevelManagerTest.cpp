/*
 * Drives LevelManager through LoadLevel and checks the outcome: the loading window, the scene, the
 * script callback and the log. The window is up as soon as LoadLevel returns, but the scene load
 * runs as env ticks, so tests poll with TickUntil or tick a fixed number of frames. Results from
 * the Lua side are read back through globals with Eval.
 */
#include "tests/src/scenes/SceneTestEnv.h"

#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/GTextField.h"

namespace kx {
namespace {

using engine::LogType;

class LevelManagerTest : public test::SceneTest {
protected:
    // A Lua function that counts its calls in the global `calls` and notes whether the scene
    // handle had finished when it ran.
    lua::LuaFunction Callback() {
        // Each call resets both globals, so a test that needs a second callback defines its own
        // function instead.
        host->DoString("calls = 0; finishedWhenCalled = nil");
        host->DoString("function onLoaded() calls = calls + 1; finishedWhenCalled = kxSceneDone() end");
        return host->GetFunction("onLoaded");
    }
    void SetUp() override {
        SceneTest::SetUp();
        // The lambda captures nothing, so it converts to a plain C function for Lua; the returned
        // 1 is the number of results on the stack.
        lua_pushcfunction(host->state(), [](lua_State* L) {
            lua_pushboolean(L, Scene::current && Scene::current->isDone());
            return 1;
        });
        lua_setglobal(host->state(), "kxSceneDone");
    }
    int Calls() { return Eval<int>("calls"); }
};

TEST_F(LevelManagerTest, LoadLevelShowsTheWindowLoadsTheSceneAndCallsBackAfterTheHandleFinished) {
    // A scale other than 1 is set first, so the check below shows that LoadLevel restores it.
    engine::Time::SetTimeScale(0.5f);
    levels->LoadLevel(3, Callback(), true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    auto window = levels->loadingUI;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->sortingOrder(), 9999);
    EXPECT_EQ(window->parent(), &kelp::GRoot::inst());
    EXPECT_EQ(window->GetChild("Text_Loading")->text(), "加载中...");
    EXPECT_EQ(window->GetChild("Image_Bg").As<kelp::GLoader>()->url(), "LocalRes/Loading.png");
    ASSERT_TRUE(levels->pb);
    // The package describes the bar with value 35, so 0 shows that LoadLevel reset it.
    EXPECT_EQ(levels->pb->value(), 0);
    EXPECT_EQ(Scene::current, nullptr) << "the load starts at the end of the frame";

    ASSERT_TRUE(env.TickUntil([&] { return Calls() > 0; }));
    EXPECT_EQ(Eval<bool>("finishedWhenCalled"), true);
    EXPECT_EQ(Scene::current->pathOrURL, "Assets/Scenes/ScLogin.scene");
    EXPECT_EQ(levels->currentMapID, 3);
    EXPECT_EQ(levels->GetSceneName(), "ScLogin");
    EXPECT_TRUE(env.log.Contains("SuccessToLoad:Assets/Scenes/ScLogin.scene", LogType::Log));
    // Extra frames would expose a second run of the callback.
    for (int i = 0; i < 3; ++i)
        env.Tick();
    EXPECT_EQ(Calls(), 1);
    EXPECT_FALSE(levels->_loadSuccessCall);
}

TEST_F(LevelManagerTest, EverySixthCallRunsTheMemoryCleanUp) {
    // With the collector stopped, the 20000 dropped tables stay in memory until something forces a
    // collection; count is in kilobytes.
    host->DoString("collectgarbage('stop'); junk = {}; for i = 1, 20000 do junk[i] = {i} end; junk = nil");
    const int before = Eval<int>("collectgarbage('count')");
    std::vector<int> counts;
    for (int call = 1; call <= 12; ++call) {
        if (call == 6) {
            EXPECT_GE(Eval<int>("collectgarbage('count')"), before) << "nothing collected before";
        }
        // Index 5 has no scene, but each call still counts; the sixth and the twelfth wrap to 0.
        levels->LoadLevel(5, {}, false);
        counts.push_back(levels->_switchCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}));
    EXPECT_LT(Eval<int>("collectgarbage('count')"), before / 2);
}

TEST_F(LevelManagerTest, AnIndexWithoutASceneEndsTheTaskWithoutCallingBack) {
    levels->LoadLevel(5, Callback(), false);
    for (int i = 0; i < 5; ++i)
        env.Tick();
    EXPECT_EQ(Calls(), 0);
    EXPECT_EQ(Scene::current, nullptr);
    EXPECT_EQ(levels->currentMapID, 5);
    EXPECT_TRUE(env.log.Contains("assetPath", LogType::Exception));
    EXPECT_FALSE(levels->loadingUI) << "no window without bNeedLoading";
}

TEST_F(LevelManagerTest, ANewLoadDropsTheOlderCallbackUncalled) {
    levels->LoadLevel(0, Callback(), false);
    host->DoString("second = 0; function onSecond() second = second + 1 end");
    // No frame has passed since the first call, so its callback is still pending when this one
    // replaces it.
    levels->LoadLevel(3, host->GetFunction("onSecond"), false);
    ASSERT_TRUE(env.TickUntil([&] { return Eval<int>("second") > 0; }));
    for (int i = 0; i < 3; ++i)
        env.Tick();
    EXPECT_EQ(Calls(), 0);
    EXPECT_EQ(Eval<int>("second"), 1);
}

TEST_F(LevelManagerTest, UnDoLoadingTellsTheScriptsAndLeavesTheWindowUntilTheyRemoveIt) {
    host->DoString(
        "SceneManager = {}; function SceneManager:EndLoadingHandler() ended = (ended or 0) + 1 end");
    levels->LoadLevel(3, {}, true);
    auto window = levels->loadingUI;
    levels->UnDoLoading();
    EXPECT_EQ(Eval<int>("ended"), 1);
    EXPECT_FALSE(levels->pb);
    EXPECT_TRUE(levels->loadingUI);
    EXPECT_EQ(window->parent(), &kelp::GRoot::inst());

    levels->RemoveLoadUi();
    EXPECT_FALSE(levels->loadingUI);
    // This handle was never reassigned here, so it turns false only because the window object is
    // gone.
    EXPECT_FALSE(window) << "disposed";
    levels->UnDoLoadingHandler(); // nothing left to remove
}

TEST_F(LevelManagerTest, SetToProgressGivesTheProgressPerMillisecondToTheTarget) {
    levels->SetToProgress(80, 2, 1);
    // (80 - 0) / (2 * 1000) = 0.04; with the bar at 20 below, (80 - 20) / 2000 = 0.03.
    EXPECT_FLOAT_EQ(levels->m_tempo, 0.04f) << "no bar reads as 0";
    levels->LoadLevel(3, {}, true);
    levels->pb->SetValue(20);
    levels->SetToProgress(80, 2, 1);
    EXPECT_FLOAT_EQ(levels->toPercent, 80);
    EXPECT_FLOAT_EQ(levels->m_tempo, 0.03f);
}

} // namespace
} // namespace kx
