/*
 * Checks how a SceneLoader trigger starts a scene load and how PreloadManager mirrors it on a
 * progress bar. The fixture puts the presenter on an object that outlives scene changes and gives
 * it a bar that records what it is told. Tests advance the manual clock, then compare the
 * recordings and the trigger's loading handle.
 */
#include "tests/src/scenes/SceneTestEnv.h"

#include "src/scenes/PreloadManager.h"
#include "src/scenes/SceneLoader.h"

namespace kx {
namespace {

using engine::LogType;

struct RecordingBar : IProgressBar {
    void SetMessage(const std::string& text) override { messages.push_back(text); }
    void SetProgress(float value) override { progress.push_back(value); }
    void SetVisible(bool visible) override { shown.push_back(visible); }
    std::vector<std::string> messages;
    std::vector<float> progress;
    std::vector<bool> shown;
};

class PresenterTest : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto* holder = engine::GameObject::Create("Presenter");
        engine::DontDestroyOnLoad(holder); // the scene it loads would take it away
        presenter = holder->AddComponent<PreloadManager>();
        presenter->progressBar = bar;
    }
    // Built with the fixture, before SetUp hands it to the presenter; sharing it lets the test
    // read the recordings afterwards.
    std::shared_ptr<RecordingBar> bar = std::make_shared<RecordingBar>();
    PreloadManager* presenter = nullptr;
};

TEST_F(PresenterTest, TheBarShowsSceneProgressUntilTheSceneHasLoaded) {
    EXPECT_EQ(PreloadManager::Instance.Get(), presenter);
    EXPECT_NE(engine::GameObject::Find("GameManager"), nullptr);
    auto* trigger = engine::GameObject::Create("Trigger")->AddComponent<SceneLoader>();
    trigger->scene = "Assets/Scenes/ScMain.scene";
    trigger->showProgress = true;
    env.Tick(); // the trigger starts and loads at once
    ASSERT_NE(trigger->loading, nullptr);
    EXPECT_TRUE(presenter->sceneLoading);
    // The wait watches the presenter because the trigger's object is not kept across the scene
    // change.
    ASSERT_TRUE(env.TickUntil([&] { return !presenter->sceneLoading; }));
    EXPECT_EQ(bar->shown, (std::vector<bool>{true, false}));
    ASSERT_FALSE(bar->messages.empty());
    // A search that starts at 0 can only match at the front, so this is a prefix test.
    EXPECT_EQ(bar->messages.front().rfind("加载游戏场景... ", 0), 0u) << bar->messages.front();
    EXPECT_TRUE(bar->messages.front().ends_with("%"));
    EXPECT_TRUE(env.log.Contains("[PreloadManager] SetVisible True", LogType::Log));
    EXPECT_TRUE(env.log.Contains("[PreloadManager] SetVisible False", LogType::Log));
}

TEST_F(PresenterTest, ADelayedTriggerWaitsThreeSecondsWhateverTheDelay) {
    auto* trigger = engine::GameObject::Create("Trigger")->AddComponent<SceneLoader>();
    trigger->scene = "Assets/Scenes/ScMain.scene";
    trigger->delay = 0.1f;
    // This tick and the 28 below make 2.9 seconds, far past the 0.1 asked for, and nothing has
    // loaded; the next 0.3 seconds cross the three-second mark.
    env.Tick(100);
    for (int i = 0; i < 28; ++i)
        env.Tick(100);
    EXPECT_EQ(trigger->loading, nullptr);
    env.Tick(200);
    env.Tick(100);
    EXPECT_NE(trigger->loading, nullptr);
    auto first = trigger->loading;
    trigger->Load();
    EXPECT_EQ(trigger->loading, first) << "a trigger loads once";
}

} // namespace
} // namespace kx
