#include "src/boot/BootHooks.h"

#include "platform/engine/RunAtLoad.h"
#include "src/boot/AppConst.h"
#include "src/boot/PackagedFileSearch.h"
#include "src/boot/TestFunc.h"
#include "src/net/UrlManager.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/ui/startup/DownloadView.h"

namespace kx {

void InstallBootHooks() {
    UrlManager::ReadConfigFile = [](const std::string& path) {
        return PackagedFileSearch::ReadAllText(path);
    };
    ScriptEntries::Startup = ScriptEntries::HostStartup([](const char* stage) { TestFunc::LogCost(stage); });
    DownloadView::updateMode = AppConst::UpdateMode;
}

namespace {
KX_RUN_AT_LOAD(InstallBootHooks);
} // namespace

} // namespace kx
