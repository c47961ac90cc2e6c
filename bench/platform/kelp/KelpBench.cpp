// Widget tree and tween costs against an empty loop of the same length, in the same run.
#include "platform/kelp/GComponent.h"
#include "platform/kelp/GTween.h"
#include "platform/kelp/Toolkit.h"
#include "platform/kelp/UIPackage.h"
#include "platform/kelp/Window.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace kx::kelp;

constexpr int kWindows = 1000;
constexpr int kChildren = 50;
constexpr int kTweens = 10000;

// One component of 50 children of every kind a screen uses.
std::string PanelPackage() {
    // Children cycle through the five kinds, so 50 children make ten of each.
    static const char* kinds[] = {"text", "button", "progress", "loader", "component"};
    std::string children;
    for (int i = 0; i < kChildren; ++i) {
        if (i) children += ",";
        // Child 7, for example, becomes {"type":"progress","name":"c7","text":"t"}, since 7 % 5 =
        // 2.
        children += R"({"type":")" + std::string(kinds[i % 5]) + R"(","name":"c)" + std::to_string(i) +
                    R"(","text":"t"})";
    }
    return R"({"format":"kx.kelp/1","id":"b1","name":"Bench","items":[{"type":"component","id":"p","name":"Panel","width":1080,"height":1920,"children":[)" +
           children + "]}]}";
}

void AddBenchPackage() {
    // Static storage lets the loader below use the text without capturing it, and keeps it valid
    // however long the loader is held.
    static const std::string text = PanelPackage();
    UIPackage::AddPackage("bench", [](const std::string&, PackageAssetKind kind) {
        PackageAsset asset;
        // Requests for any other kind of asset get a default-constructed PackageAsset.
        if (kind == PackageAssetKind::Description) asset.text = text;
        return asset;
    });
}

void BM_EmptyLoopWindows(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kWindows * (kChildren + 1); ++i)
            benchmark::DoNotOptimize(i);
}
BENCHMARK(BM_EmptyLoopWindows)->Unit(benchmark::kMillisecond);

// 1,000 windows of 50 children each: created from a package, shown, then disposed.
void BM_CreateShowDisposeWindows(benchmark::State& state) {
    AddBenchPackage();
    std::vector<Ref<Window>> windows;
    // Room for every window is made before timing starts. clear() keeps the capacity, so the
    // vector does not reallocate in later iterations either.
    windows.reserve(kWindows);
    for (auto _ : state) {
        for (int i = 0; i < kWindows; ++i) {
            auto window = NewObject<Window>();
            window->SetContentPane(UIPackage::CreateObject("Bench", "Panel").As<GComponent>());
            window->Show();
            windows.push_back(window);
        }
        // Windows are disposed while the vector still holds references to them; the references are
        // dropped only afterwards.
        for (auto& window : windows)
            window->Dispose();
        windows.clear();
    }
    // Counts 52 objects per window: the window itself, its panel and the 50 children.
    state.counters["objects"] = kWindows * (kChildren + 2);
    Toolkit::Shutdown();
}
BENCHMARK(BM_CreateShowDisposeWindows)->Unit(benchmark::kMillisecond);

void BM_EmptyLoopTweens(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kTweens; ++i)
            benchmark::DoNotOptimize(i);
}
BENCHMARK(BM_EmptyLoopTweens)->Unit(benchmark::kMicrosecond);

// One frame of 10,000 running tweens (values, eases, update callbacks).
void BM_UpdateTenThousandTweens(benchmark::State& state) {
    float sink = 0;
    for (int i = 0; i < kTweens; ++i) {
        // Durations run from 1 to 4 seconds in steps of 0.5, so the tweens do not all reach their
        // end in the same frame.
        auto tween = GTween::To(0, 1, 1 + (i % 7) * 0.5f);
        // The modulo keeps the cast within the enum's range and spreads the tweens over all eases.
        tween->SetRepeat(-1, true)->SetEase(static_cast<EaseType>(i % kEaseTypeCount));
        // The callback holds a reference to a local variable, so no tween may be updated after
        // this function returns. The Clean() at the end goes with this.
        tween->OnUpdate([&sink](GTweener& t) { sink += t.value().x; });
    }
    for (auto _ : state)
        TweenManager::Update(1.0 / 60, 1.0 / 60);
    benchmark::DoNotOptimize(sink);
    // Read before Clean(), while the tweens under test are still there to be counted.
    state.counters["tweens"] = static_cast<double>(TweenManager::runningCount());
    GTween::Clean();
}
BENCHMARK(BM_UpdateTenThousandTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
