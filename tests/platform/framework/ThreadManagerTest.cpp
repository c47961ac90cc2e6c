/*
 * Checks a manager that runs queued jobs one after another on a worker thread and hands their
 * completions back to the main thread. A test queues jobs, then either ticks frames until the
 * completions have run or destroys the component. Jobs capture the test's locals by reference, so
 * they must be finished or dropped before the test returns.
 */
#include "platform/framework/ThreadManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

namespace kx::framework {
namespace {

class ThreadManagerTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        threads = engine::GameObject::Create("Threads")->AddComponent<ThreadManager>();
    }
    // Frames until n completions have been queued and run (bounded, so a lost one fails).
    void RunCompletions(const int& done, int n) {
        // The wait has to tick frames itself, since completions reach the main thread through
        // them; the yield lets the worker get on.
        for (int i = 0; done < n && i < 1000000; ++i) {
            std::this_thread::yield();
            Frame();
        }
        ASSERT_EQ(done, n);
    }
    ThreadManager* threads = nullptr;
};

TEST_F(ThreadManagerTest, JobsRunInOrderOffTheMainThreadAndCompleteOnIt) {
    const auto main = std::this_thread::get_id();
    std::vector<int> order; // written by the worker only, read after its completions ran
    bool offMain = true;
    int done = 0;
    for (int i = 0; i < 3; ++i)
        threads->AddEvent(
            [&, i] {
                order.push_back(i);
                offMain = offMain && std::this_thread::get_id() != main;
            },
            [&] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                ++done;
            });
    RunCompletions(done, 3);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(offMain);
}

TEST_F(ThreadManagerTest, FailingJobIsLoggedAndStillCompletes) {
    int done = 0;
    threads->AddEvent([] { throw std::runtime_error("job broke"); }, [&] { ++done; });
    RunCompletions(done, 1);
    EXPECT_TRUE(log.Contains("job broke", engine::LogType::Exception));
}

TEST_F(ThreadManagerTest, DestroyWaitsForTheRunningJobAndDropsTheRest) {
    std::promise<void> started, release;
    auto releaseFuture = release.get_future();
    bool ranSecond = false;
    threads->AddEvent([&] {
        started.set_value();
        releaseFuture.wait();
    });
    threads->AddEvent([&] { ranSecond = true; });
    // Destruction must find the first job already running, or it could drop that one too.
    started.get_future().wait();
    // Let the first job end only once destruction has dropped the queued one.
    std::thread releaser([&] {
        // The running job is not part of pendingCount. If it were, this loop would wait for the
        // job while the job waits for release.
        while (threads->pendingCount() != 0)
            std::this_thread::yield();
        release.set_value();
    });
    engine::DestroyImmediate(threads);
    releaser.join();
    EXPECT_FALSE(ranSecond);
}

} // namespace
} // namespace kx::framework
