/*
 * Publishes two paths as process environment variables, overwriting inherited values, so that code
 * loaded later into this process can look them up.
 */
#include "tools/kxshell/SdkCoreEnvironment.h"

#include "src/boot/AppSettings.h"

#include "platform/engine/Application.h"

#include <cstdlib>
#include <filesystem>

namespace kx::kxshell {

void ExportSdkCoreEnvironment() {
    const std::string script = AppSettings::Get(AppSettings::kSdkScript);
    if (script.empty()) {
        ::unsetenv("ZUZORUDA_SCRIPT");
    } else {
        std::error_code ec;
        // If the path cannot be made absolute, it is exported as configured.
        const std::filesystem::path absolute = std::filesystem::absolute(script, ec);
        ::setenv("ZUZORUDA_SCRIPT", (ec ? std::filesystem::path(script) : absolute).c_str(), 1);
    }
    ::setenv("ZUZORUDA_DATA_DIR", engine::Application::persistentDataPath().c_str(), 1);
}

} // namespace kx::kxshell
