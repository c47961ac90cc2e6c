// The frame driver with 10,000 loadables and 10,000 operations that keep waiting. The figure that
// counts is the full walk: one frame that steps all 20,000 within its slice, against a bare loop
// making the same 20,000 virtual calls. Also: how far a frame runs past the slice when every step
// costs 20 us of work, and what a frame costs that finds its slice spent before the first item
// (it steps nothing).
#include "platform/engine/Engine.h"
#include "src/content/ContentClock.h"
#include "src/content/Download.h"
#include "src/content/Loadable.h"
#include "src/content/Logger.h"
#include "src/content/Operation.h"
#include "src/content/Updater.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kItems = 10'000;

// Burns `spinNs` of real time per step; never finishes.
void Spin(int64_t spinNs) {
    if (spinNs <= 0) return;
    auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(spinNs);
    while (std::chrono::steady_clock::now() < until) {
    }
}

class Waiting : public kx::Loadable {
public:
    static inline int64_t spinNs = 0;

protected:
    void OnUpdate() override { Spin(spinNs); }
};

class Pending : public kx::Operation {
public:
    void Update() override { Spin(Waiting::spinNs); }
};

void Fill() {
    kx::Logger::Loggable = false;
    kx::engine::Engine::Reset();
    kx::Loadable::Loading.clear();
    kx::Operation::Processing.clear();
    for (int i = 0; i < kItems; ++i) {
        std::make_shared<Waiting>()->Load();
        std::make_shared<Pending>()->Start();
    }
}

void RunPasses() {
    kx::Download::UpdateDownloads();
    kx::Loadable::UpdateLoadables();
    kx::Operation::UpdateOperations();
}

void BM_FrameWhenSliceIsSpent(benchmark::State& state) {
    Fill();
    Waiting::spinNs = 0;
    for (auto _ : state) {
        kx::Updater::time = kx::NowMilliseconds() - 2 * kx::Updater::maxUpdateTimeSlice;
        RunPasses();
    }
    state.counters["items"] = 2 * kItems;
}

class Counting : public kx::Loadable {
public:
    static inline int64_t steps = 0;

protected:
    void OnUpdate() override { ++steps; }
};

void BM_FullWalkOfIdleItems(benchmark::State& state) {
    Fill();
    kx::Loadable::Loading.clear();
    for (int i = 0; i < kItems; ++i)
        std::make_shared<Counting>()->Load();
    Waiting::spinNs = 0;
    kx::Updater::maxUpdateTimeSlice = 1e9f;
    for (auto _ : state) {
        Counting::steps = 0;
        kx::Updater::time = kx::NowMilliseconds();
        RunPasses();
        if (Counting::steps != kItems || kx::Operation::Processing.size() != kItems)
            state.SkipWithError("the walk did not step every item");
    }
    kx::Updater::maxUpdateTimeSlice = 10;
    state.counters["items"] = 2 * kItems;
}

// The same 20,000 steps as virtual calls from two plain lists.
void BM_FullWalk_BareLoopBaseline(benchmark::State& state) {
    struct Step {
        virtual ~Step() = default;
        virtual void Update() = 0;
    };
    struct Idle : Step {
        int64_t* steps;
        explicit Idle(int64_t* s) : steps(s) {}
        void Update() override { ++*steps; }
    };
    int64_t steps = 0;
    std::vector<std::shared_ptr<Step>> first, second;
    for (int i = 0; i < kItems; ++i) {
        first.push_back(std::make_shared<Idle>(&steps));
        second.push_back(std::make_shared<Idle>(&steps));
    }
    for (auto _ : state) {
        steps = 0;
        for (auto& item : first)
            item->Update();
        for (auto& item : second)
            item->Update();
        benchmark::DoNotOptimize(steps);
        if (steps != 2 * kItems) state.SkipWithError("short");
    }
    state.counters["items"] = 2 * kItems;
}

// Each step costs 20 us of work; the counters give how far past the 10 ms slice the frame ran.
void BM_SliceOverrun(benchmark::State& state) {
    Fill();
    Waiting::spinNs = 20'000;
    double worstMs = 0, totalMs = 0;
    for (auto _ : state) {
        kx::Updater::time = kx::NowMilliseconds();
        RunPasses();
        double overrun = kx::NowMilliseconds() - kx::Updater::time - kx::Updater::maxUpdateTimeSlice;
        worstMs = std::max(worstMs, overrun);
        totalMs += overrun;
    }
    Waiting::spinNs = 0;
    state.counters["overrun_ms_mean"] = totalMs / static_cast<double>(state.iterations());
    state.counters["overrun_ms_max"] = worstMs;
}

BENCHMARK(BM_FrameWhenSliceIsSpent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullWalkOfIdleItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullWalk_BareLoopBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliceOverrun)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
