#pragma once

namespace kx {

// Plugs the asset handles into the content package: the asset factory, the assets' unused pass,
// the instantiation clean-up after each operation pass, and the Lua host's script lookup through
// text assets. Runs at application load; calling it again
// changes nothing.
void InstallResourceHooks();

} // namespace kx
