#pragma once

namespace kx {

// Plugs the scene handles into the content package: the scene factory and the scene pass.
// Runs at application load; calling it again changes nothing.
void InstallSceneHooks();

} // namespace kx
