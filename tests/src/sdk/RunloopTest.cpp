/*
 * Checks the run loop that carries work from other threads to the engine's frame. Observers are
 * added from one or more threads, wait in a queue, and are operated in order when the engine
 * ticks. Observers marked for recycling are then reset and kept by type for later use. Once the
 * run loop's game object is destroyed, added observers are dropped.
 */
#include "src/sdk/Runloop.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace kx {
namespace {

// Records the order in which observers were appended and operated.
struct Journal {
    // Guards both lists. Operate() takes it as well, so adding an observer while holding it works
    // only because Add() queues the observer and does not run it at once.
    std::mutex mutex;
    std::vector<int> appended;
    std::vector<int> operated;
};

class Numbered : public RunloopObserver {
public:
    Numbered() = default;
    Numbered(Journal* journal, int number) : journal(journal), number(number) {}
    void Operate() override {
        std::lock_guard lock(journal->mutex);
        journal->operated.push_back(number);
    }
    // The number -1 and the counter let a test see that an observer was reset before its reuse.
    void Reset() override {
        ++resets;
        number = -1;
    }
    Journal* journal = nullptr;
    int number = 0;
    int resets = 0;
};

// The default constructor is there for Create<Reusable>(), which has to make an object without
// arguments when none is stored. Both constructors set the flag, so it does not matter which one
// was used.
class Reusable : public Numbered {
public:
    Reusable() { recycle = true; }
    Reusable(Journal* journal, int number) : Numbered(journal, number) { recycle = true; }
};

// The engine is reset before and after each test, so no game object or queued observer passes from
// one test to the next.
class RunloopTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    engine::LogCapture log;
};

TEST_F(RunloopTest, InstanceLivesBelowGameManagerAndIsMadeOnce) {
    engine::GameObject* manager = engine::GameObject::Create("GameManager");
    Runloop* runloop = Runloop::Instance();
    ASSERT_NE(runloop, nullptr);
    EXPECT_EQ(runloop->gameObject()->name(), "Runloop");
    // The manager object exists before the first Instance() call, which finds it and hangs the run
    // loop below it.
    EXPECT_EQ(runloop->transform().parent(), &manager->transform());
    EXPECT_EQ(Runloop::Instance(), runloop);
}

TEST_F(RunloopTest, CallbacksFromSeveralThreadsRunInTheNextFrameInArrivalOrder) {
    Runloop::Instance();
    Journal journal;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&journal, t] {
            for (int i = 0; i < 50; ++i) {
                // Appending under the journal's lock makes the append order observable.
                std::lock_guard lock(journal.mutex);
                // With i below 50 the numbers cannot collide: thread 2 at step 7 gives 2007.
                const int number = t * 1000 + i;
                Runloop::Add(std::make_shared<Numbered>(&journal, number));
                journal.appended.push_back(number);
            }
        });
    for (auto& thread : threads)
        thread.join();
    Runloop::Add(nullptr); // ignored
    EXPECT_TRUE(journal.operated.empty());
    // One tick has to empty the whole queue of 200.
    engine::Engine::Instance().Tick();
    EXPECT_EQ(journal.operated.size(), 200u);
    EXPECT_EQ(journal.operated, journal.appended);
    // Pop() on an empty queue gives null.
    EXPECT_EQ(Runloop::Instance()->Pop(), nullptr);
}

// The throwing observer is queued first, so 7 is recorded only if the loop goes on after the
// exception, which ends up in the log.
TEST_F(RunloopTest, AFailingObserverDoesNotHoldBackTheOthers) {
    struct Throwing : RunloopObserver {
        void Operate() override { throw std::runtime_error("handler failed"); }
    };
    Runloop::Instance();
    Journal journal;
    Runloop::Add(std::make_shared<Throwing>());
    Runloop::Add(std::make_shared<Numbered>(&journal, 7));
    engine::Engine::Instance().Tick();
    EXPECT_EQ(journal.operated, std::vector<int>{7});
    EXPECT_TRUE(log.Contains("handler failed", engine::LogType::Exception));
}

TEST_F(RunloopTest, RecycledObserversAreResetReusedAndCappedPerType) {
    Runloop* runloop = Runloop::Instance();
    Journal journal;
    // The test keeps its own pointer so that it can tell the same object apart from a new one.
    auto first = std::make_shared<Reusable>(&journal, 1);
    Runloop::Add(first);
    Runloop::Add(std::make_shared<Numbered>(&journal, 2)); // not recyclable
    engine::Engine::Instance().Tick();
    EXPECT_EQ(first->resets, 1);
    EXPECT_EQ(first->number, -1);
    // Stored observers are looked up by their exact type, and the plain Numbered was not stored
    // because its flag is off.
    EXPECT_EQ(runloop->CreateObserverFromRecycle(typeid(Numbered)), nullptr);

    auto reused = Runloop::Create<Reusable>();
    EXPECT_EQ(reused, first);
    EXPECT_NE(Runloop::Create<Reusable>(), first); // none left: a new one

    // Three observers are handed back but only two are kept, so the third request gives null.
    Runloop::MaxRecycle = 2;
    for (int i = 0; i < 3; ++i)
        runloop->RecycleObserver(std::make_shared<Reusable>());
    EXPECT_NE(runloop->CreateObserverFromRecycle(typeid(Reusable)), nullptr);
    EXPECT_NE(runloop->CreateObserverFromRecycle(typeid(Reusable)), nullptr);
    EXPECT_EQ(runloop->CreateObserverFromRecycle(typeid(Reusable)), nullptr);
}

TEST_F(RunloopTest, AfterDestructionEveryAddIsDropped) {
    Runloop* runloop = Runloop::Instance();
    Journal journal;
    engine::DestroyImmediate(runloop->gameObject());
    EXPECT_TRUE(Runloop::isDestroyed());
    // Both a foreign thread and the test's own thread try to add, and neither may bring the run
    // loop back to life.
    std::thread([&journal] { Runloop::Add(std::make_shared<Numbered>(&journal, 1)); }).join();
    Runloop::Add(std::make_shared<Numbered>(&journal, 2));
    engine::Engine::Instance().Tick();
    EXPECT_TRUE(journal.operated.empty());
    EXPECT_EQ(engine::GameObject::Find("Runloop"), nullptr);
}

} // namespace
} // namespace kx
