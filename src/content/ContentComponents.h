#pragma once

namespace kx {

// The content package's component type ("Updater") and its load-time hook: the one Updater object
// is created when the engine runs its load-time functions.
void RegisterContentComponents();

} // namespace kx
