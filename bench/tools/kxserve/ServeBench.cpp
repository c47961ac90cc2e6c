// kxserve against nginx serving the same folder on 127.0.0.1 (argument "server": 0 kxserve,
// 1 nginx): 2,000 files of 20 KB fetched by `curl --parallel --parallel-max 10` (every file
// checked on disk), one GET on a fresh connection while 0 or 50 clients trickle their request a
// byte a second, and 1,000 GETs at once from a process of their own (median and slowest reply
// as counters, every reply checked).
#include "bench/support/Nginx.h"
#include "tests/tools/kxserve/HttpLoad.h"
#include "tests/tools/kxserve/KxServeProcess.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kFiles = 2000;
constexpr size_t kFileSize = 20 * 1024;

// Builds the one name under which a bundle is written, listed for curl, requested and looked up
// afterwards; File(0) is "bundle0.bundle".
std::string File(int i) {
    return "bundle" + std::to_string(i) + ".bundle";
}

// Owns the folder of generated bundles and the two server processes that serve it. The order of
// root and www matters: www is initialised from root.
class Servers {
public:
    fs::path root = fs::temp_directory_path() / ("kx-serve-bench-" + std::to_string(::getpid()));
    fs::path www = root / "www";
    std::string firstFile;

    Servers() {
        fs::create_directories(www / "Android/small");
        // The fixed seed gives the same file contents in every run, so figures from different runs
        // rest on the same data.
        std::mt19937 random(7);
        std::string bytes(kFileSize, '\0');
        for (int i = 0; i < kFiles; ++i) {
            for (auto& c : bytes)
                c = static_cast<char>(random());
            // The temporary stream is closed at the end of this statement, so every file is
            // complete before the servers below start.
            std::ofstream(www / "Android/small" / File(i), std::ios::binary).write(bytes.data(), bytes.size());
            // Kept in memory so that replies for File(0) can be compared byte for byte without
            // reading the disk again.
            if (i == 0) firstFile = bytes;
        }
        m_nginx = std::make_unique<kx::bench::Nginx>(www, root / "nginx");
        m_kxserve = std::make_unique<kx::test::KxServeProcess>(std::vector<std::string>{
            "--root", www.string(), "--http", "127.0.0.1:0", "--game", "127.0.0.1:0", "--quiet"});
    }
    // Both processes are stopped before the folder they serve from is deleted.
    ~Servers() {
        m_kxserve.reset();
        m_nginx.reset();
        fs::remove_all(root);
    }
    int Port(int server) const { return server == 0 ? m_kxserve->httpPort : m_nginx->port; }
    std::string Url(int server) const { return "http://127.0.0.1:" + std::to_string(Port(server)) + "/"; }

private:
    std::unique_ptr<kx::bench::Nginx> m_nginx;
    std::unique_ptr<kx::test::KxServeProcess> m_kxserve;
};

// The first benchmark to call this pays for writing the files and starting the servers, before its
// timed loop; later ones reuse them. The static is destroyed at normal exit, which stops the
// servers.
Servers& Both() {
    static Servers servers;
    return servers;
}

void BM_CurlParallel(benchmark::State& state) {
    auto& servers = Both();
    const int server = static_cast<int>(state.range(0));
    const fs::path out = servers.root / "curl";
    // Each server listens on its own port, so each needs its own URL list.
    const fs::path urls = servers.root / ("urls" + std::to_string(server) + ".conf");
    {
        // The enclosing block closes the stream, which flushes the list to disk before curl reads
        // it.
        std::ofstream conf(urls);
        for (int i = 0; i < kFiles; ++i)
            conf << "url = \"" << servers.Url(server) << "Android/small/" << File(i) << "\"\n";
    }
    const std::string command = kx::bench::CurlCommand(urls, out, true);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each round, outside the timing, so a file left by the previous round
        // cannot pass the size check below.
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        const bool ok = kx::bench::RunAll({command});
        state.PauseTiming();
        if (!ok) state.SkipWithError("curl failed");
        for (int i = 0; i < kFiles; ++i) {
            std::error_code ec;
            // With ec given, a missing file is reported through it instead of an exception. Only
            // sizes are compared here, not contents.
            if (fs::file_size(out / File(i), ec) != kFileSize || ec) {
                state.SkipWithError(("missing or short: " + File(i)).c_str());
                break;
            }
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t{kFiles} * state.iterations());
    // One round counts 2,000 * 20,480 = 40,960,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(kFiles * kFileSize) * state.iterations());
}

// Times one whole exchange: connect, send, read the reply and compare its body. The tricklers live
// as long as this function, so they surround every iteration; their 100 extra spaces lengthen what
// each has to send.
void BM_GetWhileTrickling(benchmark::State& state) {
    auto& servers = Both();
    const int port = servers.Port(static_cast<int>(state.range(0)));
    const int slow = static_cast<int>(state.range(1));
    // Started with each run, which ends well within kxserve's deadline for a request's head.
    kx::test::Tricklers tricklers(port, slow, kx::test::Get("/Android/small/" + File(1)) + std::string(100, ' '),
                                  1000ms);
    const std::string request = kx::test::Get("/Android/small/" + File(0));
    for (auto _ : state) {
        int fd = kx::test::ConnectLoopback(port);
        std::string buffer;
        // A failed connection or send leaves reply empty, so the check below handles it like a
        // missing reply. The buffer is new each time because the connection is too.
        auto reply = fd >= 0 && kx::test::SendAll(fd, request) ? kx::test::ReadReply(fd, buffer, 30s) : std::nullopt;
        if (fd >= 0) close(fd);
        if (!reply || reply->status != 200 || reply->body != servers.firstFile) state.SkipWithError("no reply");
    }
    // Had a server dropped some of the slow clients, the later GETs would have been timed under
    // less load than the argument claims.
    if (tricklers.Open() != slow) state.SkipWithError("a trickling client was dropped during the run");
}

void BM_ThousandAtOnce(benchmark::State& state) {
    auto& servers = Both();
    const int port = servers.Port(static_cast<int>(state.range(0)));
    double median = 0, slowest = 0;
    for (auto _ : state) {
        kx::test::LoadResult load = kx::test::ConcurrentGets(port, 1000, "/Android/small/" + File(0), servers.firstFile);
        if (load.answered != 1000)
            state.SkipWithError(("answered " + std::to_string(load.answered) + " of 1000").c_str());
        // Sums the median of each round; the counter below is their mean, so rounds of 10, 12 and
        // 14 ms give 12. The slowest reply is the maximum over all rounds instead.
        median += load.medianMs;
        slowest = std::max(slowest, load.maxMs);
    }
    state.counters["median_ms"] = median / static_cast<double>(state.iterations());
    state.counters["slowest_ms"] = slowest;
    state.SetItemsProcessed(1000 * state.iterations());
}

// Real time is used because the transfers happen in child processes, whose CPU time is not this
// process's own.
BENCHMARK(BM_CurlParallel)->ArgNames({"server"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// ArgsProduct pairs each server with each client count, which makes four runs: 0/0, 0/50, 1/0 and
// 1/50.
BENCHMARK(BM_GetWhileTrickling)
    ->ArgNames({"server", "trickling"})
    ->ArgsProduct({{0, 1}, {0, 50}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(300);
BENCHMARK(BM_ThousandAtOnce)->ArgNames({"server"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
