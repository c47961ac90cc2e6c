// The client log file output side by side with spdlog's asynchronous file logger, both flushing
// every line: each iteration logs a fixed number of messages from 1 or 8 threads and then closes
// the output, so the time covers writing everything. Counters: producer-side latency of one log
// call (p50, p99.9, in ns) and messages per second. spdlog runs twice: with its usual 8,192-entry
// queue, which blocks producers when full, and with a queue that holds every message of an
// iteration, as ours (bounded only by its 64 MiB of text) does.
#include "platform/engine/Debug.h"
#include "src/services/QFileLogOutput.h"

#include <benchmark/benchmark.h>
#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kMessages = 100000;
const std::string kMessage = "player 12345 entered scene ScLogin with 3 pets, 2 mounts and 17 items";

// Made on first use, removed at exit.
struct BenchDirectory {
    fs::path path = fs::temp_directory_path() / ("kx_log_bench_" + std::to_string(getpid()));
    BenchDirectory() { fs::create_directories(path); }
    ~BenchDirectory() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

fs::path BenchDir() {
    static const BenchDirectory dir;
    return dir.path;
}

// Lines in a log file: every message must have reached it.
size_t Lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<size_t>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// Runs `threads` producers that call log() kMessages / threads times each; returns every call's
// duration in ns.
template <class Log> std::vector<int64_t> Produce(int threads, Log&& log) {
    std::vector<std::vector<int64_t>> samples(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            auto& mine = samples[t];
            mine.reserve(kMessages / threads);
            for (int i = 0; i < kMessages / threads; ++i) {
                const auto start = Clock::now();
                log();
                mine.push_back(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
            }
        });
    for (auto& w : workers)
        w.join();
    std::vector<int64_t> all;
    for (auto& s : samples)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

double Percentile(std::vector<int64_t>& values, double p) {
    auto at = values.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return static_cast<double>(*at);
}

void Report(benchmark::State& state, std::vector<int64_t>& latencies) {
    state.counters["p50_ns"] = Percentile(latencies, 0.5);
    state.counters["p999_ns"] = Percentile(latencies, 0.999);
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_QFileLogOutput(benchmark::State& state) {
    kx::engine::Debug::SetConsoleEcho(false);
    const int threads = static_cast<int>(state.range(0));
    std::vector<int64_t> latencies;
    for (auto _ : state) {
        fs::remove_all(BenchDir() / "Log");
        kx::QFileLogOutput output(BenchDir().string());
        const kx::qlog::LogData record{kMessage, "", kx::qlog::LogLevel::LOG};
        auto run = Produce(threads, [&] { output.Log(record); });
        output.Close();
        if (Lines(output.filePath()) != static_cast<size_t>(kMessages)) state.SkipWithError("lines missing");
        latencies.insert(latencies.end(), run.begin(), run.end());
    }
    Report(state, latencies);
}
BENCHMARK(BM_QFileLogOutput)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpdlogAsyncFile(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const auto queue = static_cast<size_t>(state.range(1));
    std::vector<int64_t> latencies;
    for (auto _ : state) {
        spdlog::init_thread_pool(queue, 1);
        auto logger = spdlog::create_async<spdlog::sinks::basic_file_sink_mt>(
            "bench", (BenchDir() / "spdlog.txt").string(), true);
        logger->set_pattern("%m/%d/%Y %H:%M:%S \t %v");
        logger->flush_on(spdlog::level::trace);
        auto run = Produce(threads, [&] { logger->info(kMessage); });
        logger.reset();
        spdlog::shutdown(); // drains the queue and ends the worker
        if (Lines(BenchDir() / "spdlog.txt") != static_cast<size_t>(kMessages))
            state.SkipWithError("lines missing");
        latencies.insert(latencies.end(), run.begin(), run.end());
    }
    Report(state, latencies);
}
BENCHMARK(BM_SpdlogAsyncFile)
    ->ArgNames({"threads", "queue"})
    ->ArgsProduct({{1, 8}, {8192, kMessages}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
