// Pools against their baseline in the same run:
// - taking and returning an instance of a 50-object template from a pool, against Instantiate
//   and Destroy of the same template with the frames that free what was destroyed; both sides
//   run one frame per 100 instances, and count the instances they handled;
// - the frame cost of 1,000 pools whose idle and active checks are all pending, against the
//   frame of the same engine without pools.
// Run: taskset -c N pools_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/content/BundleWriter.h"
#include "platform/framework/AppFacade.h"
#include "src/content/Logger.h"
#include "src/content/Versions.h"
#include "src/pools/ObjectPoolManager.h"
#include "src/resources/Asset.h"
#include "src/resources/ResourceHooks.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace kx;
using engine::GameObject;

// Writes one prefab into a bundle under a temporary folder, loads it through a pool manager and
// times three loops on that setup. Shared builds everything on its first call and keeps it for the
// whole process, so engine, manager and template carry over from one benchmark to the next. Time
// moves only in Frame, which advances the manual clock and ticks the engine once. The two instance
// loops check the shape of each copy, so their object counters can be compared.
constexpr const char* kTemplate = "Assets/ResSource/Bench/Unit.prefab";
constexpr int kBatch = 100;
constexpr int kPools = 1000;

// 1 root, 7 children, 6 grandchildren each: 50 objects.
std::string FiftyObjectTemplate() {
    std::string children;
    for (int i = 0; i < 7; ++i) {
        std::string grandchildren;
        // Doubled braces print as single ones, and the first placeholder puts a comma before every
        // element but the first. For i = 2 and j = 3 this appends a comma and then {"name":
        // "Part2_3", "position": {"x": 3, "y": 1, "z": 0}}.
        for (int j = 0; j < 6; ++j)
            grandchildren +=
                fmt::format(R"({}{{"name": "Part{}_{}", "position": {{"x": {}, "y": 1, "z": 0}}}})",
                            j ? "," : "", i, j, j);
        children +=
            fmt::format(R"({}{{"name": "Limb{}", "children": [{}]}})", i ? "," : "", i, grandchildren);
    }
    return fmt::format(R"({{"format": "kx.prefab/1", "objects": [{{"name": "Unit", "children": [{}]}}]}})",
                       children);
}

struct Content {
    fs::path root;
    ObjectPoolManager* manager = nullptr;
    engine::Ref<GameObject> original;
};

// The engine and Frame must hold the same clock, or advancing it would not change the time the
// engine sees.
const std::shared_ptr<engine::ManualClock>& clock() {
    static auto clock = std::make_shared<engine::ManualClock>();
    return clock;
}

void Frame() {
    // The clock moves before the tick, so the tick already works with the new time.
    clock()->Advance(0.016);
    engine::Engine::Instance().Tick();
}

Content& Shared() {
    static Content content = [] {
        Content c;
        // The process id keeps benchmark processes running side by side out of each other's
        // folders.
        c.root = fs::temp_directory_path() / fmt::format("kx-pools-bench-{}", ::getpid());
        fs::create_directories(c.root / "streaming" / "Bundles");
        fs::create_directories(c.root / "persistent");
        fs::create_directories(c.root / "cache");
        engine::Engine::Reset();
        // Set after Reset, so the clock goes to the engine the benchmarks then use.
        engine::Engine::Instance().SetClock(clock());
        engine::Debug::SetConsoleEcho(false);
        Logger::Loggable = false;
        engine::Application::SetStreamingAssetsPath((c.root / "streaming").string());
        engine::Application::SetPersistentDataPath((c.root / "persistent").string());
        engine::Application::SetTemporaryCachePath((c.root / "cache").string());
        Versions::InitializeOnLoad();
        InstallResourceHooks();

        auto manifest = std::make_shared<Manifest>();
        manifest->includeInBuild = true;
        auto info = std::make_shared<BundleInfo>();
        info->name = "bench.bundle";
        // The list holds 0, the position that the only asset takes in manifest->assets below.
        info->assets = manifest->lists.Add({0});
        AssetInfo asset;
        manifest->allAssetPaths.push_back(kTemplate);
        manifest->assets.push_back(asset);
        engine::BundleWriter writer(info->name);
        writer.Add(kTemplate, FiftyObjectTemplate());
        std::string error;
        if (!writer.Write(c.root / "streaming" / "Bundles" / info->name, error))
            throw std::runtime_error(error);
        manifest->nameWithBundles[info->name] = info;
        manifest->bundles.push_back(info);
        // Runs once the asset and bundle lists are filled, and before the manifest is handed to
        // Versions.
        manifest->Remapping();
        Versions::Load((c.root / "streaming" / "Bundles" / "bench").string(), manifest);
        Frame(); // the run-at-load hooks

        c.manager = framework::AppFacade::Instance().AddManager<ObjectPoolManager>();
        c.manager->CreatePool("Unit", kTemplate, 10, false, 1, 10, {});
        // The baseline copies the very template the pool copies from, so both sides handle the
        // same object tree.
        c.original = c.manager->GetPool("Unit")->poolObjectPrefab;
        if (!c.original) throw std::runtime_error("the template did not load");
        return c;
    }();
    return content;
}

// Counts the node itself and everything below it; a leaf gives 1, and a limb with its 6 parts
// gives 7.
int CountTree(const engine::Transform& t) {
    int n = 1;
    for (int i = 0; i < t.childCount(); ++i)
        n += CountTree(*t.GetChild(i));
    return n;
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
    Content& c = Shared();
    int64_t objects = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            GameObject* unit = c.manager->GetObject("Unit");
            if (!unit) state.SkipWithError("no instance");
            // Child 6 is the last of the 7 limbs, so finding its 6 parts shows that the copy
            // reaches the end of the tree without a full walk in the timed loop. A full batch adds
            // 100 * 50 = 5000, which is also what the per-iteration counter then shows.
            objects += unit->transform().GetChild(6)->childCount() == 6 ? 50 : 0;
            // Each instance goes back before the next is taken, so this loop has at most one out
            // at a time.
            c.manager->Release("Unit", unit, false);
        }
        Frame();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["objects"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
}

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Content& c = Shared();
    int64_t objects = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            GameObject* unit = engine::Instantiate(*c.original.Get());
            objects += unit->transform().GetChild(6)->childCount() == 6 ? 50 : 0;
            // The copies of a batch pile up until the frame below, up to 100 trees or 5,000
            // objects, so freeing them is part of the measured time.
            engine::Destroy(unit);
        }
        Frame(); // frees what was destroyed
    }
    // Walks the whole template once, outside the timed loop, to back the 50 that the loop adds for
    // each copy.
    if (CountTree(c.original->transform()) != 50) state.SkipWithError("the template is not 50 objects");
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["objects"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
}

void BM_Frame(benchmark::State& state) {
    Content& c = Shared();
    const int pools = static_cast<int>(state.range(0));
    // The Unit pool from Shared exists for both arguments, so the two runs differ by the pools
    // added here.
    for (int i = 0; i < pools; ++i) {
        const std::string name = fmt::format("P{}", i);
        c.manager->CreatePool(name, kTemplate, 1e6f, false, 1, 10, {});
        // Both checks pending, far from due.
        c.manager->OnInactiveEvent(true, name, 1e6f);
        c.manager->OnActiveEvent(true, name, 1e6f);
    }
    // Read from the manager's own containers rather than worked out from the argument, so the
    // counter shows what was really registered.
    const std::size_t pending = c.manager->m_PoolInactiveCheck.size() + c.manager->m_PoolActiveCheck.size();
    for (auto _ : state)
        Frame();
    state.counters["pending_checks"] = static_cast<double>(pending);
    // The library may call this function several times, and each call reuses the names P0, P1 and
    // so on. Checks and pools must therefore be gone before the next call creates them again.
    for (int i = 0; i < pools; ++i) {
        const std::string name = fmt::format("P{}", i);
        c.manager->OnInactiveEvent(false, name, 0);
        c.manager->OnActiveEvent(false, name, 0);
        c.manager->DestroyObject(name);
    }
    Frame();
}

BENCHMARK(BM_PoolTakeAndReturn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Arg(0)->Arg(kPools)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
