#include "src/boot/BootHooks.h"

#include "platform/engine/RunAtLoad.h"
#include "src/battle/BattleComponents.h"
#include "src/boot/PackagedFileSearch.h"
#include "src/boot/TestFunc.h"
#include "src/net/UrlManager.h"
#include "src/pools/PoolsComponents.h"
#include "src/resources/ResourcesComponents.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/ui/startup/DownloadView.h"

namespace kx {

void InstallBootHooks() {
    RegisterResourcesComponents();
    RegisterPoolsComponents();
    battle::RegisterBattleComponents();
    UrlManager::ReadConfigFile = [](const std::string& path) {
        return PackagedFileSearch::ReadAllText(path);
    };
    DownloadView::luaStartup =
        ScriptEntries::HostStartup([](const char* stage) { TestFunc::LogCost(stage); });
}

namespace {
KX_RUN_AT_LOAD(InstallBootHooks);
} // namespace

} // namespace kx
