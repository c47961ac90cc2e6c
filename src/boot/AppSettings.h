#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kx {

// Deployment values that come from the application's settings file or the runner's command line
// rather than from code. Main thread only.
class AppSettings {
public:
    // The crash-report agent's application id.
    static constexpr std::string_view kCrashReportAppId = "crashreport.appid";
    // The configuration web host, used when the game configuration names none.
    static constexpr std::string_view kConfigHost = "config.host";
    // "true" keeps the engine log echoed to the console after the boot has switched it off.
    static constexpr std::string_view kLogConsole = "log.console";
    // "true" lets content come over plain http from other hosts than this machine.
    static constexpr std::string_view kContentAllowInsecureHttp = "content.allowInsecureHttp";
    // Seconds a content transfer may receive nothing before it fails (default 30; 0 = no limit).
    static constexpr std::string_view kContentStallSeconds = "content.stallSeconds";
    // The native SDK core's script file (docs/formats.md); unset, the core plays an
    // always-online platform.
    static constexpr std::string_view kSdkScript = "sdk.script";

    static void Set(std::string_view key, std::string value);
    // The value, or `fallback` when the key is not set.
    static std::string Get(std::string_view key, std::string_view fallback = {});
    // "true" in any case.
    static bool GetBool(std::string_view key);
    static bool Has(std::string_view key);
    static const std::map<std::string, std::string, std::less<>>& All();
    static void Clear();
};

} // namespace kx
