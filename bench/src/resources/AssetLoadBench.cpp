// 10,000 asynchronous asset loads through Asset.LoadAsync against the same loads made directly on
// the engine bundle, uncached (no handle, assets not yet read from the bundle) and cached (handles
// loaded, assets read). Both sides open the bundle in the timed part and poll until every load is
// done; the handle side through the frame loop, as the game runs it. Unloading is not timed.
// Like with like: the cached pair compares hits in our asset cache with hits in the engine bundle's
// own object cache (bundle open, every asset loaded once before); each says so in its label.
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/BundleWriter.h"
#include "platform/engine/content/TextAsset.h"
#include "src/content/Bundle.h"
#include "src/content/Logger.h"
#include "src/content/Versions.h"
#include "src/resources/Asset.h"
#include "src/resources/ResourceHooks.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace kx;

constexpr int kAssets = 10'000;

struct Content {
    fs::path root;
    fs::path bundleFile;
    std::vector<std::string> paths;
};

Content& Shared() {
    static Content content = [] {
        Content c;
        c.root = fs::temp_directory_path() / fmt::format("kx-resources-bench-{}", ::getpid());
        fs::create_directories(c.root / "streaming" / "Bundles");
        fs::create_directories(c.root / "persistent");
        fs::create_directories(c.root / "cache");
        engine::Engine::Reset();
        engine::Engine::Instance().SetClock(std::make_shared<engine::ManualClock>());
        engine::Debug::SetConsoleEcho(false);
        engine::Application::SetStreamingAssetsPath((c.root / "streaming").string());
        engine::Application::SetPersistentDataPath((c.root / "persistent").string());
        engine::Application::SetTemporaryCachePath((c.root / "cache").string());
        Versions::InitializeOnLoad();
        InstallResourceHooks();

        auto manifest = std::make_shared<Manifest>();
        manifest->includeInBuild = true;
        auto info = std::make_shared<BundleInfo>();
        info->name = "bench.bundle";
        engine::BundleWriter writer(info->name);
        std::vector<int32_t> held;
        for (int i = 0; i < kAssets; ++i) {
            std::string path = fmt::format("Assets/ResSource/Bench/t{}.txt", i);
            AssetInfo asset;
            asset.id = i;
            held.push_back(i);
            manifest->allAssetPaths.push_back(path);
            manifest->assets.push_back(asset);
            writer.Add(path, fmt::format("text {}", i));
            c.paths.push_back(std::move(path));
        }
        info->assets = manifest->lists.Add(held);
        c.bundleFile = c.root / "streaming" / "Bundles" / info->name;
        std::string error;
        if (!writer.Write(c.bundleFile, error)) throw std::runtime_error(error);
        manifest->nameWithBundles[info->name] = info;
        manifest->bundles.push_back(info);
        manifest->Remapping();
        Versions::Load((c.root / "streaming" / "Bundles" / "bench").string(), manifest);
        engine::Engine::Instance().Tick(); // the run-at-load hooks: the frame driver
        return c;
    }();
    // The folder goes when the program ends.
    static const struct Cleanup {
        fs::path root;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(root, ec);
        }
    } cleanup{content.root};
    return content;
}

// Starts a load of every asset and ticks frames until every handle completed.
void LoadThroughHandles(std::vector<Asset::Ptr>& handles) {
    int completed = 0;
    handles.clear();
    for (const auto& path : Shared().paths)
        handles.push_back(Asset::LoadAsync(path, typeid(engine::TextAsset), [&](Asset&) { ++completed; }));
    while (completed < kAssets)
        engine::Engine::Instance().Tick();
}

void ReleaseAll(std::vector<Asset::Ptr>& handles) {
    for (const auto& handle : handles)
        handle->Release();
    handles.clear();
}

void UnloadEverything() {
    while (!Asset::Cache.empty() || !Bundle::Cache.empty())
        engine::Engine::Instance().Tick();
}

void LoadRaw(const std::shared_ptr<engine::AssetBundle>& bundle) {
    std::vector<std::shared_ptr<engine::AssetBundleRequest>> pending;
    pending.reserve(kAssets);
    for (const auto& path : Shared().paths)
        pending.push_back(bundle->LoadAssetAsync(path, engine::AssetType::TextAsset));
    while (!pending.empty())
        std::erase_if(pending, [](const auto& request) { return request->Poll(); });
}

std::shared_ptr<engine::AssetBundle> OpenRaw() {
    auto open = engine::AssetBundle::LoadFromFileAsync(Shared().bundleFile.string());
    while (!open->Poll()) {
    }
    return open->assetBundle();
}

void Configure(benchmark::State& state) {
    Shared();
    Logger::Loggable = state.range(0) != 0;
}

void Count(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kAssets);
}

void BM_AssetLoadAsync_Uncached(benchmark::State& state) {
    Configure(state);
    std::vector<Asset::Ptr> handles;
    for (auto _ : state) {
        LoadThroughHandles(handles);
        state.PauseTiming();
        ReleaseAll(handles);
        UnloadEverything();
        state.ResumeTiming();
    }
    Count(state);
}

void BM_RawBundleLoadAsync_Uncached(benchmark::State& state) {
    Configure(state);
    for (auto _ : state) {
        auto bundle = OpenRaw();
        LoadRaw(bundle);
        state.PauseTiming();
        bundle->Unload(true);
        state.ResumeTiming();
    }
    Count(state);
}

void BM_AssetLoadAsync_Cached(benchmark::State& state) {
    Configure(state);
    std::vector<Asset::Ptr> kept;
    LoadThroughHandles(kept);
    std::vector<Asset::Ptr> handles;
    for (auto _ : state) {
        LoadThroughHandles(handles);
        state.PauseTiming();
        ReleaseAll(handles);
        state.ResumeTiming();
    }
    ReleaseAll(kept);
    UnloadEverything();
    state.SetLabel("our asset cache hit");
    Count(state);
}

void BM_RawBundleLoadAsync_Cached(benchmark::State& state) {
    Configure(state);
    auto bundle = OpenRaw();
    LoadRaw(bundle);
    for (auto _ : state)
        LoadRaw(bundle);
    bundle->Unload(true);
    state.SetLabel("engine bundle object cache hit");
    Count(state);
}

// Argument: whether the content log gate is open (every load and release writes a line).
BENCHMARK(BM_RawBundleLoadAsync_Uncached)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssetLoadAsync_Uncached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawBundleLoadAsync_Cached)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssetLoadAsync_Cached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
