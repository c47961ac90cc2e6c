/*
 * Checks that a Transition calls its completion callback once its duration has passed on the
 * engine clock. Play starts it or starts it over with a new callback, and stopping it or disposing
 * its component decides whether that callback still runs.
 */
#include "platform/kelp/Transition.h"
#include "platform/kelp/GComponent.h"

#include "KelpTestSupport.h"

namespace kx::kelp {
namespace {

using TransitionTest = test::KelpTest;

TEST_F(TransitionTest, CompletesAfterItsDurationOnTheEngineClock) {
    auto panel = NewObject<GComponent>();
    auto ani = panel->AddTransition("ani_health_tips", 1.5f);
    int done = 0;
    ani->Play([&] { ++done; });
    EXPECT_TRUE(ani->playing());
    Frame(1);
    EXPECT_EQ(done, 0);
    Frame(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ani->playing());
    Frame(2);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, ReplayStopAndDispose) {
    auto panel = NewObject<GComponent>();
    auto ani = panel->AddTransition("show", 1);
    std::vector<std::string> calls;
    ani->Play([&] { calls.push_back("first"); });
    Frame(0.5);
    ani->Play([&] { calls.push_back("second"); }); // restarts; the first callback is dropped
    // 1.25 s after the first Play but only 0.75 s after the second, so nothing may complete yet.
    Frame(0.75);
    EXPECT_TRUE(calls.empty());
    Frame(0.25);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});

    ani->Play([&] { calls.push_back("stopped"); });
    // Stop(true) runs the callback at once; the plain Stop() below drops it.
    ani->Stop(true);
    EXPECT_EQ(calls.back(), "stopped");
    ani->Play([&] { calls.push_back("silent"); });
    ani->Stop();
    ani->Play([&] { calls.push_back("disposed"); });
    panel->Dispose();
    EXPECT_FALSE(ani);
    Frame(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "stopped"}));
}

TEST_F(TransitionTest, PlayingAgainFromTheCompletionCallback) {
    auto panel = NewObject<GComponent>();
    auto ani = panel->AddTransition("loop", 0.5f);
    int rounds = 0;
    // The function captures itself by reference, so it has to outlive the playing. The third round
    // does not play again, so the last two frames add nothing.
    std::function<void()> again = [&] {
        if (++rounds < 3) ani->Play(again);
    };
    ani->Play(again);
    for (int i = 0; i < 5; ++i)
        Frame(0.5);
    EXPECT_EQ(rounds, 3);
}

} // namespace
} // namespace kx::kelp
