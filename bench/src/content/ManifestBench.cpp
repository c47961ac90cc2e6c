// Reading a 100,000-asset manifest (load and destruction) against the floor of reading the same
// file and splitting it into lines with memchr. The manifest text is written here, in the writer's
// form, so the input does not depend on the code under test; every run checks what was read
// against what was written (counts and a checksum of the parsed fields, lists and lookups).
#include "src/content/Logger.h"
#include "src/content/Manifest.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kAssets = 100'000;
constexpr int kPerBundle = 50;
constexpr int kPerDirectory = 100;
constexpr int kGroups = 10;
constexpr int kBundles = kAssets / kPerBundle;
constexpr int kDirectories = kAssets / kPerDirectory;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("kx-manifest-bench-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// What the file holds, kept beside it to check what a load gives.
struct Expected {
    std::vector<std::string> paths;
    std::vector<std::vector<int>> deps; // per bundle; an asset's list is its bundle's deps
    uint64_t checksum = 0;
    size_t lines = 0;
    fs::path file;
};

std::string BundleName(int b) { return "assets_ressource_dir" + std::to_string(b) + "_0123abcd.bundle"; }
uint32_t BundleCrc(int b) { return 0xdeadbeefu - static_cast<uint32_t>(b); }
uint64_t BundleSize(int b) { return 1'000'000 + static_cast<uint64_t>(b); }

void Mix(uint64_t& sum, uint64_t value) { sum = sum * 1'000'003 + value; }

std::string JoinList(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += '|';
        out += std::to_string(values[i]);
    }
    return out;
}

const Expected& Input() {
    static TempDir temp;
    static const Expected expected = [] {
        Expected e;
        e.deps.resize(kBundles);
        for (int b = 1; b < kBundles; ++b)
            e.deps[static_cast<size_t>(b)] = {b - 1, 0};
        std::string text = "[Version]\n1\n\n[Directories]\n";
        for (int d = 0; d < kDirectories; ++d)
            text += std::to_string(d) + ",Assets/ResSource/Content/Dir" + std::to_string(d) + "\n";
        text += "\n[Paths]\n";
        for (int i = 0; i < kAssets; ++i) {
            int d = i / kPerDirectory;
            std::string file = "asset_" + std::to_string(i) + ".prefab";
            text += std::to_string(i) + "," + std::to_string(d) + "," + file + "\n";
            e.paths.push_back("Assets/ResSource/Content/Dir" + std::to_string(d) + "/" + file);
        }
        text += "\n[Assets]\n";
        for (int i = 0; i < kAssets; ++i) {
            int b = i / kPerBundle;
            text += std::to_string(i) + "," + std::to_string(b) + "," + JoinList(e.deps[static_cast<size_t>(b)]) + "\n";
        }
        text += "\n[Bundles]\n";
        for (int b = 0; b < kBundles; ++b) {
            std::vector<int> assets;
            for (int i = b * kPerBundle; i < (b + 1) * kPerBundle; ++i)
                assets.push_back(i);
            text += std::to_string(b) + "," + BundleName(b) + "," + std::to_string(BundleCrc(b)) + "," +
                    std::to_string(BundleSize(b)) + "," + JoinList(assets) + "," +
                    JoinList(e.deps[static_cast<size_t>(b)]) + "\n";
        }
        text += "\n[Groups]\n";
        for (int g = 0; g < kGroups; ++g) {
            std::vector<int> bundles;
            for (int b = g; b < kBundles; b += kGroups)
                bundles.push_back(b);
            text += "group" + std::to_string(g) + "," + JoinList(bundles) + (g + 1 < kGroups ? "\n" : "");
        }
        for (char c : text)
            e.lines += c == '\n';
        ++e.lines; // the last line has no line end

        // The same walk as Checksum() below, over what was written.
        uint64_t& sum = e.checksum;
        Mix(sum, kAssets);
        for (int i = 0; i < kAssets; ++i) {
            int b = i / kPerBundle;
            Mix(sum, static_cast<uint64_t>(i));
            Mix(sum, static_cast<uint64_t>(b));
            for (int dep : e.deps[static_cast<size_t>(b)])
                Mix(sum, static_cast<uint64_t>(dep) + 1);
            const auto& path = e.paths[static_cast<size_t>(i)];
            Mix(sum, path.size() * 256 + static_cast<unsigned char>(path.back()));
            if (i % 97 == 0) Mix(sum, static_cast<uint64_t>(i));
        }
        Mix(sum, kBundles);
        for (int b = 0; b < kBundles; ++b) {
            Mix(sum, BundleCrc(b));
            Mix(sum, BundleSize(b));
            Mix(sum, BundleName(b).size());
            for (int dep : e.deps[static_cast<size_t>(b)])
                Mix(sum, static_cast<uint64_t>(dep) + 1);
        }
        Mix(sum, kBundles / kGroups);

        e.file = temp.path / "kx";
        std::ofstream(e.file, std::ios::binary) << text;
        return e;
    }();
    return expected;
}

// Reads back every parsed field through the manifest's lookups.
uint64_t Checksum(const kx::Manifest& m, const Expected& e) {
    uint64_t sum = 0;
    Mix(sum, m.assets.size());
    for (const auto& asset : m.assets) {
        Mix(sum, static_cast<uint64_t>(asset.id));
        Mix(sum, static_cast<uint64_t>(asset.bundle));
        for (const auto& bundle : m.GetBundles(asset))
            Mix(sum, bundle ? static_cast<uint64_t>(bundle->id) + 1 : 0);
        auto path = m.allAssetPaths[static_cast<size_t>(asset.id)];
        Mix(sum, path.size() * 256 + static_cast<unsigned char>(path.back()));
        if (asset.id % 97 == 0) {
            const kx::AssetInfo* found = m.GetAsset(e.paths[static_cast<size_t>(asset.id)]);
            Mix(sum, found ? static_cast<uint64_t>(found->id) : ~uint64_t{0});
        }
    }
    Mix(sum, m.bundles.size());
    for (const auto& bundle : m.bundles) {
        Mix(sum, bundle->crc);
        Mix(sum, bundle->size);
        Mix(sum, bundle->name.size());
        for (const auto& dep : m.GetDependencies(*bundle))
            Mix(sum, dep ? static_cast<uint64_t>(dep->id) + 1 : 0);
    }
    Mix(sum, m.GetBundlesWithGroups({"group3"}).size());
    return sum;
}

// Load and destruction of the manifest, each iteration from a fresh object.
void BM_ManifestLoad(benchmark::State& state) {
    kx::Logger::Loggable = false;
    const auto& e = Input();
    bool checked = false;
    for (auto _ : state) {
        kx::Manifest m;
        m.Load(e.file);
        benchmark::DoNotOptimize(m.assets.data());
        if (!checked) {
            state.PauseTiming();
            if (Checksum(m, e) != e.checksum) state.SkipWithError("the manifest read differs from the file");
            checked = true;
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(fs::file_size(e.file)) * state.iterations());
    state.counters["assets"] = kAssets;
}

// Load, one lookup and destruction: the path table is built at the first lookup, so this is what
// a load costs once anything is looked up in it.
void BM_ManifestLoadAndFind(benchmark::State& state) {
    kx::Logger::Loggable = false;
    const auto& e = Input();
    const std::string& last = e.paths.back();
    for (auto _ : state) {
        kx::Manifest m;
        m.Load(e.file);
        const kx::AssetInfo* found = m.GetAsset(last);
        if (!found || found->id != kAssets - 1) state.SkipWithError("the last path was not found");
    }
    state.SetBytesProcessed(static_cast<int64_t>(fs::file_size(e.file)) * state.iterations());
}

// Destruction alone (a part of BM_ManifestLoad).
void BM_ManifestDestroy(benchmark::State& state) {
    kx::Logger::Loggable = false;
    const auto& e = Input();
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<kx::Manifest>();
        m->Load(e.file);
        if (m->assets.size() != kAssets) state.SkipWithError("assets missing");
        state.ResumeTiming();
        m.reset();
    }
}

// Lookups by path on a loaded manifest, every path once per iteration.
void BM_ManifestGetAsset(benchmark::State& state) {
    kx::Logger::Loggable = false;
    const auto& e = Input();
    kx::Manifest m;
    m.Load(e.file);
    for (auto _ : state) {
        size_t found = 0;
        for (const auto& path : e.paths)
            found += m.GetAsset(path) != nullptr;
        if (found != e.paths.size()) state.SkipWithError("a path was not found");
    }
    state.SetItemsProcessed(static_cast<int64_t>(e.paths.size()) * state.iterations());
}

// The floor: read the same file, split it into lines with memchr, free it all.
void BM_MemchrLineSplit(benchmark::State& state) {
    const auto& e = Input();
    auto bytes = fs::file_size(e.file);
    for (auto _ : state) {
        std::ifstream in(e.file, std::ios::binary);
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
        if (lines.size() != e.lines) state.SkipWithError("line count differs from the file");
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestLoadAndFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManifestGetAsset)->Unit(benchmark::kMillisecond);

} // namespace
