#pragma once

namespace kx {

// Connects modules that do not know the boot to it: the game configuration is read through the
// packaged-file search, and the Lua host's first start logs its "cost time" lines. Runs at
// application load; calling it again changes nothing.
void InstallBootHooks();

} // namespace kx
