// Reading a 100,000-asset manifest against the floor of reading its file and splitting it into
// lines with memchr.
#include "src/content/Logger.h"
#include "src/content/Manifest.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kAssets = 100'000;
constexpr int kPerBundle = 50;
constexpr int kPerDirectory = 100;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("kx-manifest-bench-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

const fs::path& ManifestPath() {
    static TempDir temp;
    static const fs::path path = [] {
        const auto& dir = temp.path;
        kx::Manifest m;
        m.version = 1;
        std::vector<std::string> paths;
        for (int i = 0; i < kAssets; ++i) {
            int bundle = i / kPerBundle;
            if (i % kPerBundle == 0) {
                auto info = std::make_shared<kx::BundleInfo>();
                info->id = bundle;
                info->name = "assets_ressource_dir" + std::to_string(bundle) + "_0123abcd.bundle";
                info->crc = 0xdeadbeefu - static_cast<uint32_t>(bundle);
                info->size = 1'000'000 + static_cast<uint64_t>(bundle);
                if (bundle > 0) info->deps = {bundle - 1, 0};
                m.bundles.push_back(info);
            }
            m.bundles.back()->assets.push_back(i);
            kx::AssetInfo asset;
            asset.id = i;
            asset.bundle = bundle;
            asset.bundles = m.bundles.back()->deps;
            m.assets.push_back(asset);
            paths.push_back("Assets/ResSource/Content/Dir" + std::to_string(i / kPerDirectory) + "/asset_" +
                            std::to_string(i) + ".prefab");
        }
        for (int g = 0; g < 10; ++g) {
            auto group = std::make_shared<kx::GroupInfo>();
            group->name = "group" + std::to_string(g);
            for (int b = g; b < kAssets / kPerBundle; b += 10)
                group->bundles.push_back(b);
            m.groups.push_back(group);
        }
        m.SetAllAssetPaths(paths);
        m.Remapping();
        m.Save(dir / "kx");
        return dir / "kx";
    }();
    return path;
}

void BM_ManifestLoad(benchmark::State& state) {
    kx::Logger::Loggable = false;
    const auto& path = ManifestPath();
    auto bytes = fs::file_size(path);
    for (auto _ : state) {
        kx::Manifest m;
        m.Load(path);
        benchmark::DoNotOptimize(m.assets.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["assets"] = kAssets;
}

void BM_MemchrLineSplit(benchmark::State& state) {
    const auto& path = ManifestPath();
    auto bytes = fs::file_size(path);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string text(bytes, '\0');
        in.read(text.data(), static_cast<std::streamsize>(bytes));
        std::vector<std::string_view> lines;
        const char* p = text.data();
        const char* end = p + text.size();
        while (p < end) {
            auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const char* stop = nl ? nl : end;
            lines.emplace_back(p, static_cast<size_t>(stop - p));
            p = stop + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestLoad)->Unit(benchmark::kMillisecond);

} // namespace
