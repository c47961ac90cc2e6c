#pragma once
// Facts about the running application: paths (set by the runner), the emulated platform, quit
// requests, network reachability (read from the OS) and the system language. Main thread only
// unless noted.
#include "platform/engine/Signal.h"

#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    WebGLPlayer,
    LinuxPlayer,
    Other,
};
const char* ToString(RuntimePlatform platform);
// Accepts the names ToString gives (case-insensitive); std::nullopt otherwise.
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};
const char* ToString(NetworkReachability reachability);

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};
// The English name, e.g. "ChineseSimplified".
const char* ToString(SystemLanguage language);
// From a POSIX locale name such as "zh_CN.UTF-8" or "en_US"; Unknown when not recognised.
SystemLanguage LanguageFromLocale(std::string_view locale);

class Application {
public:
    static const std::string& dataPath();
    static const std::string& streamingAssetsPath();
    static const std::string& persistentDataPath();
    static const std::string& temporaryCachePath();
    static void SetDataPath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
    // Also re-reads the persistent settings (PlayerPrefs) from the new place on next use.
    static void SetPersistentDataPath(std::string path);
    static void SetTemporaryCachePath(std::string path);

    // Android unless set otherwise.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // True for the editor platforms.
    static bool isEditor();
    static bool isMobilePlatform();

    // Asks the runner to stop after the current frame; thread-safe.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    // From the OS at each call unless overridden (for tests and emulation): not reachable without a
    // default route, carrier data when its interface is a mobile-data link, local area otherwise
    // (see DeviceNetwork.h); from the interfaces alone where no routing table can be read.
    static NetworkReachability internetReachability();
    static void OverrideInternetReachability(std::optional<NetworkReachability> value);

    // From LC_ALL / LC_MESSAGES / LANG unless set.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(std::optional<SystemLanguage> language);

    // Fired by Engine::SendLowMemory before the behaviours' OnLowMemory, and by
    // Engine::Shutdown before the behaviours' OnApplicationQuit.
    static Signal<>& lowMemory();
    static Signal<>& quitting();
    // Fired by Engine::Shutdown last, once every object is destroyed and the settings are saved.
    static Signal<>& shutdownEnded();
};

} // namespace kx::engine
