/*
 * Follows scene handles from load to release against real bundles. LoadAsync returns a handle at
 * once and makes it current; the final status, the events and the callbacks follow as env ticks. A
 * released scene is unloaded in a later pass, so the tests wait on its status rather than check
 * right after the call.
 */
#include "tests/src/scenes/SceneTestEnv.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/SceneManager.h"
#include "src/scenes/BundledScene.h"

namespace kx {
namespace {

using test::SceneTest;

TEST_F(SceneTest, ABundledSceneBecomesTheMainSceneAndRaisesTheLoadedEventBeforeItsSubscribers) {
    std::vector<std::string> events;
    // The handler refers to a local, so the reset in TearDown must disconnect it before another
    // test loads a scene.
    Scene::onSceneLoaded.Connect([&](Scene& s) { events.push_back("loaded " + s.sceneName); });
    auto scene = Scene::LoadAsync("Assets/Scenes/ScLogin.scene", [&](Scene& s) {
        events.push_back("completed " + std::string(ToString(s.status)));
    });
    EXPECT_NE(std::dynamic_pointer_cast<BundledScene>(scene), nullptr);
    // Both statics are set by the call itself, before a frame has run.
    EXPECT_EQ(Scene::current, scene);
    EXPECT_EQ(Scene::main, scene);
    EXPECT_EQ(scene->sceneName, "ScLogin");
    ASSERT_TRUE(env.TickUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded ScLogin", "completed SuccessToLoad"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "ScLogin");
    EXPECT_NE(engine::GameObject::Find("LoginRoot"), nullptr);
}

TEST_F(SceneTest, UnloadingTheMainSceneUnloadsItsAdditiveScenes) {
    auto mainScene = Scene::LoadAsync("Assets/Scenes/ScMain.scene");
    ASSERT_TRUE(env.TickUntil([&] { return mainScene->isDone(); }));
    auto extra = Scene::LoadAdditiveAsync("Assets/Scenes/Extra.scene");
    ASSERT_TRUE(env.TickUntil([&] { return extra->isDone(); }));
    env.Tick();
    ASSERT_EQ(mainScene->additives, std::vector<Scene::Ptr>{extra});
    ASSERT_TRUE(engine::SceneManager::GetSceneByName("Extra").isLoaded());

    std::vector<std::string> unloaded;
    Scene::onSceneUnloaded.Connect([&](Scene& s) { unloaded.push_back(s.sceneName); });
    // Only the main scene is released here. Extra goes because it is among the additives, and it
    // goes last, so the wait watches it.
    mainScene->Release();
    ASSERT_TRUE(env.TickUntil([&] { return extra->status == LoadableStatus::Unloaded; }));
    env.Tick();
    EXPECT_EQ(unloaded, (std::vector<std::string>{"ScMain", "Extra"}));
    EXPECT_TRUE(mainScene->additives.empty());
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Extra").isLoaded());
    EXPECT_EQ(engine::GameObject::Find("ExtraRoot"), nullptr);
}

TEST_F(SceneTest, ASingleLoadReleasesThePreviousMainSceneOnceTheNewOneHasLoaded) {
    auto first = Scene::LoadAsync("Assets/Scenes/ScMain.scene");
    ASSERT_TRUE(env.TickUntil([&] { return first->isDone(); }));
    auto second = Scene::LoadAsync("Assets/Scenes/ScLogin.scene");
    // The new load takes the last reference from the old scene, which then waits in Unused without
    // being unloaded yet.
    EXPECT_EQ(first->reference.count, 0);
    EXPECT_EQ(Scene::Unused, std::vector<Scene::Ptr>{first});
    env.Tick();
    EXPECT_NE(first->status, LoadableStatus::Unloaded) << "the scene pass waits for the current load";
    ASSERT_TRUE(env.TickUntil([&] { return first->status == LoadableStatus::Unloaded; }));
    EXPECT_EQ(second->status, LoadableStatus::SuccessToLoad);
    EXPECT_EQ(Scene::main, second);
}

TEST_F(SceneTest, BadPathsAreRefusedOrFail) {
    EXPECT_THROW(Scene::LoadAsync(""), ArgumentException);
    std::string error;
    LoadableStatus status{};
    auto scene = Scene::LoadAsync("Assets/Scenes/Nowhere.scene", [&](Scene& s) {
        // Copied inside the callback because the status has moved on to Unloaded by the end of the
        // test.
        error = s.error;
        status = s.status;
    });
    // An unknown path still yields a handle, which then fails through the callback; only the empty
    // path throws.
    EXPECT_EQ(std::dynamic_pointer_cast<BundledScene>(scene), nullptr) << "no manifest knows it";
    ASSERT_TRUE(env.TickUntil([&] { return !error.empty(); }));
    EXPECT_EQ(error, "operation == null");
    EXPECT_EQ(status, LoadableStatus::FailedToLoad);
    env.Tick();
    EXPECT_EQ(scene->status, LoadableStatus::Unloaded) << "the failed load gave its reference back";
}

} // namespace
} // namespace kx
