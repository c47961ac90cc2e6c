// 200 bundles of 1 MB from nginx on 127.0.0.1: DownloadVersions on the engine's frame loop against
// `curl --parallel --parallel-max 10` fetching the same URLs.
#include "platform/engine/Engine.h"
#include "src/content/ContentClock.h"
#include "src/content/Download.h"
#include "src/content/Logger.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;
constexpr size_t kFileSize = 1 << 20;

int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// nginx in the foreground with its whole configuration in a temporary directory.
class Nginx {
public:
    fs::path root = fs::temp_directory_path() / ("kx-download-bench-" + std::to_string(::getpid()));
    fs::path www = root / "www";
    int port = FreePort();

    Nginx() {
        fs::create_directories(www / "Android");
        std::mt19937 random(7);
        std::string bytes(kFileSize, '\0');
        for (int i = 0; i < kFiles; ++i) {
            for (auto& c : bytes)
                c = static_cast<char>(random());
            std::ofstream(www / "Android" / File(i), std::ios::binary).write(bytes.data(), bytes.size());
        }
        std::ofstream conf(root / "nginx.conf");
        conf << (geteuid() == 0 ? "user root;\n" : "") << "worker_processes 2;\ndaemon off;\npid "
             << (root / "nginx.pid") << ";\nerror_log " << (root / "error.log")
             << ";\nevents { worker_connections 1024; }\n"
             << "http {\n access_log off;\n sendfile on;\n client_body_temp_path " << (root / "body")
             << ";\n proxy_temp_path " << (root / "proxy") << ";\n fastcgi_temp_path " << (root / "fastcgi")
             << ";\n uwsgi_temp_path " << (root / "uwsgi") << ";\n scgi_temp_path " << (root / "scgi")
             << ";\n server { listen 127.0.0.1:" << port << "; root " << www << "; }\n}\n";
        conf.close();
        m_pid = fork();
        if (m_pid == 0) {
            execlp("nginx", "nginx", "-p", root.c_str(), "-c", (root / "nginx.conf").c_str(), "-e",
                   (root / "error.log").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && !Accepts(port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Nginx() {
        kill(m_pid, SIGQUIT);
        waitpid(m_pid, nullptr, 0);
        fs::remove_all(root);
    }
    static std::string File(int i) { return "bundle" + std::to_string(i) + ".bundle"; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    pid_t m_pid = -1;
};

Nginx& Server() {
    static Nginx nginx;
    return nginx;
}

void Report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(kFiles * kFileSize) * state.iterations());
    state.counters["files"] = kFiles;
}

// Frames every `frameMs` (0: back to back), as the update screen drives them.
void BM_DownloadVersions(benchmark::State& state) {
    auto& nginx = Server();
    kx::Logger::Loggable = false;
    kx::engine::Engine::Reset();
    auto out = nginx.root / "kx";
    kx::Versions::DownloadURL = nginx.Url();
    kx::Versions::PlatformName = "Android";
    auto frame = std::chrono::milliseconds(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        std::vector<kx::DownloadInfo> infos;
        for (int i = 0; i < kFiles; ++i) {
            kx::DownloadInfo info;
            info.url = kx::Versions::GetDownloadURL(Nginx::File(i));
            info.savePath = (out / Nginx::File(i)).string();
            info.size = kFileSize;
            infos.push_back(std::move(info));
        }
        state.ResumeTiming();
        auto op = kx::Versions::DownloadAsync(std::move(infos));
        while (!op->isDone()) {
            kx::engine::Engine::Instance().Tick();
            if (frame.count()) std::this_thread::sleep_for(frame);
        }
        // The batch closes on the next pass.
        kx::engine::Engine::Instance().Tick();
        state.PauseTiming();
        for (const auto& d : op->downloads)
            if (d->status != kx::DownloadStatus::Success) state.SkipWithError(d->error().c_str());
        state.ResumeTiming();
    }
    Report(state);
}

void BM_CurlParallel(benchmark::State& state) {
    auto& nginx = Server();
    auto out = nginx.root / "curl";
    auto config = nginx.root / "curl.conf";
    {
        std::ofstream conf(config);
        for (int i = 0; i < kFiles; ++i)
            conf << "url = \"" << nginx.Url() << "Android/" << Nginx::File(i) << "\"\noutput = \""
                 << (out / Nginx::File(i)).string() << "\"\n";
    }
    auto command = "curl --parallel --parallel-max 10 -s -f -K '" + config.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
    }
    Report(state);
}

BENCHMARK(BM_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DownloadVersions)
    ->Arg(0)
    ->Arg(1)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
