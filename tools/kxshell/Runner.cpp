#include "tools/kxshell/Runner.h"

#include "platform/engine/Screen.h"

#include "platform/engine/Application.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RunAtLoad.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/content/ApplicationPackage.h"
#include "src/boot/AppSettings.h"
#include "src/boot/ShellModules.h"
#include "src/net/ServerConfig.h"
#include "tools/kxshell/AppManifest.h"
#include "tools/kxshell/AppModule.h"
#include "tools/kxshell/BootFigures.h"
#include "tools/kxshell/Commands.h"
#include "tools/kxshell/Display.h"
#include "tools/kxshell/FramePacer.h"
#include "tools/kxshell/Screenshots.h"
#include "tools/kxshell/SettingsFile.h"
#include "tools/kxshell/Signals.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace kx::kxshell {

namespace {

namespace fs = std::filesystem;
using namespace kx::engine;

// The platform's default when the application sets no target frame rate, as on a phone.
constexpr int kDefaultFrameRate = 30;
constexpr auto kPausedPoll = std::chrono::milliseconds(20);

bool PrepareDataDirectory(const Options& o, std::ostream& err) {
    std::error_code ec;
    const fs::path data = fs::absolute(o.dataDir, ec);
    fs::create_directories(data / "cache", ec);
    if (ec || !fs::is_directory(data)) {
        err << "kxshell: cannot create the data directory " << data.string()
            << (ec ? ": " + ec.message() : "") << "\n";
        return false;
    }
    Application::SetPersistentDataPath(data.string());
    Application::SetTemporaryCachePath((data / "cache").string());
    return true;
}

// The application's settings with the command line's on top.
void ApplySettings(const Settings& fromApp, const Options& o) {
    AppSettings::Clear();
    for (const auto& [key, value] : fromApp)
        AppSettings::Set(key, value);
    for (const auto& [key, value] : o.settings)
        AppSettings::Set(key, value);
    if (o.logConsole) AppSettings::Set(AppSettings::kLogConsole, "true");
    if (AppSettings::Has(AppSettings::kConfigHost))
        ServerConfig::DefaultGameUrl = AppSettings::Get(AppSettings::kConfigHost);
}

enum class Stop { Running, Limit, AppQuit, Signal };

struct Started {
    AppManifest app;
    std::shared_ptr<AsyncOperation> firstScene;
};

// Opens the application, sets up the engine for it and asks for its first scene.
std::optional<Started> StartApplication(const Options& options, std::ostream& err) {
    std::string error;
    std::shared_ptr<ApplicationPackage> package = ApplicationPackage::Open(fs::absolute(options.app), error);
    if (!package) {
        err << "kxshell: no application at " << options.app << ": " << error << "\n";
        return std::nullopt;
    }
    auto app = LoadAppManifest(*package, error);
    auto settings = app ? LoadSettings(*package, error) : std::nullopt;
    if (!app || !settings) {
        err << "kxshell: " << error << "\n";
        return std::nullopt;
    }
    Engine::Reset();
    Engine::Instance().SetClock(std::make_shared<RealClock>());
    Debug::SetConsoleEcho(options.logConsole);
    if (options.screen) Screen::SetResolution(options.screen->first, options.screen->second);
    ApplicationPackage::Install(package);
    if (!PrepareDataDirectory(options, err)) return std::nullopt;
    // The shell's modules first, then the application's own, which may build on any of them.
    InstallShellModules();
    if (!app->nativeModule.empty() &&
        !LoadAppModule(options.app, app->nativeModule, Application::persistentDataPath(), error)) {
        err << "kxshell: " << error << "\n";
        return std::nullopt;
    }
    if (options.platform) Application::SetPlatform(*options.platform);
    ApplySettings(*settings, options);
    auto scenes =
        package->BuiltInScenes(app->scenes, fs::path(Application::temporaryCachePath()) / "scenes", error);
    if (!scenes) {
        err << "kxshell: " << error << "\n";
        return std::nullopt;
    }
    SceneManager::SetBuiltInScenes(scenes);
    RunAtLoad::RunAll();
    return Started{std::move(*app), SceneManager::LoadSceneAsync(0)};
}

// Turns the signals that arrived into notices; true when one asked to quit.
bool DeliverSignals(Engine& engine, Display& display, double now, bool& paused) {
    const SignalCounts signals = Signals::Take();
    for (int i = 0; i < signals.lowMemory; ++i) {
        display.Note(now, "kxshell: low-memory notice");
        engine.SendLowMemory();
    }
    for (int i = 0; i < signals.pauseToggle; ++i) {
        paused = !paused;
        display.Note(now, paused ? "kxshell: paused" : "kxshell: resumed");
        engine.SendApplicationPause(paused);
    }
    if (signals.quit) display.Note(now, "kxshell: quitting");
    return signals.quit;
}

} // namespace

int Run(const Options& options, std::ostream& out, std::ostream& err, bool outIsTerminal) {
    BootFigures figures;
    std::optional<Started> started = StartApplication(options, err);
    if (!started) return kExitCannotStart;
    Signals::Install();

    Engine& engine = Engine::Instance();
    const bool terminal = outIsTerminal && !options.logConsole;
    Display display(out, terminal ? Display::Mode::Terminal : Display::Mode::Plain, options.uiDump,
                    started->app.name.empty() ? options.app : started->app.name);
    FramePacer pacer;
    Commands commands;
    Screenshots pictures(options, Application::persistentDataPath(), err);
    long frames = 0;
    bool paused = false;
    Stop stop = Stop::Running;
    const double start = engine.clock().Now();
    const auto elapsed = [&] { return engine.clock().Now() - start; };
    while (stop == Stop::Running) {
        if (DeliverSignals(engine, display, elapsed(), paused)) {
            stop = Stop::Signal;
        } else if (options.seconds && elapsed() >= *options.seconds) {
            stop = Stop::Limit;
        } else if (paused) {
            std::this_thread::sleep_for(kPausedPoll);
        } else {
            pacer.WaitForNextFrame(
                options.fps ? *options.fps
                            : (Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate));
            commands.Run([&](const std::string& note) { display.Note(elapsed(), note); });
            engine.Tick();
            ++frames;
            if (frames == 1 && (!started->firstScene || !started->firstScene->error().empty())) {
                err << "kxshell: cannot load the first scene " << started->app.scenes.front().first << "\n";
                engine.Shutdown();
                return kExitCannotStart;
            }
            display.Frame(elapsed(), frames);
            pictures.Frame(elapsed(), frames);
            if (Application::quitRequested())
                stop = Stop::AppQuit;
            else if (options.frames && frames >= *options.frames)
                stop = Stop::Limit;
        }
    }
    pictures.Finish();
    // Quitting goes through the quit notice, so the log file is closed as on a phone.
    engine.Shutdown();
    display.Finish(elapsed(), frames);
    const int status = stop == Stop::AppQuit ? Application::exitCode() : 0;
    err << "kxshell: " << figures.Summary() << "\n";
    err << "kxshell: stopped after " << frames << " frames ("
        << (stop == Stop::Signal    ? "quit signal"
            : stop == Stop::AppQuit ? "the application quit"
                                    : "limit reached")
        << "), exit status " << status << "\n";
    return status;
}

} // namespace kx::kxshell
