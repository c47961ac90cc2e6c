#include "src/boot/BootHooks.h"

#include "src/boot/AppSettings.h"
#include "src/boot/PackagedFileSearch.h"
#include "src/boot/TestFunc.h"
#include "src/content/TransportPolicy.h"
#include "src/net/UrlManager.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/ui/startup/DownloadView.h"

namespace kx {

void InstallBootHooks() {
    UrlManager::ReadConfigFile = [](const std::string& path) {
        return PackagedFileSearch::ReadAllText(path);
    };
    DownloadView::luaStartup =
        ScriptEntries::HostStartup([](const char* stage) { TestFunc::LogCost(stage); });
}

void ApplyContentSettings() {
    TransportPolicy::AllowInsecureHttp = AppSettings::GetBool(AppSettings::kContentAllowInsecureHttp);
}

} // namespace kx
