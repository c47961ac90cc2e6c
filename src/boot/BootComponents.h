#pragma once

namespace kx {

// The boot's component types ("Main", "Startup", "GameManager", "AppView") and its load-time
// hooks: the content settings (ApplyContentSettings) and the links from other modules to the
// boot (InstallBootHooks).
void RegisterBootComponents();

} // namespace kx
