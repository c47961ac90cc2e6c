#include "tools/kxshell/Runner.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RunAtLoad.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "tools/kxshell/AppManifest.h"
#include "tools/kxshell/FramePacer.h"

#include <csignal>
#include <filesystem>

namespace kx::kxshell {

namespace {

namespace fs = std::filesystem;
using namespace kx::engine;

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnSignal(int signal) {
    g_signal = signal;
}

// The platform's default when the application sets no target frame rate, as on a phone.
constexpr int kDefaultFrameRate = 30;

bool PreparePaths(const Options& o, std::ostream& err) {
    std::error_code ec;
    const fs::path app = fs::absolute(o.appDir, ec);
    const fs::path data = fs::absolute(o.dataDir, ec);
    fs::create_directories(data / "cache", ec);
    if (ec || !fs::is_directory(data)) {
        err << "kxshell: cannot create the data directory " << data.string()
            << (ec ? ": " + ec.message() : "") << "\n";
        return false;
    }
    Application::SetDataPath(app.string());
    Application::SetStreamingAssetsPath((app / "assets").string());
    Application::SetPersistentDataPath(data.string());
    Application::SetTemporaryCachePath((data / "cache").string());
    return true;
}

} // namespace

int Run(const Options& options, std::ostream& err) {
    std::string error;
    auto app = LoadAppManifest(options.appDir, error);
    if (!app) {
        err << "kxshell: " << error << "\n";
        return kExitCannotStart;
    }
    Engine::Reset();
    Engine& engine = Engine::Instance();
    engine.SetClock(std::make_shared<RealClock>());
    if (!PreparePaths(options, err)) return kExitCannotStart;
    if (options.platform) Application::SetPlatform(*options.platform);
    SceneManager::SetBuiltInScenes(std::make_shared<BuiltInSceneSource>(app->scenes));

    RunAtLoad::RunAll();
    auto firstScene = SceneManager::LoadSceneAsync(0);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    FramePacer pacer;
    long frames = 0;
    const double start = engine.clock().Now();
    for (;;) {
        pacer.WaitForNextFrame(
            options.fps ? *options.fps
                        : (Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate));
        engine.Tick();
        ++frames;
        if (frames == 1 && (!firstScene || !firstScene->error().empty())) {
            err << "kxshell: cannot load the first scene " << app->scenes.front().path << "\n";
            engine.Shutdown();
            return kExitCannotStart;
        }
        if (Application::quitRequested() || g_signal != 0) break;
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine.clock().Now() - start >= *options.seconds) break;
    }
    engine.Shutdown();
    const int status =
        g_signal != 0 ? 128 + g_signal : (Application::quitRequested() ? Application::exitCode() : 0);
    err << "kxshell: stopped after " << frames << " frames ("
        << (g_signal != 0                  ? "signal"
            : Application::quitRequested() ? "the application quit"
                                           : "limit reached")
        << "), exit status " << status << "\n";
    return status;
}

} // namespace kx::kxshell
