/*
 * Starts an application and drives its frame loop until a signal, a limit, a logged error or the
 * application itself ends it. StartApplication opens the package, prepares paths, modules and
 * settings in a fixed order and requests the first scene. Run then repeats one cycle: deliver
 * signals, check the time limit, and, unless paused, wait for the frame's turn, run commands, tick
 * the engine and draw. The Stop value set in the loop decides the exit status and the closing
 * message after the engine has shut down.
 */
#include "tools/kxshell/Runner.h"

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
#include "tools/kxshell/Drive.h"
#include "tools/kxshell/FramePacer.h"
#include "tools/kxshell/SdkCoreEnvironment.h"
#include "tools/kxshell/ServicesRunner.h"
#include "tools/kxshell/SettingsFile.h"
#include "tools/kxshell/LogWatch.h"
#include "tools/kxshell/Signals.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>
#include <unistd.h>

namespace kx::kxshell {

namespace {

namespace fs = std::filesystem;
using namespace kx::engine;

// The platform's default when the application sets no target frame rate, as on a phone.
constexpr int kDefaultFrameRate = 30;
// While paused the loop only sleeps, so this bounds how late a resume, a quit signal or the time
// limit is noticed.
constexpr auto kPausedPoll = std::chrono::milliseconds(20);

bool PrepareDataDirectory(const Options& o, std::ostream& err) {
    std::error_code ec;
    const fs::path data = fs::absolute(o.dataDir, ec);
    // Creating the cache directory creates the data directory above it as well; directories that
    // already exist are no error.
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
    // Values left from before are dropped first, then each layer overwrites the one below it, so
    // the order of these loops decides which value wins.
    AppSettings::Clear();
    for (const auto& [key, value] : fromApp)
        AppSettings::Set(key, value);
    for (const auto& [key, value] : o.settings)
        AppSettings::Set(key, value);
    // Comes after both layers, so the switch beats a setting with the same key. Without the
    // switch, whatever the layers set stays.
    if (o.logConsole) AppSettings::Set(AppSettings::kLogConsole, "true");
    // Read back from the merged settings, so a host given on the command line also replaces the
    // application's; with no host set, the default URL stays as it is.
    if (AppSettings::Has(AppSettings::kConfigHost))
        ServerConfig::DefaultGameUrl = AppSettings::Get(AppSettings::kConfigHost);
}

// Limit stands for both the time limit and the frame limit.
enum class Stop { Running, Limit, AppQuit, Signal, Error };

// firstScene may be null or carry an error; Run checks for both after the first tick.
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
    // Skipped when the manifest failed, so `error` still holds the manifest's reason for the
    // message below.
    auto settings = app ? LoadSettings(*package, error) : std::nullopt;
    if (!app || !settings) {
        err << "kxshell: " << error << "\n";
        return std::nullopt;
    }
    Engine::Reset();
    Engine::Instance().SetClock(std::make_shared<RealClock>());
    Debug::SetConsoleEcho(options.logConsole);
    ApplicationPackage::Install(package);
    // Must come before the native module, the SDK environment and the built-in scenes, which all
    // read the paths set here.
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
    ExportSdkCoreEnvironment();
    auto scenes =
        package->BuiltInScenes(app->scenes, fs::path(Application::temporaryCachePath()) / "scenes", error);
    if (!scenes) {
        err << "kxshell: " << error << "\n";
        return std::nullopt;
    }
    SceneManager::SetBuiltInScenes(scenes);
    // Runs with settings and scenes in place, but before the first scene is requested.
    RunAtLoad::RunAll();
    return Started{std::move(*app), SceneManager::LoadSceneAsync(0)};
}

// The log file the run opens: the first file in <data>/Log that was not there before the run.
class LogFileFinder {
public:
    LogFileFinder() : m_dir(fs::path(Application::persistentDataPath()) / "Log"), m_before(List()) {}

    // The new file once it is there, once.
    std::optional<std::string> Found() {
        if (m_done) return std::nullopt;
        // The set is sorted, so if several new files appear together the lowest name is taken. The
        // comma expression marks the search as done before it returns the path.
        for (const auto& file : List())
            if (!m_before.contains(file)) return m_done = true, (m_dir / file).string();
        return std::nullopt;
    }

private:
    // The error_code overloads keep a missing directory from throwing. It lists as empty, so if
    // there is no Log directory at the start, the first file to appear in it counts as new.
    std::set<std::string> List() const {
        std::set<std::string> files;
        std::error_code ec;
        for (fs::directory_iterator it(m_dir, ec), end; !ec && it != end; it.increment(ec))
            files.insert(it->path().filename().string());
        return files;
    }

    // Must stay declared ahead of m_before: members are initialised in declaration order, and
    // List() reads m_dir to fill m_before.
    fs::path m_dir;
    std::set<std::string> m_before;
    bool m_done = false;
};

// Turns the signals that arrived into notices; true when one asked to quit.
bool DeliverSignals(Engine& engine, Display& display, double now, bool& paused) {
    const SignalCounts signals = Signals::Take();
    for (int i = 0; i < signals.lowMemory; ++i) {
        display.Note(now, "kxshell: low-memory notice");
        engine.SendLowMemory();
    }
    // Toggles are replayed one by one, so the application gets each change. Three signals while
    // running send pause, resume, pause and leave `paused` true.
    for (int i = 0; i < signals.pauseToggle; ++i) {
        paused = !paused;
        display.Note(now, paused ? "kxshell: paused" : "kxshell: resumed");
        engine.SendApplicationPause(paused);
    }
    // Checked last, so notices that arrived together with the quit request are still sent.
    if (signals.quit) display.Note(now, "kxshell: quitting");
    return signals.quit;
}

} // namespace

int Run(const Options& options, std::ostream& out, std::ostream& err, bool outIsTerminal) {
    BootFigures figures;
    // The engine's own echo prints everything with --log-console; the runner's echo stands back.
    LogWatch log(err, options.logConsole ? LogLevel::None : options.logLevel);
    std::optional<Started> started = StartApplication(options, err);
    if (!started) return kExitCannotStart;
    Signals::Install();
    ServicesRunner services;
    if (!services.Start(options, err)) return kExitCannotStart;
    LogFileFinder logFile;
    // Standard input has one reader: the driver with --console, otherwise the Commands object
    // below. The other one gets -1.
    Driver driver(options, options.console ? STDIN_FILENO : -1, out, log);

    Engine& engine = Engine::Instance();
    const bool terminal = outIsTerminal && !options.logConsole;
    Display display(out, terminal ? Display::Mode::Terminal : Display::Mode::Plain, options.uiDump,
                    started->app.name.empty() ? options.app : started->app.name);
    FramePacer pacer;
    Commands commands(options.console ? -1 : STDIN_FILENO);
    long frames = 0;
    bool paused = false;
    Stop stop = Stop::Running;
    const double start = engine.clock().Now();
    const auto elapsed = [&] { return engine.clock().Now() - start; };
    while (stop == Stop::Running) {
        // The signal and time checks come before the frame, so --seconds 0 ends the run without
        // one. They also run while paused, and paused time counts towards the limit.
        if (DeliverSignals(engine, display, elapsed(), paused)) {
            stop = Stop::Signal;
        } else if (options.seconds && elapsed() >= *options.seconds) {
            stop = Stop::Limit;
        } else if (paused) {
            std::this_thread::sleep_for(kPausedPoll);
        } else {
            driver.BetweenFrames(elapsed());
            // Tests whether --fps was given, not its value, so an explicit 0 is passed on instead
            // of falling back. The application's rate is read again for each frame, so a change
            // takes effect at the next wait.
            pacer.WaitForNextFrame(
                options.fps ? *options.fps
                            : (Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate));
            commands.Run([&](const std::string& note) { display.Note(elapsed(), note); });
            engine.Tick();
            services.Frame();
            ++frames;
            if (auto path = logFile.Found()) log.Print("kxshell: log file " + *path);
            // Looked at only once, after the first tick. If the operation gives no reason, the
            // first logged error is used instead, and the run leaves here without the closing
            // summary.
            if (frames == 1 && (!started->firstScene || !started->firstScene->error().empty())) {
                std::string reason = started->firstScene ? started->firstScene->error() : "";
                if (reason.empty()) reason = log.firstError();
                log.Print("kxshell: cannot load the first scene " + started->app.scenes.front().first +
                          (reason.empty() ? "" : ": " + reason));
                engine.Shutdown();
                return kExitCannotStart;
            }
            display.Frame(elapsed(), frames);
            // The order settles ties: an error beats the application's quit, which beats the frame
            // limit. With --frames 100, a quit requested in frame 100 still returns the
            // application's own code.
            if (options.failOnError && log.errorCount() > 0)
                stop = Stop::Error;
            else if (Application::quitRequested())
                stop = Stop::AppQuit;
            else if (options.frames && frames >= *options.frames)
                stop = Stop::Limit;
        }
    }
    // Quitting goes through the quit notice, so the log file is closed as on a phone.
    engine.Shutdown();
    display.Finish(elapsed(), frames);
    // Errors logged while quitting count too.
    if (options.failOnError && log.errorCount() > 0) stop = Stop::Error;
    // A quit signal and a reached limit both count as success and give 0.
    const int status = stop == Stop::Error     ? kExitScriptError
                       : stop == Stop::AppQuit ? Application::exitCode()
                                               : 0;
    log.Print("kxshell: " + figures.Summary(log.startError()));
    log.Print("kxshell: stopped after " + std::to_string(frames) + " frames (" +
              (stop == Stop::Signal    ? "quit signal"
               : stop == Stop::AppQuit ? "the application quit"
               : stop == Stop::Error   ? "an error was logged: " + log.firstError()
                                       : "limit reached") +
              "), exit status " + std::to_string(status));
    return status;
}

} // namespace kx::kxshell
