/*
 * Holds the two load-time hooks of the boot. One fills in function slots and a flag owned by other
 * modules, so those need not include the boot; the other copies deployment settings into the
 * content code's static fields.
 */
#include "src/boot/BootHooks.h"

#include "platform/engine/Debug.h"
#include "src/boot/AppConst.h"
#include "src/boot/AppSettings.h"
#include "src/boot/PackagedFileSearch.h"
#include "src/boot/TestFunc.h"
#include "src/content/Download.h"
#include "src/content/TransportPolicy.h"
#include "src/net/UrlManager.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/ui/startup/DownloadView.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kx {

void InstallBootHooks() {
    UrlManager::ReadConfigFile = [](const std::string& path) {
        return PackagedFileSearch::ReadAllText(path);
    };
    ScriptEntries::Startup = ScriptEntries::HostStartup([](const char* stage) { TestFunc::LogCost(stage); });
    DownloadView::updateMode = AppConst::UpdateMode;
}

// Plain http is switched off when its key is unset, because the flag is assigned on every call.
// The stall limit is assigned just for a usable value and otherwise keeps what it had.
void ApplyContentSettings() {
    TransportPolicy::AllowInsecureHttp = AppSettings::GetBool(AppSettings::kContentAllowInsecureHttp);
    if (AppSettings::Has(AppSettings::kContentStallSeconds)) {
        const std::string text = AppSettings::Get(AppSettings::kContentStallSeconds);
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        // The whole text must be one finite number, zero or more. "30" and "0" pass; "30s" stops
        // before its end, an empty text moves nothing, and "-1", "nan" and "inf" fail the last two
        // tests.
        if (end != text.c_str() && *end == '\0' && seconds >= 0 && std::isfinite(seconds))
            Download::StallLimit = seconds;
        else
            engine::Debug::LogWarning("Ignored " + std::string(AppSettings::kContentStallSeconds) + " \"" + text +
                                      "\": not a number of seconds");
    }
}

} // namespace kx
