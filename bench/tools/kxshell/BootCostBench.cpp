// What booting costs: from process start to the scripts' "Main" (the notice delay left out) and
// the peak resident memory, for the demo application served by kxserve, against a baseline run
// of the runner on an application with an empty boot scene. Each run is a kxshell process; the
// figures are the runner's own summary line.
#include "tests/tools/kxshell/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kx::test::ChildProcess;

struct Figures {
    std::optional<double> scriptsStarted; // seconds
    double peakMB = 0;
};

// "kxshell: scripts started 0.412 s after process start (...); peak RSS 38.1 MB"
Figures ReadSummary(const std::string& output) {
    Figures figures;
    std::smatch m;
    if (std::regex_search(output, m, std::regex(R"(scripts started ([0-9.]+) s after process start)")))
        figures.scriptsStarted = std::stod(m[1]);
    if (std::regex_search(output, m, std::regex(R"(peak RSS ([0-9.]+) MB)")))
        figures.peakMB = std::stod(m[1]);
    return figures;
}

fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("kx_bootcost_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The content and game server of the demo, for the whole benchmark run.
class DemoServer {
public:
    static DemoServer& Get() {
        static DemoServer server;
        return server;
    }
    const std::string& configHost() const { return m_configHost; }

private:
    DemoServer() {
        m_process = std::make_unique<ChildProcess>(
            KXSERVE_BINARY,
            std::vector<std::string>{"--root", KX_DEMO_BUILD "/server", "--http", "127.0.0.1:0", "--game",
                                     "127.0.0.1:0", "--config", KX_SOURCE_DIR "/demo/server/config.json",
                                     "--replies", KX_SOURCE_DIR "/demo/server/replies.json"});
        m_process->WaitFor("kxserve: ready");
        std::smatch m;
        if (std::regex_search(m_process->output(), m, std::regex(R"(kxserve: http (http://\S+) port)")))
            m_configHost = m[1].str() + "config";
    }
    ~DemoServer() { m_process->Signal(SIGTERM); }

    std::unique_ptr<ChildProcess> m_process;
    std::string m_configHost;
};

Figures RunDemo(const fs::path& data) {
    ChildProcess shell(KXSHELL_BINARY,
                       {"--app", KX_DEMO_BUILD "/kxdemo.apk", "--data", data.string(), "--seconds", "60",
                        "--setting", "config.host=" + DemoServer::Get().configHost()});
    shell.Wait();
    return ReadSummary(shell.output());
}

double g_baselineMB = 0;

// The runner alone: an application whose boot scene is empty, one frame.
void BM_RunnerBaseline(benchmark::State& state) {
    const fs::path dir = TempDir("baseline");
    std::ofstream(dir / "app.json") << R"({"format": "kx.app/1", "scenes": [
        {"path": "Assets/Scenes/Boot.scene", "file": "Boot.scene"}]})";
    std::ofstream(dir / "Boot.scene") << R"({"format": "kx.scene/1", "objects": []})";
    double peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ChildProcess shell(KXSHELL_BINARY, {"--app", dir.string(), "--data", (dir / "data").string(),
                                            "--frames", "1", "--fps", "0"});
        shell.Wait();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, ReadSummary(shell.output()).peakMB);
    }
    g_baselineMB = peak;
    state.counters["peak_MB"] = peak;
    fs::remove_all(dir);
}

// A first start: the update downloads content v2 before the scripts run.
void BM_DemoFirstStart(benchmark::State& state) {
    double peak = 0;
    int run = 0;
    for (auto _ : state) {
        const fs::path data = TempDir("first" + std::to_string(run++));
        const Figures figures = RunDemo(data);
        fs::remove_all(data);
        if (!figures.scriptsStarted) {
            state.SkipWithError("the demo's scripts did not start");
            return;
        }
        state.SetIterationTime(*figures.scriptsStarted);
        peak = std::max(peak, figures.peakMB);
    }
    state.counters["peak_MB"] = peak;
    if (g_baselineMB > 0) state.counters["peak_vs_baseline"] = peak / g_baselineMB;
}

// A later start: the content is up to date, nothing is downloaded.
void BM_DemoNextStart(benchmark::State& state) {
    const fs::path data = TempDir("next");
    RunDemo(data);
    double peak = 0;
    for (auto _ : state) {
        const Figures figures = RunDemo(data);
        if (!figures.scriptsStarted) {
            state.SkipWithError("the demo's scripts did not start");
            break;
        }
        state.SetIterationTime(*figures.scriptsStarted);
        peak = std::max(peak, figures.peakMB);
    }
    fs::remove_all(data);
    state.counters["peak_MB"] = peak;
    if (g_baselineMB > 0) state.counters["peak_vs_baseline"] = peak / g_baselineMB;
}

BENCHMARK(BM_RunnerBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DemoFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DemoNextStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
