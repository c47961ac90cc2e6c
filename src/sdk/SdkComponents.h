#pragma once

namespace kx {

// Registers the SDK bridge's component types (the run-loop) and connects the expansion-file
// reader to the device service for its path.
void RegisterSdkComponents();

} // namespace kx
