// Bundle I/O against plain file I/O of the same bytes, in the same run:
//  - asynchronous load of 1,000 small assets from 50 bundles vs reading the 1,000 files;
//  - opening a 100 MB bundle (and reading all of it) vs reading the 100 MB file.
#include "platform/engine/Engine.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/BundleWriter.h"
#include "platform/engine/content/TextAsset.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

using namespace kx::engine;
namespace fs = std::filesystem;

// The small set is 50 * 20 = 1,000 assets of 2,048 bytes, and the big bundle is 100 entries of 1
// MiB. The size checks and byte rates below are computed from these constants.
constexpr int kBundles = 50;
constexpr int kAssetsPerBundle = 20;
constexpr size_t kSmallAsset = 2048;
constexpr int kBigEntries = 100;
constexpr size_t kBigEntry = 1 << 20;

// The same start value gives the same bytes on every run, because the mt19937 sequence is fixed by
// the standard. Sixteen equally likely letters, 'a' to 'p', carry 4 bits per byte, so a compressor
// can save about half at best.
std::string RandomBytes(size_t size, uint32_t start) {
    std::mt19937 random(start);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>('a' + random() % 16); // compressible, like text
    return bytes;
}

// Sizes the string from the file length first, so the content arrives in one read without
// regrowth. file_size throws when the file is missing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(fs::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Owns the temporary directory with all input data. The constructor writes every payload twice,
// once as a plain file and once into a bundle, so both sides of a comparison read equal content.
struct Fixture {
    // The process id keeps two runs at the same time from writing into, or deleting, each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("kxcontent-bench-" + std::to_string(::getpid()));
    std::vector<fs::path> smallBundles;
    std::vector<fs::path> smallFiles;
    fs::path bigBundle;
    fs::path bigFile;

    Fixture() {
        Engine::Reset();
        for (int b = 0; b < kBundles; ++b) {
            BundleWriter writer("small" + std::to_string(b) + ".bundle");
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                std::string name = "Assets/Small/B" + std::to_string(b) + "/A" + std::to_string(a) + ".bytes";
                // The start values stay distinct as long as a bundle holds no more than 1,000
                // assets: bundle 3, asset 7 gives 3007.
                std::string bytes = RandomBytes(kSmallAsset, static_cast<uint32_t>(b * 1000 + a));
                fs::path file = dir / "files" / name;
                fs::create_directories(file.parent_path());
                // The temporary stream closes at the end of the statement, which flushes the file
                // before a benchmark can read it.
                std::ofstream(file, std::ios::binary) << bytes;
                smallFiles.push_back(file);
                // The move comes last, because the plain file is written from the same string.
                writer.Add(name, std::move(bytes));
            }
            Write(writer, dir / ("small" + std::to_string(b) + ".bundle"));
            smallBundles.push_back(dir / ("small" + std::to_string(b) + ".bundle"));
        }
        BundleWriter big("big.bundle");
        std::string all;
        for (int e = 0; e < kBigEntries; ++e) {
            std::string bytes = RandomBytes(kBigEntry, static_cast<uint32_t>(e));
            // Appended before the move below empties the string. The raw file thus holds the
            // entries back to back, in the order they were added to the bundle.
            all += bytes;
            big.Add("Assets/Big/E" + std::to_string(e) + ".bytes", std::move(bytes));
        }
        bigBundle = dir / "big.bundle";
        Write(big, bigBundle);
        bigFile = dir / "big.raw";
        std::ofstream(bigFile, std::ios::binary) << all;
    }
    ~Fixture() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        // A directory that cannot be removed is left behind.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Turns a failed write into an exception, so no benchmark goes on to measure a bundle that was
    // not written.
    static void Write(const BundleWriter& writer, const fs::path& path) {
        std::string error;
        if (!writer.Write(path, error)) throw std::runtime_error(error);
    }
};

// Built by the first benchmark that asks and shared by the later ones. Callers fetch it before
// their timing loop, which keeps the generation of the data out of the results.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Waits for the operations in order. Since the callers start all of them first, a slow one at the
// front costs nothing extra: those behind it may be done by the time they are polled.
template <class Op> void WaitAll(const std::vector<std::shared_ptr<Op>>& ops) {
    for (const auto& op : ops)
        while (!op->Poll())
            std::this_thread::yield();
}

void AsyncSmallAssetsFromBundles(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        std::vector<std::shared_ptr<AssetBundleCreateRequest>> opens;
        // All 50 opens are requested before the first wait, so they can overlap; waiting inside
        // this loop would make them sequential.
        for (const auto& path : f.smallBundles)
            opens.push_back(AssetBundle::LoadFromFileAsync(path.string()));
        WaitAll(opens);
        std::vector<std::shared_ptr<AssetBundleRequest>> loads;
        for (const auto& open : opens) {
            auto bundle = open->assetBundle();
            for (const auto& name : bundle->GetAllAssetNames())
                loads.push_back(bundle->LoadAssetAsync<TextAsset>(name));
        }
        WaitAll(loads);
        size_t bytes = 0;
        for (const auto& load : loads)
            bytes += load->asset<TextAsset>()->bytes().size();
        // The expected total is 50 * 20 * 2,048 = 2,048,000 bytes, so a short or missing asset
        // marks the run as an error.
        if (bytes != kBundles * kAssetsPerBundle * kSmallAsset) state.SkipWithError("wrong size");
        // Inside the timed loop, so unloading counts towards the result and each iteration opens
        // its bundles anew.
        AssetBundle::UnloadAllAssetBundles(true);
    }
    state.SetBytesProcessed(state.iterations() * kBundles * kAssetsPerBundle * kSmallAsset);
}

void PlainReadOfTheSmallFiles(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        size_t bytes = 0;
        for (const auto& file : f.smallFiles)
            bytes += ReadAll(file).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * kBundles * kAssetsPerBundle * kSmallAsset);
}

// Asks only for the names and loads no asset, so no byte rate is reported for this one.
void OpenBigBundle(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        auto bundle = AssetBundle::LoadFromFile(f.bigBundle.string());
        benchmark::DoNotOptimize(bundle->GetAllAssetNames().size());
        bundle->Unload(true);
    }
}

void OpenAndReadAllOfBigBundle(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        auto bundle = AssetBundle::LoadFromFile(f.bigBundle.string());
        size_t bytes = 0;
        // The cast to TextAsset relies on the type filter passed to LoadAllAssets.
        for (Object* o : bundle->LoadAllAssets(AssetType::TextAsset))
            bytes += static_cast<TextAsset*>(o)->bytes().size();
        if (bytes != kBigEntries * kBigEntry) state.SkipWithError("wrong size");
        bundle->Unload(true);
    }
    state.SetBytesProcessed(state.iterations() * kBigEntries * kBigEntry);
}

void PlainReadOfTheBigFile(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(f.bigFile).size());
    state.SetBytesProcessed(state.iterations() * kBigEntries * kBigEntry);
}

// Wall time is used because loading may happen on other threads, whose work the default CPU time
// of the main thread would not show.
BENCHMARK(AsyncSmallAssetsFromBundles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainReadOfTheSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenBigBundle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenAndReadAllOfBigBundle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainReadOfTheBigFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
