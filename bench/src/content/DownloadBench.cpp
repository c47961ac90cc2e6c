// Bundles from nginx on 127.0.0.1 into files: DownloadVersions on the engine's frame loop (CRCs
// checked, the batch closed before the next iteration, every file checked on disk) against curl
// given the same job in the same run: `curl --parallel --parallel-max 10 --output-dir`, and for the
// machine's own limits four such curl processes at once and one curl over a single stream.
// Two sets: 200 x 1 MB and 2,000 x 20 KB (the first argument picks the set).
#include "platform/engine/Engine.h"
#include "src/content/ContentClock.h"
#include "src/content/ContentComponents.h"
#include "src/content/Crc32.h"
#include "src/content/Download.h"
#include "src/content/Logger.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"

#include "bench/support/Nginx.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct FileSet {
    const char* dir;
    int files;
    size_t size;
};
constexpr FileSet kSets[] = {{"large", 200, size_t{1} << 20}, {"small", 2000, 20 * 1024}};

// The file sets, served by nginx.
class Nginx {
public:
    fs::path root = fs::temp_directory_path() / ("kx-download-bench-" + std::to_string(::getpid()));
    fs::path www = root / "www";

    Nginx() {
        std::mt19937 random(7);
        for (const FileSet& set : kSets) {
            fs::create_directories(www / "Android" / set.dir);
            std::string bytes(set.size, '\0');
            auto& crcs = m_crcs.emplace_back();
            for (int i = 0; i < set.files; ++i) {
                for (auto& c : bytes)
                    c = static_cast<char>(random());
                std::ofstream(www / "Android" / set.dir / File(i), std::ios::binary)
                    .write(bytes.data(), bytes.size());
                crcs.push_back(kx::ComputeCRC32(bytes));
            }
        }
        m_server.emplace(www, root / "nginx");
    }
    ~Nginx() {
        m_server.reset();
        fs::remove_all(root);
    }
    static std::string File(int i) { return "bundle" + std::to_string(i) + ".bundle"; }
    std::string Url() const { return m_server->Url(); }
    uint32_t Crc(int set, int i) const { return m_crcs[static_cast<size_t>(set)][static_cast<size_t>(i)]; }

private:
    std::vector<std::vector<uint32_t>> m_crcs;
    std::optional<kx::bench::Nginx> m_server;
};

Nginx& Server() {
    static Nginx nginx;
    return nginx;
}

void Report(benchmark::State& state, const FileSet& set) {
    state.SetBytesProcessed(static_cast<int64_t>(set.files * set.size) * state.iterations());
    state.counters["files"] = set.files;
}

// Every file of the set is on disk with its full size; an iteration that moved less is an error.
bool AllOnDisk(benchmark::State& state, const FileSet& set, const fs::path& out) {
    for (int i = 0; i < set.files; ++i) {
        std::error_code ec;
        if (fs::file_size(out / Nginx::File(i), ec) != set.size || ec) {
            state.SkipWithError(("missing or short: " + Nginx::File(i)).c_str());
            return false;
        }
    }
    return true;
}

void Fresh(const fs::path& out) {
    fs::remove_all(out);
    fs::create_directories(out);
}

// Frames every `frameMs` (0: back to back), as the update screen drives them.
void BM_DownloadVersions(benchmark::State& state) {
    auto& nginx = Server();
    const FileSet& set = kSets[state.range(0)];
    kx::Logger::Loggable = false;
    kx::engine::Engine::Reset();
    kx::RegisterContentComponents(); // the Updater that runs the frame passes
    auto out = nginx.root / "kx";
    kx::Versions::DownloadURL = nginx.Url();
    kx::Versions::PlatformName = std::string("Android/") + set.dir;
    auto frame = std::chrono::milliseconds(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(out);
        std::vector<kx::DownloadInfo> infos;
        for (int i = 0; i < set.files; ++i) {
            kx::DownloadInfo info;
            info.url = kx::Versions::GetDownloadURL(Nginx::File(i));
            info.savePath = (out / Nginx::File(i)).string();
            info.size = set.size;
            info.crc = nginx.Crc(static_cast<int>(state.range(0)), i);
            infos.push_back(std::move(info));
        }
        state.ResumeTiming();
        auto op = kx::Versions::DownloadAsync(std::move(infos));
        while (!op->isDone()) {
            kx::engine::Engine::Instance().Tick();
            if (frame.count()) std::this_thread::sleep_for(frame);
        }
        state.PauseTiming();
        // The batch closes on a later pass; the next iteration starts with no transfer to reuse.
        while (!kx::Download::Cache.empty() || !kx::Download::Progressing.empty())
            kx::engine::Engine::Instance().Tick();
        if (op->status != kx::OperationStatus::Success) state.SkipWithError(op->error.c_str());
        if (op->downloads.size() != static_cast<size_t>(set.files))
            state.SkipWithError("not every file was fetched");
        for (const auto& d : op->downloads)
            if (d->status != kx::DownloadStatus::Success || d->downloadedBytes != set.size)
                state.SkipWithError(d->error().c_str());
        AllOnDisk(state, set, out);
        state.ResumeTiming();
    }
    Report(state, set);
}

// `processes` curl processes at once, each fetching its share of the URLs into files with
// `--parallel-max 10`, or over one stream when `parallel` is off.
void RunCurl(benchmark::State& state, int processes, bool parallel) {
    auto& nginx = Server();
    const FileSet& set = kSets[state.range(0)];
    auto out = nginx.root / "curl";
    std::vector<std::string> commands;
    for (int p = 0; p < processes; ++p) {
        auto config = nginx.root / ("curl" + std::to_string(p) + ".conf");
        std::ofstream conf(config);
        for (int i = p; i < set.files; i += processes)
            conf << "url = \"" << nginx.Url() << "Android/" << set.dir << "/" << Nginx::File(i) << "\"\n";
        commands.push_back(kx::bench::CurlCommand(config, out, parallel));
    }
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(out);
        state.ResumeTiming();
        const bool ok = kx::bench::RunAll(commands);
        state.PauseTiming();
        if (!ok) state.SkipWithError("curl failed");
        AllOnDisk(state, set, out);
        state.ResumeTiming();
    }
    Report(state, set);
}

void BM_CurlParallel(benchmark::State& state) {
    RunCurl(state, 1, true);
}
void BM_Curl4Processes(benchmark::State& state) {
    RunCurl(state, 4, true);
}
void BM_CurlOneStream(benchmark::State& state) {
    RunCurl(state, 1, false);
}

// Arguments: the file set (0: 200 x 1 MB, 1: 2,000 x 20 KB), then the frame in ms for the shell.
void OverBothFileSets(benchmark::internal::Benchmark* b) {
    b->ArgNames({"set"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}
BENCHMARK(BM_CurlParallel)->Apply(OverBothFileSets);
BENCHMARK(BM_Curl4Processes)->Apply(OverBothFileSets);
BENCHMARK(BM_CurlOneStream)->Apply(OverBothFileSets);
BENCHMARK(BM_DownloadVersions)
    ->ArgNames({"set", "frame_ms"})
    ->ArgsProduct({{0, 1}, {0, 1, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
