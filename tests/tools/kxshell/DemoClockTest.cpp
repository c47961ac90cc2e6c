// The demo's clock component under a manual clock, loaded from the demo's own boot scene.
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

namespace kx::demo {
namespace {

using namespace kx::engine;

TEST(DemoClock, TicksEachSecondAndQuitsAfterThreeSeconds) {
    Engine::Reset();
    auto clock = std::make_shared<ManualClock>();
    // Reset comes before this, so the manual clock belongs to the engine the scene then runs in;
    // from here time moves by Advance alone.
    Engine::Instance().SetClock(clock);
    LogCapture log;
    SceneManager::SetBuiltInScenes(
        std::make_shared<BuiltInSceneSource>(std::vector<BuiltInSceneSource::Entry>{
            {"Assets/Scenes/Boot.scene", KX_SOURCE_DIR "/demo/app/scenes/Boot.scene"}}));
    SceneManager::LoadScene(0);
    int frames = 0;
    // The cap of 100 frames, 25 s on this clock, ends the loop when the quit does not come.
    while (!Application::quitRequested() && frames < 100) {
        clock->Advance(0.25);
        Engine::Instance().Tick();
        ++frames;
    }
    // Three seconds after the start at 0.25 s is 3.25 s, and 3.25 / 0.25 = 13 frames.
    EXPECT_EQ(frames, 13); // the clock starts in frame 1, at 0.25 s
    EXPECT_EQ(Application::exitCode(), 0);
    auto lines = log.texts(LogType::Log);
    ASSERT_EQ(lines.size(), 5u);
    // Times count from the component's start: frame 5 is at 1.25 s on the clock, 1.00 s after 0.25
    // s.
    EXPECT_EQ(lines[1], "demo: tick 1 at 1.00 s (frame 5)");
    EXPECT_EQ(lines[3], "demo: tick 3 at 3.00 s (frame 13)");
    EXPECT_EQ(lines[4], "demo: quitting");
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u);
    Engine::Reset();
}

} // namespace
} // namespace kx::demo
