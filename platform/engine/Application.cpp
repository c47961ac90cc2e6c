/*
 * Holds the process-wide facts about the application in one AppState that App() creates on first
 * use, plus two atomics for quitting. The getters and setters work on that state for the main
 * thread, while Quit touches only the atomics. Reachability and language are optional overrides:
 * when one is empty, each call asks the operating system or the environment again and stores
 * nothing. ResetApplication puts everything back to the defaults declared here, so a new field in
 * AppState needs a line there too.
 */
#include "platform/engine/Application.h"

#include "platform/engine/DeviceNetwork.h"

#include "platform/engine/Ascii.h"
#include "platform/engine/NetworkInterfaces.h"
#include "platform/engine/detail/Resets.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace kx::engine {

namespace {

struct AppState {
    std::string dataPath, streamingAssetsPath, persistentDataPath, temporaryCachePath;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::optional<NetworkReachability> reachability;
    std::optional<SystemLanguage> language;
    Signal<> lowMemory, quitting, shutdownEnded;
};

AppState& App() {
    // Never deleted, so references handed out by the getters stay usable while other statics are
    // destroyed at exit.
    static AppState* state = new AppState();
    return *state;
}

// Quit may be requested from any thread.
std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};

// Read in both directions, by ToString and ParseRuntimePlatform, so a new enum value needs a row
// here; without it ToString gives "Other" and its name cannot be parsed.
constexpr std::pair<RuntimePlatform, const char*> kPlatformNames[] = {
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::Other, "Other"},
};

} // namespace

const char* ToString(RuntimePlatform platform) {
    for (auto [value, name] : kPlatformNames)
        if (value == platform) return name;
    return "Other";
}

// Compares whole names without regard to case: "android" gives Android, while "Android " with a
// trailing blank differs in length and gives std::nullopt.
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
    for (auto [value, text] : kPlatformNames)
        if (EqualsIgnoreCase(name, text)) return value;
    return std::nullopt;
}

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable:
        return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

const std::string& Application::dataPath() {
    return App().dataPath;
}
const std::string& Application::streamingAssetsPath() {
    return App().streamingAssetsPath;
}
const std::string& Application::persistentDataPath() {
    return App().persistentDataPath;
}
const std::string& Application::temporaryCachePath() {
    return App().temporaryCachePath;
}
void Application::SetDataPath(std::string path) {
    App().dataPath = std::move(path);
}
void Application::SetStreamingAssetsPath(std::string path) {
    App().streamingAssetsPath = std::move(path);
}
void Application::SetPersistentDataPath(std::string path) {
    if (path == App().persistentDataPath) return;
    // Flushes while the old path is still set, and resets only once the new one is. In another
    // order, pending settings could land in the new directory or the old ones stay in use.
    detail::FlushPlayerPrefs();
    App().persistentDataPath = std::move(path);
    detail::ResetPlayerPrefs();
}
void Application::SetTemporaryCachePath(std::string path) {
    App().temporaryCachePath = std::move(path);
}

RuntimePlatform Application::platform() {
    return App().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    App().platform = platform;
}
bool Application::isEditor() {
    return App().platform == RuntimePlatform::WindowsEditor || App().platform == RuntimePlatform::OSXEditor;
}
bool Application::isMobilePlatform() {
    return App().platform == RuntimePlatform::Android || App().platform == RuntimePlatform::IPhonePlayer;
}

void Application::Quit(int exitCode) {
    // Stored before the flag, so a thread that sees quitRequested() return true also reads this
    // exit code or that of a later Quit.
    g_exitCode.store(exitCode);
    g_quitRequested.store(true);
}
bool Application::quitRequested() {
    return g_quitRequested.load();
}
int Application::exitCode() {
    return g_exitCode.load();
}

NetworkReachability Application::internetReachability() {
    if (App().reachability) return *App().reachability;
    // As a phone reports it: by the interface that carries the default route.
    if (RouteTableReadable()) {
        const std::optional<std::string> route = DefaultRouteInterface();
        // A readable table without a default route settles the answer; the interface list is not
        // consulted then.
        if (!route) return NetworkReachability::NotReachable;
        return IsMobileDataInterface(*route) ? NetworkReachability::ReachableViaCarrierDataNetwork
                                             : NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return ClassifyReachability(ReadNetworkInterfaces());
}

void Application::OverrideInternetReachability(std::optional<NetworkReachability> value) {
    App().reachability = value;
}

SystemLanguage Application::systemLanguage() {
    if (App().language) return *App().language;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset, so LC_ALL="" with LANG="en_US" uses LANG. The first
        // non-empty one decides, even if its locale is not recognised.
        if (value && *value) return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

void Application::SetSystemLanguage(std::optional<SystemLanguage> language) {
    App().language = language;
}

Signal<>& Application::lowMemory() {
    return App().lowMemory;
}
Signal<>& Application::quitting() {
    return App().quitting;
}
Signal<>& Application::shutdownEnded() {
    return App().shutdownEnded;
}

void detail::ResetApplication() {
    App().dataPath.clear();
    App().streamingAssetsPath.clear();
    // Cleared directly, not through SetPersistentDataPath, so no settings are flushed or reset
    // from here.
    App().persistentDataPath.clear();
    App().temporaryCachePath.clear();
    App().platform = RuntimePlatform::Android;
    App().reachability.reset();
    App().language.reset();
    App().lowMemory.Clear();
    App().quitting.Clear();
    App().shutdownEnded.Clear();
    g_quitRequested.store(false);
    g_exitCode.store(0);
}

} // namespace kx::engine
