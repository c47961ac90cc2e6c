#pragma once

namespace kx {

// Connects modules that do not know the boot to it: the game configuration is read through the
// packaged-file search, and the Lua host's first start logs its "cost time" lines. Runs at
// application load; calling it again changes nothing.
void InstallBootHooks();

// Applies the deployment settings the content package reads (plain HTTP allowed or not). At
// application load, not in Main's Awake: the boot scene may update content before Main exists.
void ApplyContentSettings();

} // namespace kx
