// Frame overhead of the engine: Tick() with many live behaviours and suspended frame tasks,
// per frame and as a multiple of an empty Tick measured in the same run. Also counts heap
// allocations per frame (the steady state should make none).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace kx::engine;

// Minimal behaviour whose Update does a single increment, so a frame full of them measures the
// engine's dispatch rather than work done in the callback.
class Ticker : public Behaviour {
public:
    long updates = 0;

protected:
    void Update() override { ++updates; }
};

enum class TaskWait { None, LongTimedWait, NextFrame, FalsePredicate };

// The endless loop suspends again after every resume, so a task never finishes by itself. The
// exception is None, which returns the first time the body runs.
FrameTask Waiting(TaskWait wait) {
    for (;;) {
        switch (wait) {
        case TaskWait::LongTimedWait:
            // A billion seconds is about 31 years, and nothing here advances the ManualClock, so
            // the wait never falls due while frames are counted.
            co_await WaitForSeconds(1e9f);
            break;
        case TaskWait::NextFrame:
            co_await NextFrame();
            break;
        case TaskWait::FalsePredicate:
            // The predicate never holds, so control does not come back from this wait to the loop.
            co_await WaitUntil([] { return false; });
            break;
        case TaskWait::None:
            co_return;
        }
    }
}

// A world of `behaviours` objects with one Ticker each, and `tasks` frame tasks on one owner.
void Populate(int behaviours, int tasks, TaskWait wait) {
    Engine::Reset();
    Engine::Instance().SetClock(std::make_shared<ManualClock>());
    for (int i = 0; i < behaviours; ++i)
        GameObject::Create("B")->AddComponent<Ticker>();
    // With no tasks the owner is not created either, so Populate(0, 0, ...) leaves a world without
    // any Ticker.
    if (tasks > 0) {
        auto* owner = GameObject::Create("Owner")->AddComponent<Ticker>();
        for (int i = 0; i < tasks; ++i)
            owner->StartTask(Waiting(wait));
    }
    for (int i = 0; i < 3; ++i)
        Engine::Instance().Tick(); // reach the steady state
}

// Returns the mean over the whole batch, so the two clock reads are spread over all ticks. The
// count must be above zero, because it is the divisor.
double NanosPerTick(int ticks) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i)
        Engine::Instance().Tick();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / ticks;
}

// Median of a few runs of empty frames.
double EmptyTickNanos() {
    // Measured on the first call only and then kept, so every benchmark in the process divides by
    // the same baseline.
    static const double nanos = [] {
        Populate(0, 0, TaskWait::None);
        std::vector<double> runs;
        for (int i = 0; i < 7; ++i)
            runs.push_back(NanosPerTick(20000));
        std::sort(runs.begin(), runs.end());
        // With 7 sorted runs the index is 7 / 2 = 3, the fourth value, so a few slow runs do not
        // shift the result.
        return runs[runs.size() / 2];
    }();
    return nanos;
}

void RunFrames(benchmark::State& state, int behaviours, int tasks, TaskWait wait) {
    // Must come before Populate: the first call resets the engine and builds its own empty world,
    // which would replace the one under test.
    const double empty = EmptyTickNanos();
    Populate(behaviours, tasks, wait);
    // Taken after Populate, so allocations made while building the world and during its three
    // warm-up ticks are left out.
    const long allocationsBefore = AllocationCount();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        Engine::Instance().Tick();
    const double nanos =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        state.iterations();
    state.counters["ns_per_frame"] = nanos;
    // A frame of 50,000 ns against an empty tick of 100 ns gives 500.
    state.counters["x_empty_tick"] = nanos / empty;
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    Engine::Reset();
}

void BM_EmptyTick(benchmark::State& state) {
    RunFrames(state, 0, 0, TaskWait::None);
}
void BM_Behaviours10k(benchmark::State& state) {
    RunFrames(state, 10000, 0, TaskWait::None);
}
void BM_SuspendedTasks10k(benchmark::State& state) {
    RunFrames(state, 0, 10000, TaskWait::LongTimedWait);
}
void BM_Behaviours10k_SuspendedTasks10k(benchmark::State& state) {
    RunFrames(state, 10000, 10000, TaskWait::LongTimedWait);
}
void BM_TasksResumedEveryFrame10k(benchmark::State& state) {
    RunFrames(state, 0, 10000, TaskWait::NextFrame);
}
void BM_TasksPolledEveryFrame10k(benchmark::State& state) {
    RunFrames(state, 0, 10000, TaskWait::FalsePredicate);
}

BENCHMARK(BM_EmptyTick);
BENCHMARK(BM_Behaviours10k);
BENCHMARK(BM_SuspendedTasks10k);
BENCHMARK(BM_Behaviours10k_SuspendedTasks10k);
BENCHMARK(BM_TasksResumedEveryFrame10k);
BENCHMARK(BM_TasksPolledEveryFrame10k);

} // namespace

BENCHMARK_MAIN();
