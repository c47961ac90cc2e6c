/*
 * Checks that actions queued on MainThreadDispatcher from any thread run inside Engine::Tick on
 * the ticking thread. Each test resets the engine first and last, so no queued action leaks into
 * another test.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace kx::engine {
namespace {

TEST(Dispatcher, ActionsFromManyThreadsRunOnTheMainThreadInTheirQueueOrder) {
    Engine::Reset();
    constexpr int kThreads = 4, kEach = 500;
    // One list per producer, because order is promised only among the actions of one thread, not
    // between threads.
    std::vector<std::vector<int>> ran(kThreads); // touched only by the main thread
    const auto mainThread = std::this_thread::get_id();
    bool offMain = false;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                MainThreadDispatcher::Enqueue([&, t, i] {
                    offMain |= std::this_thread::get_id() != mainThread;
                    ran[t].push_back(i);
                });
        });
    // Frames run while the producers are still queueing.
    while (MainThreadDispatcher::pendingCount() == 0)
        std::this_thread::yield();
    Engine::Instance().Tick();
    // After the join all 4 x 500 actions are queued, so the second Tick must run whatever the
    // first one left.
    for (auto& p : producers)
        p.join();
    Engine::Instance().Tick();

    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(ran[t][i], i);
    }
    Engine::Reset();
}

TEST(Dispatcher, ActionsQueuedWhileRunningWaitAndAFailingActionDoesNotStopTheRest) {
    Engine::Reset();
    LogCapture log;
    std::vector<std::string> ran;
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back("a");
        // Queued from inside a running action, so it waits for the next Tick: the first gives a
        // and b, the second adds later.
        MainThreadDispatcher::Enqueue([&] { ran.push_back("later"); });
    });
    // The throw sits between two good actions. It must end up in the log and not leave Tick, or b
    // would never run.
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("action failed"); });
    MainThreadDispatcher::Enqueue([&] { ran.push_back("b"); });
    Engine::Instance().Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.Contains("action failed", LogType::Exception));
    Engine::Instance().Tick();
    EXPECT_EQ(ran.back(), "later");
    Engine::Reset();
}

} // namespace
} // namespace kx::engine
