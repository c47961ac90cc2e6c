/*
 * Checks how a frame is divided between the download, loadable and operation passes, and how a
 * time slice ends the latter two early. Fake loadables and operations write their names into a
 * shared trace and spend time by moving a test clock, so both the order and the cost of steps are
 * exact. Most tests queue work, call env.Tick() and compare the trace with what is left in
 * Loadable::Loading; those that call a pass directly first set Updater::time, from which the slice
 * is measured. The lists are static, so the fixture clears its unused list at the start and
 * unregisters its pass at the end.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "src/content/ContentClock.h"
#include "src/content/Download.h"
#include "src/content/Loadable.h"
#include "src/content/Operation.h"
#include "src/content/SkiffInfo.h"
#include "src/content/Updater.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <utility>

namespace kx {
namespace {

using Trace = std::vector<std::string>;

// Records its steps; each step costs `costMs` of engine time.
class Step : public Operation {
public:
    // The trace and the environment are held by reference, so they have to outlive the step. A
    // stepsToFinish of 3 finishes in the third Update; a large one keeps the operation running for
    // the whole test.
    Step(Trace& trace, std::string name, test::ContentTestEnv& env, double costMs = 0, int stepsToFinish = 1)
        : m_trace(trace), m_name(std::move(name)), m_env(env), m_costMs(costMs), m_left(stepsToFinish) {}
    void Update() override {
        m_trace.push_back(m_name);
        // Costs are given in milliseconds, the clock counts in seconds. The time is spent inside
        // the step, so the slice check before the next one already sees it.
        m_env.clock().Advance(m_costMs / 1000.0);
        if (--m_left == 0) Finish();
    }

private:
    Trace& m_trace;
    std::string m_name;
    test::ContentTestEnv& m_env;
    double m_costMs;
    int m_left;
};

// A loadable whose course the test controls: it finishes in its first step by default, or stays
// Loading while finishOnUpdate is false. It has to be owned by a shared_ptr as soon as it can
// become unused, since OnUnused calls shared_from_this().
class Item : public Loadable {
public:
    Item(Trace& trace, std::string name, test::ContentTestEnv& env, double costMs = 0)
        : m_trace(trace), m_name(std::move(name)), m_env(env), m_costMs(costMs) {}
    // Shared by all items and kept between tests, which is why the fixture clears it. Its entries
    // own their items until the unused pass has dealt with them.
    static inline std::vector<std::shared_ptr<Item>> Unused;
    int completions = 0;
    bool finishOnUpdate = true;
    std::function<void(Item&)> onUpdate;
    std::function<void(Item&)> onComplete;

protected:
    void OnUpdate() override {
        m_trace.push_back(m_name);
        m_env.clock().Advance(m_costMs / 1000.0);
        // The hook is taken out before it is called, so it runs once, even if it throws or starts
        // a nested pass.
        if (onUpdate) std::exchange(onUpdate, nullptr)(*this);
        // An item loaded twice is stepped twice, and the hook may already have finished it. The
        // status check keeps it from finishing a second time.
        if (finishOnUpdate && status == LoadableStatus::Loading) Finish();
    }
    void OnUnload() override { m_trace.push_back("unload " + m_name); }
    void OnComplete() override {
        ++completions;
        // Unlike onUpdate this hook stays in place and runs on each completion, so a hook that
        // loads its own item again has to limit itself.
        if (onComplete) onComplete(*this);
    }
    void OnUnused() override { Unused.push_back(std::static_pointer_cast<Item>(shared_from_this())); }

private:
    Trace& m_trace;
    std::string m_name;
    test::ContentTestEnv& m_env;
    double m_costMs;
};

class FrameDriverTest : public ::testing::Test {
protected:
    test::ContentTestEnv env;
    Trace trace;
    engine::LogCapture log;

    FrameDriverTest() {
        Item::Unused.clear();
        // Puts the items' unused list into the frame's own pass, so env.Tick() unloads released
        // items just as it would real assets.
        Loadable::SetUnusedPass(Loadable::UnusedPass::Assets, [] {
            Loadable::DrainUnused(Item::Unused, [](const std::shared_ptr<Item>& item) { item->Unload(); });
        });
    }
    // The pass is registered statically; removing it keeps it from running on behalf of other
    // tests.
    ~FrameDriverTest() override { Loadable::SetUnusedPass(Loadable::UnusedPass::Assets, nullptr); }

    std::shared_ptr<Item> Make(const std::string& name, bool finishes = true, double costMs = 0) {
        auto item = std::make_shared<Item>(trace, name, env, costMs);
        item->finishOnUpdate = finishes;
        return item;
    }

    // A transfer that is already over: the next download pass reports it without any network.
    void FinishedDownload(const std::string& name, std::function<void()> onComplete) {
        auto download = Download::DownloadAsync("http://127.0.0.1:1/" + name, (env.root() / name).string(),
                                                [onComplete](Download&) { onComplete(); });
        // Cancel settles the transfer at once, but the callback waits for the pass, so whatever
        // the callback does or spends falls into that frame.
        download->Cancel();
    }
};

TEST_F(FrameDriverTest, OneUpdaterRunsDownloadThenLoadableThenOperationPasses) {
    // An empty frame first, so the Updater object is there and the next tick shows just the work
    // queued below.
    env.Tick();
    ASSERT_NE(engine::GameObject::Find("Updater"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Updater")->GetComponent<Updater>(), nullptr);

    // Queued in the reverse of the expected order, so the trace can't come out right merely
    // because work runs in the order it was queued.
    auto op = std::make_shared<Step>(trace, "operation", env);
    op->Start();
    auto item = std::make_shared<Item>(trace, "loadable", env);
    item->Load();
    FinishedDownload("a", [&] { trace.push_back("download"); });
    env.Tick();
    EXPECT_EQ(trace, (Trace{"download", "loadable", "operation"}));
}

// The check comes before a step and not during it, so a step that has begun may overrun: "l2"
// starts at 6 ms and ends at 12. What was put off runs first in the next frame.
TEST_F(FrameDriverTest, SliceIsCheckedBeforeEachLoadableAndOperation) {
    env.Tick();
    auto first = std::make_shared<Item>(trace, "l1", env, 6);
    auto second = std::make_shared<Item>(trace, "l2", env, 6);
    auto third = std::make_shared<Item>(trace, "l3", env, 0);
    auto op = std::make_shared<Step>(trace, "op", env);
    first->Load();
    second->Load();
    third->Load();
    op->Start();
    env.Tick();
    // 6 ms, then 12 ms: the slice of 10 ms is spent before the third item and the operation.
    EXPECT_EQ(trace, (Trace{"l1", "l2"}));
    trace.clear();
    env.Tick();
    EXPECT_EQ(trace, (Trace{"l3", "op"}));
}

TEST_F(FrameDriverTest, SlowFrameStillRunsTheDownloadPass) {
    env.Tick();
    auto item = std::make_shared<Item>(trace, "loadable", env);
    auto op = std::make_shared<Step>(trace, "operation", env);
    item->Load();
    op->Start();
    FinishedDownload("slow", [&] {
        trace.push_back("download");
        // 20 ms is twice the slice. The download pass has no slice of its own, but the time it
        // uses counts against the passes after it, so they get nothing in this frame.
        env.clock().Advance(0.020);
    });
    env.Tick();
    EXPECT_EQ(trace, (Trace{"download"}));
    trace.clear();
    env.Tick();
    EXPECT_EQ(trace, (Trace{"loadable", "operation"}));
}

TEST_F(FrameDriverTest, LoadTwiceCountsTwoReferencesAndCompletesTwice) {
    auto item = std::make_shared<Item>(trace, "item", env);
    item->Load();
    item->Load();
    EXPECT_EQ(item->reference.count, 2);
    // The list holds the item twice, once per Load, and that is what makes it complete twice.
    EXPECT_EQ(Loadable::Loading.size(), 2u);
    // The item has no path, so nothing stands between the space and the full stop.
    EXPECT_TRUE(log.Contains("Load Item .", engine::LogType::Log));
    env.Tick();
    EXPECT_EQ(item->status, LoadableStatus::SuccessToLoad);
    EXPECT_EQ(item->completions, 2);
    EXPECT_FLOAT_EQ(item->progress, 1);

    // The first release lowers the count from 2 to 1 and leaves the item in use; the second brings
    // it to 0 and puts it on the unused list. Unloading waits for the next tick.
    item->Release();
    EXPECT_TRUE(Item::Unused.empty());
    item->Release();
    ASSERT_EQ(Item::Unused.size(), 1u);
    env.Tick();
    EXPECT_EQ(item->status, LoadableStatus::Unloaded);
    EXPECT_TRUE(Item::Unused.empty());

    // One release too many leaves the count at 0 instead of going negative, and logs a warning.
    item->Release();
    EXPECT_EQ(item->reference.count, 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(FrameDriverTest, ItemsLoadedByCompletionCallbacksAreSteppedInTheSamePass) {
    env.Tick();
    auto a = Make("a"), waiting = Make("waiting", false), c = Make("c"), added = Make("added");
    a->onComplete = [&](Item& self) {
        // The hook runs again for the reload it starts itself. Without this guard it would keep
        // appending the item, and the pass would not reach the end of the list.
        if (self.completions > 1) return;
        added->Load();
        self.Load(); // already done: stands in the list again and completes once more
    };
    for (const auto& item : {a, waiting, c})
        item->Load();
    env.Tick();
    // Both loads append to the list being walked, so "added" and then "a" follow after "c" in the
    // same frame.
    EXPECT_EQ(trace, (Trace{"a", "waiting", "c", "added", "a"}));
    EXPECT_EQ(a->completions, 2);
    EXPECT_EQ(added->completions, 1);
    EXPECT_EQ(Loadable::Loading, std::vector<Loadable::Ptr>{waiting});
}

TEST_F(FrameDriverTest, SliceStopKeepsTheRestOfTheListInOrder) {
    env.Tick();
    auto a = Make("a"), b = Make("b", false), slow = Make("slow", true, 12), d = Make("d", false);
    for (const auto& item : {a, b, a, slow, d})
        item->Load();
    env.Tick();
    // "slow" uses up 12 ms, so "d" is not reached. The finished entries disappear, both of "a"
    // included, and "b", stepped but unfinished, stays ahead of the untouched "d".
    EXPECT_EQ(trace, (Trace{"a", "b", "a", "slow"}));
    EXPECT_EQ(a->completions, 2);
    EXPECT_EQ(Loadable::Loading, (std::vector<Loadable::Ptr>{b, d}));
    trace.clear();
    env.Tick();
    EXPECT_EQ(trace, (Trace{"b", "d"}));
    EXPECT_EQ(Loadable::Loading, (std::vector<Loadable::Ptr>{b, d}));
}

TEST_F(FrameDriverTest, PassStartedFromACompletionCallbackResumesTheOuterPass) {
    env.Tick();
    auto a = Make("a"), b = Make("b", false), c = Make("c"), d = Make("d", false);
    // Completing "a" runs a whole pass from within the pass that is stepping it, so the outer walk
    // has to cope with a list that shrinks under it.
    a->onComplete = [](Item&) { Loadable::UpdateLoadables(); };
    for (const auto& item : {a, b, c, d})
        item->Load();
    env.Tick();
    // The inner pass walks the whole list; the outer one goes on from where `a` stood.
    EXPECT_EQ(trace, (Trace{"a", "b", "c", "d", "b", "d"}));
    // "c" finished in the inner pass. Were the outer pass still to hold it, it would complete a
    // second time.
    EXPECT_EQ(c->completions, 1);
    EXPECT_EQ(Loadable::Loading, (std::vector<Loadable::Ptr>{b, d}));
}

TEST_F(FrameDriverTest, PassStartedFromInsideUpdateLeavesTheSteppedItemToTheOuterPass) {
    env.Tick();
    auto a = Make("a"), b = Make("b", false), c = Make("c");
    // Here the nested pass starts in the middle of a step, while the item is still unfinished. The
    // hook is one-shot, so the nesting can't go on without end.
    auto innerPass = [](Item&) { Loadable::UpdateLoadables(); };
    b->onUpdate = innerPass;
    c->onUpdate = innerPass;
    for (const auto& item : {a, b, c})
        item->Load();
    env.Tick();
    // Each item is stepped once: the inner passes never see the item whose step started them.
    EXPECT_EQ(trace, (Trace{"a", "b", "c"}));
    EXPECT_EQ(c->completions, 1);
    EXPECT_EQ(Loadable::Loading, std::vector<Loadable::Ptr>{b});
}

TEST_F(FrameDriverTest, ItemWhoseUpdateThrowsStaysInTheList) {
    env.Tick();
    auto a = Make("a", false), thrower = Make("thrower"), c = Make("c");
    thrower->onUpdate = [](Item&) { throw std::runtime_error("broken step"); };
    for (const auto& item : {a, thrower, c})
        item->Load();
    // No tick runs here to set the start of the frame, so the test does; with an old start time
    // the slice would already be spent and nothing would be stepped.
    Updater::time = NowMilliseconds();
    EXPECT_THROW(Loadable::UpdateLoadables(), std::runtime_error);
    // The exception reaches the caller, yet the list stays whole: "a" is unfinished, the thrower
    // is put back and "c" was not reached, all in their old order.
    EXPECT_EQ(Loadable::Loading, (std::vector<Loadable::Ptr>{a, thrower, c}));
}

TEST_F(FrameDriverTest, UnusedPassStopsAtTheSliceAndReachesItemsReleasedMeanwhile) {
    auto loading = Make("loading"), first = Make("first"), slow = Make("slow"), last = Make("last");
    auto freed = Make("freed");
    // Marks an item that is on the unused list while it is still loading. The drain has to pass
    // over it and leave it in its place.
    loading->status = LoadableStatus::Loading;
    for (const auto& item : {first, slow, last, freed})
        item->Finish();
    // Loading the finished item gives it the one reference that is released from inside the drain
    // below.
    freed->Load();
    Item::Unused = {loading, first, slow, last};
    auto unload = [&](const std::shared_ptr<Item>& item) {
        item->Unload();
        if (item == first) freed->Release(); // joins the list behind `last`
        if (item == slow) env.clock().Advance(0.012);
    };
    Updater::time = NowMilliseconds();
    Loadable::DrainUnused(Item::Unused, unload);
    // The walk skips "loading", unloads "first", which puts "freed" at the end, and stops after
    // "slow" has spent 12 ms. The next call gets a new slice and reaches both "last" and "freed".
    EXPECT_EQ(trace, (Trace{"unload first", "unload slow"}));
    EXPECT_EQ(Item::Unused, (std::vector<std::shared_ptr<Item>>{loading, last, freed}));

    Updater::time = NowMilliseconds();
    Loadable::DrainUnused(Item::Unused, unload);
    EXPECT_EQ(trace, (Trace{"unload first", "unload slow", "unload last", "unload freed"}));
    EXPECT_EQ(Item::Unused, std::vector<std::shared_ptr<Item>>{loading});
}

TEST_F(FrameDriverTest, KeepAliveOnLoadIgnoresRelease) {
    auto item = std::make_shared<Item>(trace, "kept", env);
    item->keepAliveOnLoad = true;
    item->Load();
    env.Tick();
    item->Release();
    // The release has no effect at all: the count stays at 1, so the item can't reach the unused
    // list.
    EXPECT_EQ(item->reference.count, 1);
    EXPECT_TRUE(Item::Unused.empty());
}

TEST_F(FrameDriverTest, FailedLoadIsReportedAndGivesItsReferenceBack) {
    auto item = std::make_shared<Item>(trace, "bad", env);
    item->finishOnUpdate = false;
    item->pathOrURL = "some/path";
    item->Load();
    // Fails the load by hand before any pass has stepped it; the tick then logs the error and
    // gives back the reference that Load took.
    item->Finish("broken");
    env.Tick();
    EXPECT_TRUE(log.Contains("Unable to load Item some/path with error: broken", engine::LogType::Error));
    EXPECT_EQ(item->reference.count, 0);
    // Released into the unused list and unloaded by the same pass.
    EXPECT_EQ(item->status, LoadableStatus::Unloaded);
}

TEST_F(FrameDriverTest, OperationFinishedInsideStartCompletesNextFrame) {
    struct Instant : Operation {
        void Start() override {
            // The base Start registers the operation and comes first; Finish then settles the
            // result, but completion is left to the next operation pass. That is why a subscriber
            // added after Start() is still called.
            Operation::Start();
            Finish();
        }
    };
    env.Tick();
    auto op = std::make_shared<Instant>();
    op->Start();
    int calls = 0;
    op->completed.Add([&](Operation& done) {
        ++calls;
        EXPECT_FLOAT_EQ(done.progress, 1);
    });
    EXPECT_EQ(calls, 0);
    env.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(op->status, OperationStatus::Success);
    EXPECT_TRUE(Operation::Processing.empty());
}

TEST_F(FrameDriverTest, CancelFailsWithUserCancelAndNamesTheClass) {
    env.Tick();
    // With 1000 steps to go the operation can't finish by itself, so the failure can come only
    // from the cancel.
    auto op = std::make_shared<Step>(trace, "never", env, 0, 1000);
    op->Start();
    op->Cancel();
    env.Tick();
    EXPECT_EQ(op->status, OperationStatus::Failed);
    EXPECT_EQ(op->error, "User Cancel.");
    EXPECT_TRUE(log.Contains("Unable to complete Step with error: User Cancel.", engine::LogType::Warning));
}

TEST_F(FrameDriverTest, CompletionSubscribersRunOnceAndLateOnesStay) {
    Operation op;
    int first = 0, late = 0;
    op.completed.Add([&](Operation& o) {
        ++first;
        // Adds a subscriber while the list is being called. After two Complete() calls both
        // counters are 1: the first subscriber was dropped after its run, and the one added
        // meanwhile was neither lost nor run twice.
        o.completed.Add([&](Operation&) { ++late; });
    });
    op.Complete();
    op.Complete();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(FrameDriverTest, FrameTaskWaitsForAnOperation) {
    struct Waiter : engine::Behaviour {
        std::shared_ptr<Operation> op;
        bool resumed = false;
        engine::FrameTask Run() {
            co_await op;
            resumed = true;
        }
    };
    env.Tick();
    auto* waiter = engine::GameObject::Create("w")->AddComponent<Waiter>();
    // The operation needs three steps, so the coroutine stays suspended over several frames before
    // it sets `resumed`.
    waiter->op = std::make_shared<Step>(trace, "op", env, 0, 3);
    waiter->op->Start();
    waiter->StartTask(waiter->Run());
    EXPECT_TRUE(env.TickUntil([&] { return waiter->resumed; }, std::chrono::seconds(5)));
    EXPECT_TRUE(waiter->op->isDone());
}

TEST_F(FrameDriverTest, BaseLoadImmediateIsInvalid) {
    // Item does not override LoadImmediate, so this reaches the base version. Nothing is loaded or
    // released, which is why an item on the stack will do.
    Item item(trace, "x", env);
    EXPECT_THROW(item.LoadImmediate(), InvalidOperationException);
}

TEST_F(FrameDriverTest, SkiffInfoWithoutManifests) {
    EXPECT_EQ(SkiffInfo::GetVersion(), "");
    EXPECT_EQ(SkiffInfo::GetInfo(), "");
}

// A real-time-like clock the test drives: it counts its readings and moves only when a step spends
// time, so a step's cost is exact.
class CountingClock final : public engine::Clock {
public:
    // Counting happens in a const method, hence the mutable counter. Reading does not move the
    // time, so extra checks can't change what a step costs.
    double Now() const override {
        readings.fetch_add(1);
        return now.load();
    }
    // A load followed by a store, not one atomic step, so a single thread may spend time at once.
    void Spend(double ms) { now.store(now.load() + ms / 1000.0); }
    mutable std::atomic<int> readings{0};
    std::atomic<double> now{100};
};

class Costly : public Loadable {
public:
    Costly(CountingClock& clock, std::vector<double>& costs, int& steps)
        : m_clock(clock), m_costs(costs), m_steps(steps) {}

protected:
    // The cost depends on the position in the whole run and not on the item, because all items
    // share one counter. `costs` needs an entry for each step taken. These items never finish, so
    // they stay in the list until the test clears it.
    void OnUpdate() override { m_clock.Spend(m_costs[static_cast<size_t>(m_steps++)]); }

private:
    CountingClock& m_clock;
    std::vector<double>& m_costs;
    int& m_steps;
};

// With a clock that measures steps, the slice is checked every few steps: cheap steps cost few
// readings, the slice still ends the frame, and a step that turns costly stops it within a few
// steps more.
TEST_F(FrameDriverTest, MeasuredStepsReadTheClockEveryFewStepsAndStillKeepTheSlice) {
    struct Case {
        const char* name;
        std::vector<double> costs; // ms per step, in order
        int minSteps, maxSteps;    // steps the frame takes
        int maxReadings;
    };
    // 2000 steps of 0.001 ms add up to 2 ms and all fit, with at most 200 clock readings for them.
    // At 0.1 ms the slice of 10 ms is used up after 100 steps; one more is allowed for rounding at
    // the limit.
    std::vector<Case> cases{
        {"2,000 steps of 1 us fit the slice", std::vector<double>(2000, 0.001), 2000, 2000, 200},
        {"steps of 0.1 ms stop at the slice", std::vector<double>(2000, 0.1), 100, 101, 2000},
    };
    Case jump{"a step of 12 ms after cheap ones", std::vector<double>(2000, 0.001), 501,
              501 + Updater::kMaxSkip, 2000};
    // Index 500 is the 501st step, so at least 501 steps run. The overrun is noticed at the next
    // check, at most kMaxSkip steps later.
    jump.costs[500] = 12;
    cases.push_back(jump);
    for (const auto& c : cases) {
        auto clock = std::make_shared<CountingClock>();
        engine::Engine::Instance().SetClock(clock);
        // Entries left in the static list would be stepped as well and spoil the counts.
        Loadable::Loading.clear();
        std::vector<double> costs = c.costs;
        int steps = 0;
        std::vector<std::shared_ptr<Costly>> items;
        for (size_t i = 0; i < costs.size(); ++i) {
            items.push_back(std::make_shared<Costly>(*clock, costs, steps));
            items.back()->Load();
        }
        // Loading may read the clock too, so counting starts here.
        clock->readings = 0;
        Updater::time = NowMilliseconds();
        Loadable::UpdateLoadables();
        EXPECT_GE(steps, c.minSteps) << c.name;
        EXPECT_LE(steps, c.maxSteps) << c.name;
        EXPECT_LE(clock->readings.load(), c.maxReadings) << c.name;
        // The items refer to the clock, costs and counter of this round, so they have to leave the
        // list before those go away.
        Loadable::Loading.clear();
        // The environment owns its clock, so the shared_ptr gets a deleter that does nothing.
        engine::Engine::Instance().SetClock(
            std::shared_ptr<engine::Clock>(&env.clock(), [](engine::Clock*) {}));
    }
}

// Under a clock that measures steps the pass skips most slice checks. What a frame skips never
// carries into a new frame or a changed slice, and items loaded or finished between checks are
// walked as under the every-step clock.
TEST_F(FrameDriverTest, SkippedSliceChecksKeepTheWalkAndNeverOutliveTheirFrame) {
    auto clock = std::make_shared<CountingClock>();
    engine::Engine::Instance().SetClock(clock);
    Item::Unused.clear();
    std::vector<double> costs(100000, 0.001);
    int steps = 0;
    std::vector<std::shared_ptr<Costly>> items;
    for (int i = 0; i < 200; ++i) {
        items.push_back(std::make_shared<Costly>(*clock, costs, steps));
        items.back()->Load();
    }
    // 200 steps of 0.001 ms take 0.2 ms, far within the slice, so the pass ends at the end of the
    // list with skipped checks possibly still outstanding.
    Updater::time = NowMilliseconds();
    Loadable::UpdateLoadables();
    ASSERT_EQ(steps, 200); // the frame ends between two clock readings

    struct Case {
        const char* name;
        double frameAgoMs; // how long before now the new frame began
        float slice;
    } cases[] = {{"a new frame whose slice is spent", 20, 10}, {"the same frame, its slice cut to 0", 0, 0}};
    for (const Case& c : cases) {
        Updater::maxUpdateTimeSlice = 10;
        // Moves time well past the previous slice, so the pass below starts as a new frame.
        clock->Spend(30);
        Updater::time = NowMilliseconds();
        Loadable::UpdateLoadables(); // a fresh frame: every item again, ending mid-skip
        steps = 0;
        // A frame that began 20 ms ago has used up its slice of 10 ms. In the other case the start
        // time stays the same and the slice shrinks to 0.
        if (c.frameAgoMs > 0) Updater::time = NowMilliseconds() - c.frameAgoMs;
        Updater::maxUpdateTimeSlice = c.slice;
        Loadable::UpdateLoadables();
        // Not a single step may run: an allowance left over from the pass before would let some
        // through without a check.
        EXPECT_EQ(steps, 0) << c.name;
    }
    Updater::maxUpdateTimeSlice = 10;
    Loadable::Loading.clear();
    items.clear();

    // Items that load others and finish between the readings.
    auto a = Make("a"), b = Make("b", false), c = Make("c"), late = Make("late", false);
    // "late" joins the list in the middle of the walk and has to come after "c", which was loaded
    // before the pass.
    a->onUpdate = [&](Item&) { late->Load(); };
    std::vector<std::shared_ptr<Item>> fillers;
    for (int i = 0; i < 150; ++i) {
        // Every third filler finishes, 50 of the 150, so entries drop out all along the list while
        // checks are being skipped.
        fillers.push_back(Make("f" + std::to_string(i), i % 3 == 0));
        fillers.back()->Load();
    }
    for (const auto& item : {a, b, c})
        item->Load();
    clock->Spend(30);
    Updater::time = NowMilliseconds();
    Loadable::UpdateLoadables();
    Trace expected;
    for (int i = 0; i < 150; ++i)
        expected.push_back("f" + std::to_string(i));
    for (const char* name : {"a", "b", "c", "late"})
        expected.push_back(name);
    EXPECT_EQ(trace, expected);
    std::vector<Loadable::Ptr> left;
    for (int i = 0; i < 150; ++i)
        if (i % 3 != 0) left.push_back(fillers[static_cast<size_t>(i)]);
    left.push_back(b);
    left.push_back(late);
    // Left are the 100 unfinished fillers in their old order, then "b" and "late"; "a" and "c"
    // have finished.
    EXPECT_EQ(Loadable::Loading, left);
    // The counter was not reset, so it covers the whole test: 200 + 200 + 200 + 154 = 754 steps
    // with fewer than 150 readings.
    EXPECT_LT(clock->readings.load(), 150);
    Loadable::Loading.clear();
    engine::Engine::Instance().SetClock(std::shared_ptr<engine::Clock>(&env.clock(), [](engine::Clock*) {}));
}

} // namespace
} // namespace kx
