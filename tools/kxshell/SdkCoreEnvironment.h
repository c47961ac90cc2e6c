#pragma once

namespace kx::kxshell {

// Tells the native SDK core, through its environment, where its script and the data directory
// are: ZUZORUDA_SCRIPT from the setting "sdk.script" (a relative path is taken from the working
// directory; unset, the variable is removed) and ZUZORUDA_DATA_DIR, the persistent data path.
// Call it after the settings and the data directory are in place and before the core is opened.
void ExportSdkCoreEnvironment();

} // namespace kx::kxshell
