/*
 * Checks repeating timers by stepping frames of chosen length and counting how often their actions
 * ran. Timers are advanced by the frame, so nothing fires between the Frame calls.
 */
#include "platform/framework/TimerManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kx::framework {
namespace {

class TimerManagerTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        timers = engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
        Frame(); // the first frame starts the manager
    }
    TimerManager* timers = nullptr;
};

TEST_F(TimerManagerTest, FiresEveryIntervalAtMostOncePerFrame) {
    int fired = 0;
    timers->AddTimer(1.0f, [&] { ++fired; });
    // Nine frames reach about 0.9 of the 1.0 interval; the tenth completes it.
    Frames(9, 0.1);
    EXPECT_EQ(fired, 0);
    Frame(0.1);
    EXPECT_EQ(fired, 1);
    // 3.5 seconds span three intervals, yet the count goes only from 1 to 2, and the short frame
    // after it shows that no firing is still owed.
    Frame(3.5); // a long frame does not catch up
    EXPECT_EQ(fired, 2);
    Frame(0.1);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerManagerTest, ActionsMayRemoveThemselvesAndAddTimersForLaterFrames) {
    std::vector<std::string> seen;
    int self = 0;
    self = timers->AddTimer(0.5f, [&] {
        seen.push_back("self");
        timers->RemoveTimer(self);
        // Even with interval 0 the new timer waits for the next frame, so an action that adds
        // timers cannot keep one frame busy forever.
        timers->AddTimer(0.0f, [&] { seen.push_back("added"); });
    });
    Frame(0.5);
    EXPECT_EQ(seen, std::vector<std::string>{"self"});
    Frame(0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "added"}));
    // Only the added timer is left; the removed id is unknown by now.
    EXPECT_EQ(timers->timerCount(), 1u);
    EXPECT_FALSE(timers->RemoveTimer(self));
}

TEST_F(TimerManagerTest, ThrowingActionIsLoggedAndKeepsRunning) {
    int fired = 0;
    timers->AddTimer(0.1f, [&] {
        ++fired;
        throw std::runtime_error("timer broke");
    });
    Frames(2, 0.1);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 2u);
}

TEST_F(TimerManagerTest, UnscaledTimersIgnoreTheTimeScale) {
    int scaled = 0, unscaled = 0;
    timers->AddTimer(0.5f, [&] { ++scaled; });
    timers->AddTimer(
        0.5f, [&] { ++unscaled; }, true);
    // Scale 0 stops scaled time, while five frames of 0.1 still bring the unscaled timer to 0.5.
    engine::Time::SetTimeScale(0);
    Frames(5, 0.1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
}

} // namespace
} // namespace kx::framework
